#pragma once
// A section of the given spine points (longitude, latitude), the rest of the
// record as a new one.
#include <initializer_list>
#include <memory>
#include <utility>

#include "qelmp/views/model/view_settings.h"

namespace qel::test {

inline std::unique_ptr<SectionDefinition> makeSpine(std::initializer_list<std::pair<float, float>> points) {
  auto s = std::make_unique<SectionDefinition>();
  for (auto [lon, lat] : points) {
    s->points[s->pointCount].lon = lon;
    s->points[s->pointCount].lat = lat;
    ++s->pointCount;
  }
  return s;
}

}  // namespace qel::test
