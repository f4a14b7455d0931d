#include "platform/userinfo.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace qel::platform {

std::string loginName() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  for (const char* var : {"LOGNAME", "USER"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "unknown";
}

std::string hostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) == 0 && name[0]) return name;
  return "localhost";
}

}  // namespace qel::platform
