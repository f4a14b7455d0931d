#pragma once
// The station selection test: whether a station's header and value counts
// pass the station-level criteria. The station map runs it for every station
// of a collection whenever it is drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qelmp/collection/cruise_pattern.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"

namespace qel {

class RStation;

// The test prepared for one state of the criteria and polygon: the cruise
// pattern compiled (once per pattern text), the polygon copied (the
// point-in-polygon routine moves vertices, which must not change the
// collection's polygon).
class StationSelector {
 public:
  // The criteria must outlive the selector; the polygon is copied. A polygon
  // with more points than its capacity is reported and cut to the capacity.
  StationSelector(const SelectionCriteria& criteria, const SelectionPolygon& polygon);

  // 1 when station n (1-based) passes, 0 at the first test that fails.
  // counts[v] = valid values of variable v (counts[1] samples).
  int matches(int n, const StationHeader& header, const int16_t* counts, int checkCruise);
  int matches(int n, const RStation& station, int checkCruise);

 private:
  const SelectionCriteria& criteria_;
  size_t labelFromLength_;
  size_t labelToLength_;
  std::shared_ptr<const CruisePattern> cruise_;  // null: "*" passes every cruise
  std::vector<float> lon_;
  std::vector<float> lat_;
};

// The same test for a single station (importers, single choices).
int stationMatchesCriteria(int n, const RStation& station, const SelectionCriteria& criteria,
                           const SelectionPolygon& polygon, int checkCruise);

}  // namespace qel
