/*
 * Lists directory entries by wildcard and acts on the result: it feeds names to a callback, joins
 * them in a buffer, walks a tree, steps through subdirectories, adds up sizes or deletes by age.
 * The searches go through listMatching, which reads one directory completely into a sorted vector
 * before anything is reported or removed. A child-directory search keeps such a vector and a
 * position in a shared DirSearch, so it needs no closing call.
 */
#include "bromlet/filelists.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "bromlet/dates.h"
#include "bromlet/files.h"
#include "bromlet/paths.h"
#include "bromlet/strings.h"

namespace fs = std::filesystem;

namespace bromlet {

struct DirSearch {
  std::vector<FindData> entries;
  // Index of the first entry not yet examined; it only moves forward, so a search can't be
  // rewound.
  size_t next = 0;
};

namespace {

bool matches(const std::string& pattern, const std::string& name) {
  // fnmatch would want a real dot for "*.*" and miss a name like README, so both catch-all
  // patterns are answered here. They also accept names with a leading dot, which FNM_PERIOD hides
  // from wildcards: "*.pal" does not match ".pal".
  if (pattern == "*.*" || pattern == "*") return true;
  return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

// Entries of the directory part of pattern whose names match its file part,
// sorted by name. "." and ".." are never listed.
std::vector<FindData> listMatching(const std::string& dirAndPattern) {
  const PathParts parts = splitPath(dirAndPattern);
  const std::string dir = parts.drive + parts.dir;
  const std::string pattern = parts.base + parts.ext;
  std::vector<FindData> found;
  std::error_code ec;
  // An empty directory part means the current directory. If the directory can't be opened, ec ends
  // the loop at once and the list is empty.
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
    FindData data;
    data.name = it->path().filename().string();
    if (!matches(pattern, data.name)) continue;
    struct stat st;
    // stat follows links, so a link to a directory counts as a directory. When it fails the entry
    // is still listed, with the defaults of FindData.
    if (stat(it->path().c_str(), &st) == 0) {
      data.isDirectory = S_ISDIR(st.st_mode);
      data.size = data.isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
      data.lastWrite = st.st_mtime;
    }
    found.push_back(std::move(data));
  }
  // directory_iterator promises no order, so the name order has to be made here.
  std::sort(found.begin(), found.end(), [](const FindData& a, const FindData& b) { return a.name < b.name; });
  return found;
}

std::string listedName(const std::string& name, int stripExt) {
  if (!stripExt) return name;
  // rmext edits a C string in place, hence the writable, NUL-terminated copy.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  rmext(buffer.data());
  return buffer.data();
}

int julianDayUtc(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  // tm counts months from 0 and years from 1900: 1 March 2024 is tm_mon 2, tm_year 124 and becomes
  // julday(3, 1, 2024).
  return julday(utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900);
}

bool nextChildDir(DirSearch& search, FindData* found) {
  while (search.next < search.entries.size()) {
    // The position moves on before the test, so the next call resumes after the entry returned
    // here.
    const FindData& entry = search.entries[search.next++];
    if (IsChildDir(&entry)) {
      if (found) *found = entry;
      return true;
    }
  }
  return false;
}

}  // namespace

int GenerateFileList(const char* pattern, const FileListSink& sink, int stripExt) {
  const auto entries = listMatching(pattern ? pattern : "");
  for (const FindData& e : entries)
    if (sink) sink(listedName(e.name, stripExt).c_str());
  return static_cast<int>(entries.size());
}

int GenerateFileListString(const char* pattern, char* out, int capacity, int stripExt) {
  if (capacity < 1) return 0;
  out[0] = '\0';
  const auto entries = listMatching(pattern ? pattern : "");
  std::string joined;
  int written = 0;
  for (const FindData& e : entries) {
    const std::string name = listedName(e.name, stripExt);
    // Length with the separating tab but without the final NUL. "ab" and "cd" want 5, so they need
    // a capacity of 6; with 5 the result is -1 and out holds "ab".
    const size_t wanted = joined.size() + (written ? 1 : 0) + name.size();
    if (wanted >= static_cast<size_t>(capacity)) {
      // The first name may not fit either: never write past capacity.
      std::memcpy(out, joined.c_str(), joined.size() + 1);
      return -written;
    }
    if (written) joined += '\t';
    joined += name;
    ++written;
  }
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return written;
}

void GenerateFileListEx(const char* dir, const char* pattern, int recurse, const FileListSink& sink,
                        const char* listFile, int stripExt) {
  DirWalkInfo info;
  info.sink = sink;
  info.recurse = recurse;
  info.directory = dir ? dir : ".";
  info.pattern = pattern ? pattern : "*.*";
  info.listFile = listFile ? listFile : "";
  std::error_code ec;
  // AppendRecord adds to whatever exists, so an earlier list must go first. A missing file is no
  // error, and ec is ignored.
  if (!info.listFile.empty()) fs::remove(info.listFile, ec);
  DirWalkRecurse(&info, stripExt);
}

void DirWalkRecurse(DirWalkInfo* info, int stripExt) {
  std::string dir = info->directory;
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  // Subdirectories whose names match the pattern are reported here as well, before the walk goes
  // down into them.
  for (const FindData& e : listMatching(dir + "/" + info->pattern)) {
    const std::string path = dir + "/" + listedName(e.name, stripExt);
    if (info->sink) info->sink(path.c_str());
    if (!info->listFile.empty()) AppendRecord(info->listFile.c_str(), path.c_str());
  }
  if (!info->recurse) return;
  FindData child;
  for (auto search = FindFirstChildDir((dir + "/*.*").c_str(), &child); search;
       search = FindNextChildDir(search, &child) ? search : nullptr) {
    // Each level works on its own copy, so the caller's directory is unchanged when the next
    // sibling is visited.
    DirWalkInfo inner = *info;
    inner.directory = dir + "/" + child.name;
    DirWalkRecurse(&inner, stripExt);
  }
}

DirSearchHandle FindFirstChildDir(const char* pattern, FindData* found) {
  auto search = std::make_shared<DirSearch>();
  search->entries = listMatching(pattern ? pattern : "");
  return nextChildDir(*search, found) ? search : nullptr;
}

int FindNextChildDir(const DirSearchHandle& search, FindData* found) {
  return search && nextChildDir(*search, found) ? 1 : 0;
}

int IsChildDir(const FindData* found) {
  return found && found->isDirectory && found->name != "." && found->name != ".." ? 1 : 0;
}

int GetMatchingFilesInfo(const char* pattern, uint32_t* totalBytes) {
  const auto entries = listMatching(pattern ? pattern : "");
  uint32_t total = 0;
  // The sum wraps at 2^32: two files of 3,000,000,000 bytes give 1,705,032,704. Directories count
  // as entries but add 0.
  for (const FindData& e : entries) total += static_cast<uint32_t>(e.size);
  if (totalBytes) *totalBytes = total;
  return static_cast<int>(entries.size());
}

void DeleteOldFiles(const char* dirAndPattern, int days) {
  if (!dirAndPattern) return;
  const PathParts parts = splitPath(dirAndPattern);
  const std::string dir = parts.drive + parts.dir;
  const int today = julianDayUtc(std::time(nullptr));
  for (const FindData& e : listMatching(dirAndPattern)) {
    if (e.isDirectory) continue;
    // Whole UTC dates are compared, not hours: with days = 1 a file written late yesterday differs
    // by 1 and stays. No separator is added between dir and name, so dir must still end in its
    // own.
    if (today - julianDayUtc(e.lastWrite) > days) std::remove((dir + e.name).c_str());
  }
}

}  // namespace bromlet
