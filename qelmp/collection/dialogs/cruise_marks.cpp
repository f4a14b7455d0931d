/*
 * Holds the installed marker in one function-local static, made on first use, which
 * setCruiseMarker replaces and markCruiseOnMap calls.
 */
#include "qelmp/collection/dialogs/cruise_marks.h"

#include <utility>

namespace qel {
namespace {

std::function<void(int)>& cruiseMarker() {
  static std::function<void(int)> marker;
  return marker;
}

}  // namespace

void setCruiseMarker(std::function<void(int cruise)> marker) { cruiseMarker() = std::move(marker); }

void markCruiseOnMap(int cruise) {
  if (cruiseMarker()) cruiseMarker()(cruise);
}

}  // namespace qel
