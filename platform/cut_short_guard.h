#pragma once
// Memory mapped from a file that another program may cut short while it is
// read: a read of a page the file no longer holds would end the process
// (SIGBUS). While a guard is up over the mapping, such a page reads as
// zeros instead, and the guard tells that the file was cut short, for the
// reader to refuse what it read. A fault elsewhere goes on to the handler
// the process had before.
#include <cstddef>

namespace qel::platform {

class CutShortGuard {
 public:
  // Up over [begin, begin + size), unless as many guards as the process
  // keeps are up already (up() false).
  CutShortGuard(const void* begin, size_t size);
  ~CutShortGuard();
  CutShortGuard(const CutShortGuard&) = delete;
  CutShortGuard& operator=(const CutShortGuard&) = delete;

  bool up() const { return slot_ >= 0; }
  // Whether a page of the range was read after its file no longer held it.
  bool cutShort() const;

 private:
  int slot_ = -1;
};

}  // namespace qel::platform
