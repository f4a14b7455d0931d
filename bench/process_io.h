#pragma once
// What the process has read so far, as the kernel counts it (Linux).
#include <cstdint>
#include <fstream>
#include <string>

// Bytes of the field of /proc/self/io: "rchar:" every byte the read calls
// gave, from the page cache or not; "read_bytes:" those fetched from the disk.
inline int64_t processIoBytes(const char* field) {
  std::ifstream io("/proc/self/io");
  std::string line;
  while (std::getline(io, line))
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
  return 0;
}
