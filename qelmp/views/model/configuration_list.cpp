#include "qelmp/views/model/configuration_list.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/textfile.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

std::string listPath(const RCollection& c) { return c.basePath + ".cfl"; }

// The part after the collection directory when the path lies in it, also
// when the two name it differently (through a link, or with "." or "..").
std::string relativeToCollection(const RCollection& c, const std::string& path) {
  if (c.directory.empty() || path.empty()) return path;
  if (path.compare(0, c.directory.size(), c.directory) == 0) return path.substr(c.directory.size());
  std::error_code ec;
  const fs::path directory = fs::weakly_canonical(fs::absolute(c.directory, ec), ec);
  const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec || directory.empty()) return path;
  const fs::path relative = full.lexically_relative(directory);
  if (relative.empty() || *relative.begin() == "..") return path;
  if (relative == ".") return {};
  return relative.generic_string() + (path.back() == '/' ? "/" : "");
}

// Cut at the line end, drop the extension, backslashes to slashes, then
// completed against the collection directory.
std::string cleanLine(const RCollection& c, std::string line) {
  char buffer[bromlet::kPathCapacity] = {};
  std::strncpy(buffer, line.c_str(), sizeof buffer - 1);
  bromlet::rmNL(buffer);
  if (std::strchr(buffer, '.')) bromlet::rmext(buffer);
  for (char* p = buffer; *p; ++p)
    if (*p == '\\') *p = '/';
  char full[bromlet::kPathCapacity] = {};
  bromlet::PathRel2Full(buffer, full, c.directory.c_str());
  return full;
}

}  // namespace

int saveConfigurationList(RCollection& c, std::string& configuration) {
  // Without a collection path the list would land in the working directory.
  if (c.basePath.empty()) return 0;
  if (configuration.empty()) configuration = c.basePath;
  std::string text = relativeToCollection(c, configuration) + "\n";
  for (std::string& dir : c.companionPaths) {
    if (dir.empty()) dir = c.directory;
    text += relativeToCollection(c, dir) + "\n";
  }
  return writeUserFile(listPath(c), text) ? 1 : 0;
}

int readConfigurationList(RCollection& c, std::string& configuration) {
  configuration = c.basePath;
  platform::LineReader reader(listPath(c));
  if (!reader.good()) return 0;
  std::string line;
  int read = 0;
  while (read < 5 && reader.next(line)) {
    // Longer lines are cut to the line capacity, as the fixed buffer did.
    if (line.size() >= kConfigListLineCapacity) line.resize(kConfigListLineCapacity - 1);
    const std::string value = cleanLine(c, line);
    if (read == 0)
      configuration = value;
    else
      c.companionPaths[read - 1] = value;
    ++read;
  }
  return read;
}

void setConfigurationDirectoryFromName(RCollection& c, const std::string& configuration) {
  char dir[bromlet::kPathCapacity], name[bromlet::kPathCapacity];
  bromlet::dcmpnam(configuration.substr(0, bromlet::kPathCapacity - 1).c_str(), dir, name);
  c.configDir = dir;
}

}  // namespace qel
