/*
 * Steps symbol, fill and colour together; the sequence repeats after 16 profiles.
 */
#include "qelmp/views/windows/profile_style.h"

namespace qel {

int ProfileStyle::next() {
  if (++symbol > 8) {
    symbol = 1;
    filled = !filled;
  }
  colorIndex = (colorIndex + 1) % 16;
  return kProfileColors[colorIndex];
}

}  // namespace qel
