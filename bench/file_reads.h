#pragma once
// The bytes the read calls gave from chosen files: what a command read of
// them, apart from its own temporary files, which the process's rchar
// counts with them. The program reads its files with pread, which this
// program takes in the C library's place while a count is on.
#include <cstdint>
#include <string>
#include <vector>

class FileReads {
 public:
  // Counts the reads of the files now at paths (a file put in the place of
  // one of them later is another file) until the count goes. One count at
  // a time.
  explicit FileReads(const std::vector<std::string>& paths);
  ~FileReads();
  FileReads(const FileReads&) = delete;
  FileReads& operator=(const FileReads&) = delete;

  int64_t bytes() const;
};
