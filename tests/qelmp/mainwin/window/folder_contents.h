#pragma once
// The regular files of a folder (not those below it) by name, with their
// bytes: what a command that must leave the user's files as they were is
// judged by, compared before and after it (names and bytes alike).
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/test_paths.h"

namespace qel::test {

using FolderContents = std::map<std::string, std::string>;

inline FolderContents folderContents(const std::string& folder) {
  FolderContents files;
  std::error_code ec;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) files[e.path().filename().string()] = readFile(e.path().string());
  return files;
}

// What differs between two states of a folder, file by file ("+added
// -removed ~changed"); empty when they are alike.
inline std::string folderChanges(const FolderContents& before, const FolderContents& after) {
  std::string changes;
  for (const auto& [name, bytes] : before) {
    const auto now = after.find(name);
    if (now == after.end()) changes += " -" + name;
    else if (now->second != bytes) changes += " ~" + name;
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) changes += " +" + name;
  return changes;
}

}  // namespace qel::test
