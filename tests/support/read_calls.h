#pragma once
// The reads the calling thread has asked of the system, as the kernel
// counts them (/proc/thread-self/io): how many read calls and how many
// bytes they brought. A pass over many stations must not cost a call per
// station; a test takes the counts before and after the work it watches.
#include <cstdint>
#include <fstream>
#include <string>

namespace qel::test {

struct ReadCalls {
  int64_t calls = -1;  // -1: the kernel keeps no counts
  int64_t bytes = -1;

  static ReadCalls now() {
    ReadCalls r;
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value) {
      if (key == "syscr:") r.calls = value;
      if (key == "rchar:") r.bytes = value;
    }
    return r;
  }
  bool known() const { return calls >= 0 && bytes >= 0; }
  ReadCalls since(const ReadCalls& before) const { return {calls - before.calls, bytes - before.bytes}; }
};

}  // namespace qel::test
