#include "qelmp/views/model/configuration_list.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

std::string listPath(const CollectionPaths& paths) { return paths.basePath + ".cfl"; }

// The part after the collection directory when the path lies in it, also
// when the two name it differently (through a link, or with "." or "..").
std::string relativeToCollection(const CollectionPaths& paths, const std::string& path) {
  if (paths.directory.empty() || path.empty()) return path;
  if (path.compare(0, paths.directory.size(), paths.directory) == 0) return path.substr(paths.directory.size());
  std::error_code ec;
  const fs::path directory = fs::weakly_canonical(fs::absolute(paths.directory, ec), ec);
  const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec || directory.empty()) return path;
  const fs::path relative = full.lexically_relative(directory);
  if (relative.empty() || *relative.begin() == "..") return path;
  if (relative == ".") return {};
  return relative.generic_string() + (path.back() == '/' ? "/" : "");
}

// Cut at the line end, drop the extension, backslashes to slashes, then
// completed against the collection directory.
std::string cleanLine(const CollectionPaths& paths, std::string line) {
  char buffer[bromlet::kPathCapacity] = {};
  std::strncpy(buffer, line.c_str(), sizeof buffer - 1);
  bromlet::rmNL(buffer);
  if (std::strchr(buffer, '.')) bromlet::rmext(buffer);
  for (char* p = buffer; *p; ++p)
    if (*p == '\\') *p = '/';
  char full[bromlet::kPathCapacity] = {};
  bromlet::PathRel2Full(buffer, full, paths.directory.c_str());
  return full;
}

}  // namespace

int saveConfigurationList(CollectionPaths& paths, std::string& configuration) {
  // Without a collection path the list would land in the working directory.
  if (paths.basePath.empty()) return 0;
  if (configuration.empty()) configuration = paths.basePath;
  std::string text = relativeToCollection(paths, configuration) + "\n";
  for (std::string& dir : paths.companionPaths) {
    if (dir.empty()) dir = paths.directory;
    text += relativeToCollection(paths, dir) + "\n";
  }
  return writeUserFile(listPath(paths), text) ? 1 : 0;
}

int readConfigurationList(CollectionPaths& paths, std::string& configuration) {
  configuration = paths.basePath;
  platform::LineReader reader(listPath(paths));
  if (!reader.good()) return 0;
  std::string line;
  int read = 0;
  while (read < 5 && reader.next(line)) {
    // Longer lines are cut to the line capacity, as the fixed buffer did.
    if (line.size() >= kConfigListLineCapacity) line.resize(kConfigListLineCapacity - 1);
    const std::string value = cleanLine(paths, line);
    if (read == 0)
      configuration = value;
    else
      paths.companionPaths[read - 1] = value;
    ++read;
  }
  return read;
}

void setConfigurationDirectoryFromName(CollectionPaths& paths, const std::string& configuration) {
  char dir[bromlet::kPathCapacity], name[bromlet::kPathCapacity];
  bromlet::dcmpnam(configuration.substr(0, bromlet::kPathCapacity - 1).c_str(), dir, name);
  paths.configDir = dir;
}

}  // namespace qel
