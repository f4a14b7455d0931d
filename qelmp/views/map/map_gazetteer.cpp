/*
 * Holds the gazetteer record in a function-local static, built at the first call and shared by all
 * callers, and copies the view's settings into it.
 */
#include "qelmp/views/map/map_gazetteer.h"

#include <cstring>

#include "qelmp/views/model/view_settings.h"

namespace qel {

bromlet::Gazetteer& currentGazetteer() {
  static bromlet::Gazetteer gazetteer;
  return gazetteer;
}

void applyGazetteerSettings(const GazetteerSettings& settings, bromlet::Gazetteer& gazetteer) {
  // The copies below take whole arrays, so both sides must have equal sizes.
  static_assert(sizeof gazetteer.nameFilter == sizeof settings.nameFilter);
  static_assert(sizeof gazetteer.typeFilter == sizeof settings.typeFilter);
  std::memcpy(gazetteer.nameFilter, settings.nameFilter, sizeof gazetteer.nameFilter);
  std::memcpy(gazetteer.typeFilter, settings.typeFilter, sizeof gazetteer.typeFilter);
  gazetteer.colour = settings.markerColor;
  gazetteer.markerSize = settings.markerSize;
}

}  // namespace qel
