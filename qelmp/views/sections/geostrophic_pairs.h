#pragma once
// Geostrophic velocities between two stations: both profiles brought onto a
// fixed table of 100 depth levels, the shallower one continued down to the
// deeper one's last level, the mid-point profile of every variable, the
// velocity across the line joining the stations relative to a reference
// level (thermal wind from the specific-volume anomalies), its north and
// east components, and the cross-section area each level represents.
#include <array>
#include <string>

#include "qelmp/collection/station_header.h"

namespace qel {

class RCollection;
class RStation;
struct MapSettings;

inline constexpr int kPairLevels = 100;
inline constexpr int kMaxPairVariables = 46;
inline constexpr int kPairTableRows = kMaxPairVariables + 5;

// Depths (m) of the levels, level 0 at the surface.
extern const float PairDepthLevels[kPairLevels];

// Rows 0 .. kPairTableRows-1 of kPairLevels values; row v holds variable v.
struct PairLevelTable {
  std::array<float, kPairTableRows * kPairLevels> values;
  float* row(int r) { return values.data() + static_cast<size_t>(r) * kPairLevels; }
  const float* row(int r) const { return values.data() + static_cast<size_t>(r) * kPairLevels; }
  // Rows 0 .. rows-1 set to v.
  void fill(int rows, float v);
};

// What one pair gives. With nVar variables, levels rows 1..nVar hold the
// mid-point profile of each variable, nVar + 1 the velocity (cm/s), nVar + 2
// its north and nVar + 3 its east component, nVar + 4 the area of each
// level's cell (10^6 m^2); levels 0 .. levelCount-1 are defined.
struct PairResult {
  PairLevelTable levels;
  StationHeader header;  // station A's, at the mid-point, labelled "A->B:direction"
  int levelCount = 0;
  float distanceKm = 0.0f;
  float directionDeg = 0.0f;  // of positive velocity, counter-clockwise from east
};

// The pair of stations a and b (1-based numbers; nVar at most 46) with the
// variables of depth, temperature and salinity, relative to the depth where
// referenceVar takes referenceValue; work is overwritten with the stations.
// Warnings of the computation are appended to messages.
void calcPairVelocities(RCollection& collection, RStation& work, int stationA, int stationB, int nVar, int depthVar,
                        int temperatureVar, int salinityVar, int referenceVar, float referenceValue,
                        const MapSettings& map, PairResult& result, std::string& messages);

// Continues rows 1..nVar of the shallow station's table over the levels
// shallowLast+1 .. deepLast from its own last levels and the deep profile.
void extrapolateShallowProfile(const PairLevelTable& deep, int deepLast, PairLevelTable& shallow, int shallowLast,
                               int nVar, int depthVar);

// The velocity rows velocityRow (across the pair), +1 (north) and +2 (east)
// of levels for levels 0 .. levelCount-1, relative to referenceDepth (m);
// left missing within 2.5 degrees of the equator, or without a reference.
void integratePairVelocity(float referenceDepth, const StationHeader& a, const StationHeader& b,
                           const PairLevelTable& profileA, const PairLevelTable& profileB, int levelCount,
                           int velocityRow, int depthVar, int temperatureVar, int salinityVar, PairLevelTable& levels,
                           float& distanceKm, float& directionDeg);

}  // namespace qel
