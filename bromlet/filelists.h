#pragma once
// Directory listings by wildcard pattern ("dir/*.pal"): matching is
// case-insensitive as on the system the file formats come from, "*.*" matches
// every name, and entries come in name order.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace bromlet {

// Receives each listed name (the stand-in for a list-box window and its message).
using FileListSink = std::function<void(const char* name)>;

// One directory entry of a search.
struct FindData {
  std::string name;
  bool isDirectory = false;
  uint64_t size = 0;
  std::time_t lastWrite = 0;
};

// An open search over the entries of one directory.
struct DirSearch;
using DirSearchHandle = std::shared_ptr<DirSearch>;

// Working record of GenerateFileListEx.
struct DirWalkInfo {
  FileListSink sink;          // none: names only go to the list file
  int recurse = 0;
  std::string directory;      // the directory being walked (the walk never changes the process's)
  std::string pattern;        // file pattern, e.g. "*.var"
  std::string listFile;       // empty: none
};

int GenerateFileList(const char* pattern, const FileListSink& sink, int stripExt);
// Names joined by tabs in out; their number, or minus that number when the
// next name did not fit below capacity.
int GenerateFileListString(const char* pattern, char* out, int capacity, int stripExt);
void GenerateFileListEx(const char* dir, const char* pattern, int recurse, const FileListSink& sink,
                        const char* listFile, int stripExt);
void DirWalkRecurse(DirWalkInfo* info, int stripExt);

// First real subdirectory (not "." or "..") matching pattern; null when none.
DirSearchHandle FindFirstChildDir(const char* pattern, FindData* found);
// Next real subdirectory; 0 when none is left.
int FindNextChildDir(const DirSearchHandle& search, FindData* found);
int IsChildDir(const FindData* found);

// Entries matching pattern and the sum of the low 32 bits of their sizes (in 32 bits).
int GetMatchingFilesInfo(const char* pattern, uint32_t* totalBytes);
// Deletes matching files last written more than days days ago (UTC dates).
void DeleteOldFiles(const char* dirAndPattern, int days);

}  // namespace bromlet
