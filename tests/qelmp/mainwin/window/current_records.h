#pragma once
// A small collection of current records: three stations whose currents run
// east, west and north, each held at two depths an hour apart, with the
// variables "Depth [m]", "Temperature [~$d~#C]", "U [cm s-1]", "V [cm s-1]"
// and "Time [days]" (days since 1900, 1 January 1993 from midnight on).
#include <string>
#include <vector>

#include "tests/qelmp/mainwin/window/collection_maker.h"

namespace qel::test {

struct Current {
  float u, v;
};
inline constexpr Current kCurrents[] = {{20.0f, 0.0f}, {-20.0f, 0.0f}, {0.0f, 20.0f}};

inline constexpr float kFirstRecordDay = 33968.0f;
inline constexpr float kHour = 1.0f / 24.0f;

inline void makeCurrentCollection(const std::string& tempDir, const std::string& base) {
  std::vector<ColumnStation> stations;
  for (const Current& current : kCurrents) {
    const float hour = 2.0f * static_cast<float>(stations.size());
    stations.push_back({200.0f + static_cast<float>(stations.size()), -10.0f,
                        {{10.0f, 50.0f},
                         {5.0f, 4.0f},
                         {current.u, current.u},
                         {current.v, current.v},
                         {kFirstRecordDay + hour * kHour, kFirstRecordDay + (hour + 1.0f) * kHour}}});
  }
  makeColumnCollection(tempDir, base,
                       {"Depth [m]", "Temperature [~$d~#C]", "U [cm s-1]", "V [cm s-1]", "Time [days]"}, stations);
}

}  // namespace qel::test
