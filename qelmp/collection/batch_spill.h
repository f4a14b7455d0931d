#pragma once
// Pieces of data met in one order (a pass over a file) spread into parts of
// a temporary file, so that each part can be read back in one read: every
// part is filled front to back through a buffer of its own, the buffers
// written out when full, so that the file is written in large writes
// however the pieces alternate between parts. The file has no name once
// made: the system drops it with the process, even a killed one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class BatchSpill {
 public:
  // Parts of partBytes each, laid end to end in a new file in directory;
  // buffers: memory the parts' buffers share, bufferBytes of it, in use
  // from an add to the next flush.
  BatchSpill(const std::string& directory, const std::vector<size_t>& partBytes, unsigned char* buffers,
             size_t bufferBytes);
  ~BatchSpill();
  BatchSpill(const BatchSpill&) = delete;
  BatchSpill& operator=(const BatchSpill&) = delete;

  // Whether the file was made and every write so far went through.
  bool good() const { return fd_ >= 0 && !failed_; }
  // n bytes behind what part p holds so far: their place in the file; -1
  // when the file cannot take them (good() then false).
  int64_t add(size_t part, const unsigned char* bytes, size_t n);
  // Every buffer written out: their memory is free until the next add.
  bool flush();
  int64_t partStart(size_t p) const { return parts_[p].start; }
  // Up to n bytes from pos on, after flush(), copied into into: the bytes
  // read (fewer at the end of the file), -1 when the system cannot give
  // them. A copy, not a mapping: on a virtual machine that maps the
  // process's memory in software, each page mapped anew costs many times
  // its copy.
  int64_t read(int64_t pos, unsigned char* into, size_t n) const;
  // The bytes [pos, pos + n) no longer needed: their pages go back to the
  // system at once, for the writes that follow to take instead of fresh
  // ones (on a virtual machine, memory the system has not used lately costs
  // many times a copy). False where the file system keeps them until the
  // file goes.
  bool release(int64_t pos, size_t n) const;

 private:
  struct Part {
    int64_t start = 0;   // in the file
    int64_t filled = 0;  // bytes of the part in the file or its buffer
    unsigned char* buffer = nullptr;
    size_t held = 0;  // bytes in the buffer, to go at start + filled - held
  };
  bool writeOut(Part& part);
  bool writeAt(int64_t pos, const unsigned char* bytes, size_t n);

  int fd_ = -1;
  bool failed_ = false;
  size_t bufferBytes_ = 0;  // per part
  std::vector<Part> parts_;
};

}  // namespace qel
