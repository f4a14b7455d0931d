#pragma once
// The computer the program runs on, as its station files record it.
#include <string>

namespace qel {

struct HostFormat {
  int wordSize = 0;  // bits
  bool bigEndian = false;
  std::string collectionMagic;  // "QEL4.0" little-endian host, "QELsol" big-endian
};

}  // namespace qel
