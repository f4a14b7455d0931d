/*
 * Finds user and host names, with a fallback for each, so that the result is never empty. The
 * process's own names are kept from the first call on, while userNameOf asks the user database
 * each time.
 */
#include "platform/userinfo.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace qel::platform {

namespace {

std::string lookUpLoginName() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  for (const char* var : {"LOGNAME", "USER"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "unknown";
}

std::string lookUpHostName() {
  // gethostname may leave a cut name unterminated; the last byte, zeroed and withheld from it,
  // ends the string.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) == 0 && name[0]) return name;
  return "localhost";
}

}  // namespace

// Looked up once: every collection host asks, and the user database is a
// file read each time.
std::string loginName() {
  static const std::string name = lookUpLoginName();
  return name;
}

std::string hostName() {
  static const std::string name = lookUpHostName();
  return name;
}

std::string userNameOf(uid_t uid) {
  // Holds the strings entry points to; if too small, the lookup fails and uid 1000 gives "user
  // 1000".
  std::vector<char> buffer(16384);
  passwd entry {};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  return "user " + std::to_string(uid);
}

}  // namespace qel::platform
