#include "platform/userinfo.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace qel::platform {

namespace {

std::string lookUpLoginName() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  for (const char* var : {"LOGNAME", "USER"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "unknown";
}

std::string lookUpHostName() {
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

}  // namespace qel::platform
