#pragma once
// Whether memory of this process may be held in large pages, as the system
// itself accounts for it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace qel::test {

inline constexpr uintptr_t kLargePageBytes = uintptr_t{2} << 20;

// Whether the system makes large pages where a program asks for them.
inline bool largePagesOnRequest() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(mode, text);
  return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
}

// Whether the mapping that holds at may take large pages, from the
// system's own account of the process's mappings; -1 when no mapping holds it.
inline int largePagesAllowedAt(const void* at) {
  std::ifstream maps("/proc/self/smaps");
  const auto where = reinterpret_cast<uintptr_t>(at);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    unsigned long long begin = 0, end = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &begin, &end) == 2) {
      if (inside) return 0;
      inside = where >= begin && where < end;
      continue;
    }
    int eligible = 0;
    if (inside && std::sscanf(line.c_str(), "THPeligible: %d", &eligible) == 1) return eligible;
  }
  return inside ? 0 : -1;
}

// The first address of a whole large page from data on.
inline const void* firstLargePageIn(const void* data) {
  return reinterpret_cast<const void*>((reinterpret_cast<uintptr_t>(data) + kLargePageBytes - 1) &
                                       ~(kLargePageBytes - 1));
}

}  // namespace qel::test
