#pragma once
// Which stations and samples of a collection are chosen: the criteria and
// polygon the user set, and what the last map pass found valid under them,
// counted, listed by cruise and written to the temporary station lists.
#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/selection_criteria.h"

namespace qel {

struct StationSelection {
  SelectionCriteria criteria;
  SelectionPolygon polygon;
  int32_t validCount = 0;
  int32_t validCruiseCount = 0;
  std::vector<CRUISEINFO> validCruises;  // inventory of the valid-station list
  std::string valPath;                   // temporary station lists
  std::string selPath;
};

}  // namespace qel
