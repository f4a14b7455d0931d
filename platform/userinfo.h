#pragma once
// The login name and the host name, which stand for the Windows user and
// computer names in the collection log and the user-directory set-up.
#include <sys/types.h>

#include <string>

namespace qel::platform {

std::string loginName();
std::string hostName();
// The login name of the user uid, "user <uid>" when the system knows none.
std::string userNameOf(uid_t uid);

}  // namespace qel::platform
