#pragma once
// The login name and the host name, which stand for the Windows user and
// computer names in the collection log and the user-directory set-up.
#include <string>

namespace qel::platform {

std::string loginName();
std::string hostName();

}  // namespace qel::platform
