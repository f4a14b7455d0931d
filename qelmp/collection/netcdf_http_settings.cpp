/*
 * Starts the netCDF library with a settings text made for it, so that remote requests have
 * time-outs. The user's settings files are located and joined into one text, a default is appended
 * for each time-out they leave open, and the result goes into a temporary file that an environment
 * variable names while the library starts. The time-outs found on the way are published for later
 * callers only once that start has succeeded.
 */
#include "qelmp/collection/netcdf_http_settings.h"

#include <netcdf.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/cnumeric.h"
#include "platform/textfile.h"

namespace qel {

namespace {

constexpr char kRcFileVariable[] = "NCRCENV_RC";
constexpr char kRcHomeVariable[] = "NCRCENV_HOME";
constexpr char kConnectKey[] = "HTTP.CONNECTTIMEOUT";
constexpr char kRequestKey[] = "HTTP.TIMEOUT";

// The explicit zeros replace the struct's own 20 and 120, so that no time-out is reported as in
// effect before a start succeeds.
NetCdfHttpTimeouts effectiveTimeouts{0, 0};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of key for every server in one settings line ("[url]" lines
// hold a server's own values); nothing when the line does not set it.
std::optional<int> settingFor(const std::string& rawLine, const char* key) {
  const std::string line = trimmed(rawLine);
  if (line.empty() || line[0] == '#' || line[0] == '[') return std::nullopt;
  const size_t equals = line.find('=');
  if (equals == std::string::npos || trimmed(line.substr(0, equals)) != key) return std::nullopt;
  int value = 0;
  if (platform::csscanf(trimmed(line.substr(equals + 1)).c_str(), "%d", &value) != 1) return std::nullopt;
  return value;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name), had_(std::getenv(name) != nullptr) {
    if (had_) previous_ = std::getenv(name);
    ::setenv(name, value.c_str(), 1);
  }
  // had_ tells a variable that was unset from one set to an empty text: the first is removed
  // again, the second gets its empty text back.
  ~ScopedEnvironment() {
    if (had_)
      ::setenv(name_, previous_.c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  bool had_;
  std::string previous_;
};

}  // namespace

std::vector<std::string> netCdfUserSettingsFiles() {
  const std::string named = environment(kRcFileVariable);
  if (!named.empty()) return {named};
  std::string home = environment(kRcHomeVariable);
  if (home.empty()) home = environment("HOME");
  std::vector<std::string> files;
  for (const std::string& folder : {home, std::string(".")}) {
    // With an empty folder the names would point into the root, as "/.ncrc".
    if (folder.empty()) continue;
    for (const char* name : {".ncrc", ".daprc", ".dodsrc"}) files.push_back(folder + "/" + name);
  }
  return files;
}

std::string netCdfSettingsText(const std::vector<std::string>& userFiles, const NetCdfHttpTimeouts& defaults,
                               NetCdfHttpTimeouts& effective) {
  std::string text;
  std::optional<int> connect, request;
  for (const std::string& file : userFiles) {
    platform::LineReader in(file);
    std::string line;
    while (in.next(line)) {
      // A later line replaces the value of an earlier one, across files too; a line whose number
      // cannot be read leaves it as it was.
      if (const auto value = settingFor(line, kConnectKey)) connect = value;
      if (const auto value = settingFor(line, kRequestKey)) request = value;
      text += line + "\n";
    }
  }
  // With HTTP.TIMEOUT=60 as the user's only setting and defaults of 20 and 120, the text gains
  // HTTP.CONNECTTIMEOUT=20 and effective becomes {20, 60}.
  if (!connect) text += platform::cformat("%s=%d\n", kConnectKey, defaults.connectSeconds);
  if (!request) text += platform::cformat("%s=%d\n", kRequestKey, defaults.requestSeconds);
  effective = {connect.value_or(defaults.connectSeconds), request.value_or(defaults.requestSeconds)};
  return text;
}

bool startNetCdfLibrary(const std::string& tempDir, const NetCdfHttpTimeouts& defaults) {
  NetCdfHttpTimeouts effective;
  // The user's files must be looked up before NCRCENV_RC is redirected below: after that the
  // lookup would return the temporary file alone.
  const std::string text = netCdfSettingsText(netCdfUserSettingsFiles(), defaults, effective);
  std::string path = (tempDir.empty() ? std::string("/tmp") : tempDir) + "/QELncrcXXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  bool started = false;
  if (written) {
    // The library reads its settings when it starts, and never again.
    const ScopedEnvironment settings(kRcFileVariable, path);
    started = nc_initialize() == NC_NOERR;
  }
  ::unlink(path.c_str());
  if (started) effectiveTimeouts = effective;
  return started;
}

NetCdfHttpTimeouts netCdfHttpTimeouts() { return effectiveTimeouts; }

}  // namespace qel
