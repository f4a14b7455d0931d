#pragma once
// Data retrieval: the value of one variable at target points listed in a
// retrieval file (.rtv), estimated from the samples of the selected stations
// in a box around each target as a Gaussian-weighted mean with high
// outliers rejected. One result line per target goes to the .out file
// beside the input; the samples considered for target k go to
// "QELrtv<k>.dat" in the temporary directory.
#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/variable_def.h"

namespace qel {

class RCollection;
class RStation;

struct RetrievalPoint {
  int32_t variable = 0;  // 1 = the collection's first variable
  int32_t used = 0;
  int32_t rejected = 0;
  float lon = 0.0f;  // target; negative: station longitudes are compared as longitude - 360
  float lat = 0.0f;
  float primary = 0.0f;  // value of the first variable at the target
  float halfLon = 0.0f;  // half-widths of the search box
  float halfLat = 0.0f;
  float halfPrimary = 0.0f;
  float meanLon = 0.0f;  // weighted means over the used samples
  float meanLat = 0.0f;
  float meanPrimary = 0.0f;
  float estimate = 0.0f;
  float stdDev = 0.0f;
};

// One candidate sample of a target.
struct RetrievalSample {
  bool used = true;
  int16_t dayNumber = 0;  // 30 * month + day - 30
  float lon = 0.0f;       // as compared
  float lat = 0.0f;
  float primary = 0.0f;
  float value = 0.0f;
  float weight = 0.0f;
};

// The estimate over the candidates: weighted means of the used ones,
// repeated while candidates more than factor standard deviations above the
// estimate are rejected. Fills the result fields of target and the flags
// of the samples; returns the used count.
int estimateRetrievalPoint(RetrievalPoint& target, std::vector<RetrievalSample>& samples, float factor);

// The station list of one run: the valid-station list's stations with what
// the box test needs of their headers, read once.
struct RetrievalStation {
  int32_t number = 0;
  float lon = 0.0f;  // 0..360
  float lat = 0.0f;
  int16_t month = 0;
  int16_t day = 0;
  static_assert(kMaxVariables < 64);
  uint64_t variables = 0;  // bit v: stored variable v has values here

  bool hasVariable(int v) const { return v >= 1 && v <= kMaxVariables && (variables >> v & 1u) != 0; }
};
std::vector<RetrievalStation> readRetrievalStations(RCollection& c);

// Collects the candidates of target over the stations (reading the data of
// those whose position lies in the box into station), estimates, and writes
// the sample listing of target number `number`. Returns the used count.
int retrievePointValue(RCollection& c, RStation& station, const std::vector<RetrievalStation>& stations,
                       RetrievalPoint& target, float factor, int number);

// The whole run over the retrieval file at path (progress, Escape); returns
// the number of targets written to the output file.
int retrieveData(RCollection& c, const std::string& path, RStation* station);

// "<path without extension>.out".
std::string retrievalOutputPath(const std::string& path);

}  // namespace qel
