#pragma once
// One record of a collection's inventory: one cruise label and station type.
#include <cstdint>

namespace qel {

struct CRUISEINFO {
  char label[21] = {};
  char spareLabel[21] = {};
  char type[2] = {};
  int32_t stationCount = 0;
  int32_t minLabel = 0;  // smallest station label that reads as an integer
  int32_t maxLabel = 0;
  int32_t firstStation = 0;  // internal station numbers
  int32_t lastStation = 0;
  float lonMin = 0.0f;
  float latMin = 0.0f;
  float lonMax = 0.0f;
  float latMax = 0.0f;
  double dateMin = 0.0;  // year * 10000 + month * 100 + day
  double dateMax = 0.0;
  int32_t valueCounts[52] = {};  // [1] samples, [v] values of variable v
};

}  // namespace qel
