/*
 * Computes the velocity profile across the line between two stations. Both profiles are first
 * estimated on the fixed depth levels, the deeper station before the shallower, whose missing
 * lower part is then filled with help from the deeper one. The two are mixed into a mid-point
 * profile, and only then is the velocity integrated, because its reference level may be looked up
 * in the mid-point depth row. Label and cell areas come last, since they need the direction and
 * distance that the integration sets. All results go into one table, whose rows after the
 * variables hold velocity, components and area.
 */
#include "qelmp/views/sections/geostrophic_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bromlet/constants.h"
#include "bromlet/fitting.h"
#include "bromlet/geometry.h"
#include "bromlet/seawater.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/views/model/map_settings.h"

namespace qel {

const float PairDepthLevels[kPairLevels] = {
    0,    5,    11,   16,   23,   29,   36,   43,   50,   58,   66,   74,   83,   92,   102,  112,  122,
    133,  145,  156,  169,  182,  196,  210,  225,  240,  256,  273,  291,  310,  329,  349,  370,  392,
    416,  440,  465,  491,  519,  547,  578,  609,  642,  676,  712,  749,  789,  829,  872,  917,  964,
    1012, 1063, 1117, 1172, 1230, 1291, 1355, 1421, 1490, 1563, 1639, 1718, 1801, 1887, 1977, 2072, 2170,
    2274, 2381, 2494, 2612, 2734, 2863, 2997, 3137, 3284, 3437, 3597, 3765, 3940, 4122, 4313, 4513, 4721,
    4939, 5167, 5405, 5653, 5913, 6185, 6468, 6765, 7075, 7398, 7737, 8090, 8460, 8846, 9250};

void PairLevelTable::fill(int rows, float v) {
  std::fill(values.begin(), values.begin() + static_cast<ptrdiff_t>(std::clamp(rows, 0, kPairTableRows)) * kPairLevels,
            v);
}

namespace {

constexpr float kMissing = bromlet::xmiss;
constexpr float kEquatorBand = 2.5f;  // degrees of latitude without geostrophy

// One station on the pair levels.
struct PairProfile {
  PairLevelTable table;
  StationHeader header;
  int last = 0;           // deepest level any variable covers
  int referenceLast = 0;  // deepest level of the reference variable, 0 without it
  float reference[kPairLevels];
};

// Variable 0 and numbers beyond the station's slots count as absent, as does a negative start;
// callers test this before forming a pointer into the values.
bool hasValues(const RStation& s, int v) { return v >= 1 && v < kStationVarSlots && s.start[v] >= 0; }

// The linest estimate of values over positions at the targets; the last
// covered target (-2 when none), -3 when no estimate could be made.
int estimateOnLevels(int n, const float* positions, const float* values, int m, const float* targets, float* out) {
  float gaps[kPairLevels];
  float lo = 0.0f, hi = 0.0f;
  int first = -1, last = -2;
  if (bromlet::linest(n, positions, values, kMissing, m, targets, out, gaps, &lo, &hi, &first, &last) != 0) return -3;
  return last;
}

// Reads variables 1..rows of station n onto the levels; false when it lacks
// the depth variable.
bool readPairProfile(RCollection& c, RStation& work, int n, int rows, int depthVar, int referenceVar,
                     const MapSettings& map, PairProfile& p) {
  // The table has no initial values of its own, so it is filled whole; a variable the station
  // lacks then reads as missing in the later steps.
  p.table.fill(kPairTableRows, kMissing);
  std::fill(std::begin(p.reference), std::end(p.reference), kMissing);
  p.last = 0;
  p.referenceLast = 0;
  if (c.readStation(n, &work, 1) != 0 || !hasValues(work, depthVar)) return false;
  p.header = work.header;
  p.header.lon = intoLongitudeDomain(p.header.lon, map.lonMin, map.lonMax);
  const int samples = work.count[1];
  const float* depth = work.values.data() + work.start[depthVar];
  for (int v = 1; v <= rows; ++v) {
    if (!hasValues(work, v)) continue;
    const float* values = work.values.data() + work.start[v];
    const int last = estimateOnLevels(samples, depth, values, kPairLevels, PairDepthLevels, p.table.row(v));
    // A failed estimate leaves the whole row missing. Its code -3, like -2 for no covered level,
    // cannot lower the last level, which starts at 0.
    if (last == -3) std::fill(p.table.row(v), p.table.row(v) + kPairLevels, kMissing);
    p.last = std::max(p.last, last);
  }
  if (hasValues(work, referenceVar)) {
    const float* values = work.values.data() + work.start[referenceVar];
    // Both failure codes become 0 here, which referenceDepth takes as having no reference profile.
    p.referenceLast = std::max(estimateOnLevels(samples, depth, values, kPairLevels, PairDepthLevels, p.reference), 0);
  }
  return true;
}

// Depth where the reference variable of the deeper station takes value,
// limited to the pair's last level z1.
float referenceDepth(const PairProfile& deep, float value, float z1) {
  // The estimate runs the other way round here: the reference values serve as positions and the
  // level depths as values. Whenever it gives nothing, the pair's last level z1 is the reference.
  if (deep.referenceLast == 0) return z1;
  float depth = kMissing;
  if (estimateOnLevels(deep.referenceLast + 1, deep.reference, PairDepthLevels, 1, &value, &depth) < -2 ||
      depth == kMissing)
    return z1;
  return std::min(depth, z1);
}

void setPairLabel(StationHeader& h, const StationHeader& a, const StationHeader& b, float direction) {
  char label[64];
  std::snprintf(label, sizeof label, "%.6s->%.6s:%d\xB0", a.station, b.station, static_cast<int>(direction));
  setHeaderText(h.station, sizeof h.station, label);
}

// The cell areas of the levels, with the bottom sloping linearly from the
// shallower station's depth z2 to z1 between the stations.
void pairAreas(float* area, int last1, int last2, float z1, float z2, float distanceKm) {
  // Kilometres times metres times 0.001 gives units of 10^6 square metres. The areas are added up,
  // so the row must hold zeros on entry.
  const float width = distanceKm * 0.001f;
  const float c = last1 > last2 ? 1.0f / (z1 - z2) : 1.0e9f;
  // The wet share of a half cell is 1 down to z2 and falls linearly to 0 at z1. With z2 = 1012 and
  // z1 = 2072, a middle at 1542 m gives 1 - 530/1060 = 0.5.
  const auto wet = [&](float mid) { return 1.0f - std::clamp((mid - z2) * c, 0.0f, 1.0f); };
  // A level's cell reaches halfway to each neighbour, and its two halves are weighted apart. Level
  // 1 at 5 m gets 2.5 m above and 3 m below; over 100 km of fully wet section that is 5.5 * 0.1 =
  // 0.55. The first and last levels have one half only.
  for (int j = 0; j <= last1; ++j) {
    const float z = PairDepthLevels[j];
    if (j > 0) {
      const float h = (z - PairDepthLevels[j - 1]) / 2.0f;
      area[j] += h * wet(z - h / 2.0f) * width;
    }
    if (j < last1) {
      const float h = (PairDepthLevels[j + 1] - z) / 2.0f;
      area[j] += h * wet(z + h / 2.0f) * width;
    }
  }
}

}  // namespace

void extrapolateShallowProfile(const PairLevelTable& deep, int deepLast, PairLevelTable& shallow, int shallowLast,
                               int nVar, int depthVar) {
  if (shallowLast >= deepLast) return;
  const float* z = deep.row(depthVar);
  const double step = static_cast<double>(z[shallowLast + 1]) - z[shallowLast];
  // The shallow station contributes its last two levels, or just the surface level when that is
  // all it has.
  const int from = std::max(shallowLast - 1, 0);
  for (int r = 1; r <= nVar; ++r) {
    const float* d = deep.row(r);
    float* s = shallow.row(r);
    for (int j = shallowLast + 1; j <= deepLast; ++j) {
      double sum = 0.0, weights = 0.0;
      for (int i = from; i <= deepLast; ++i) {
        const double dz = std::max((static_cast<double>(z[i]) - z[j]) / step, 0.2);
        // The bound on i keeps levels filled by this loop from feeding the next ones; only values
        // the shallow profile had on entry count.
        if (i <= shallowLast && s[i] != kMissing) {
          sum += s[i] / (dz * dz);
          weights += 1.0 / (dz * dz);
        }
        if (d[i] != kMissing) {
          // The added 2 keeps a deep value's weight below 0.5. At dz = 0.2 a shallow value weighs
          // 25 and a deep one about 0.49, so the shallow station's own water dominates.
          sum += d[i] / (dz * dz + 2.0);
          weights += 1.0 / (dz * dz + 2.0);
        }
      }
      if (weights > 0.0) s[j] = static_cast<float>(sum / weights);
    }
  }
}

void integratePairVelocity(float zRef, const StationHeader& a, const StationHeader& b, const PairLevelTable& pa,
                           const PairLevelTable& pb, int n, int velocityRow, int depthVar, int temperatureVar,
                           int salinityVar, PairLevelTable& levels, float& distanceKm, float& directionDeg) {
  float direction = 0.0f;
  const double length = bromlet::distance(a.lon, a.lat, b.lon, b.lat, &direction);
  distanceKm = static_cast<float>(length);
  const float latitude = (a.lat + b.lat) * 0.5f;
  const double f = bromlet::coriolis(latitude);
  const double turned = direction + 90.0;
  // Velocity is positive at right angles to the line from a to b. Whole turns are dropped: a line
  // at 300 gives 390, stored as 30. Distance and direction are set before the early return below,
  // so label and areas can be made for a pair near the equator too.
  directionDeg = static_cast<float>(turned - 360.0 * std::trunc(turned / 360.0));
  // Coincident stations have no distance to divide by.
  if (std::fabs(latitude) < kEquatorBand || length <= 0.0 || n < 1) return;
  double v[kPairLevels] = {};
  double pressure = 0.0, anomalyA = 0.0, anomalyB = 0.0, integralA = 0.0, integralB = 0.0;
  for (int i = 0; i < n; ++i) {
    // One pressure, from a's depth row at the mean latitude, serves both stations, so their
    // anomalies are compared at the same pressure.
    const float p = static_cast<float>(bromlet::calPress(pa.row(depthVar)[i], latitude));
    const double da = bromlet::EOS80(p, pa.row(temperatureVar)[i], pa.row(salinityVar)[i]) - bromlet::v350p(p);
    const double db = bromlet::EOS80(p, pb.row(temperatureVar)[i], pb.row(salinityVar)[i]) - bromlet::v350p(p);
    // Trapezoidal sums from the surface down. The first level only supplies the starting pressure
    // and anomalies, so v is 0 there and is at first relative to the surface.
    if (i > 0) {
      integralA += 0.5 * (da + anomalyA) * (p - pressure);
      integralB += 0.5 * (db + anomalyB) * (p - pressure);
    }
    v[i] = (integralA - integralB) / (f * length);
    pressure = p, anomalyA = da, anomalyB = db;
  }
  float shear[kPairLevels];
  for (int i = 0; i < n; ++i) shear[i] = static_cast<float>(v[i]);
  // The mid-point depth row, unless the depth lies beyond the result's variables.
  const float* depth = depthVar < velocityRow ? levels.row(depthVar) : PairDepthLevels;
  float reference = kMissing;
  // Without a reference the velocity rows keep the missing values the caller filled in.
  if (estimateOnLevels(n, depth, shear, 1, &zRef, &reference) < -2 || reference == kMissing) return;
  const double angle = directionDeg * M_PI / 180.0;
  for (int i = 0; i < n; ++i) {
    // Subtracting the value at the reference depth makes the velocity zero there: -3 at a level
    // and -1 at the reference give -2.
    const double vi = v[i] - reference;
    levels.row(velocityRow)[i] = static_cast<float>(vi);
    levels.row(velocityRow + 1)[i] = static_cast<float>(vi * std::sin(angle));
    levels.row(velocityRow + 2)[i] = static_cast<float>(vi * std::cos(angle));
  }
}

void calcPairVelocities(RCollection& c, RStation& work, int stationA, int stationB, int nVar, int depthVar,
                        int temperatureVar, int salinityVar, int referenceVar, float referenceValue,
                        const MapSettings& map, PairResult& result, std::string& messages) {
  nVar = std::clamp(nVar, 0, kMaxPairVariables);
  PairLevelTable& levels = result.levels;
  levels.fill(nVar + 5, kMissing);
  // The area row starts at zero, not missing, because pairAreas adds to it.
  std::fill(levels.row(nVar + 4), levels.row(nVar + 4) + kPairLevels, 0.0f);
  // A level count of 0 is what the caller sees when one of the early returns below is taken.
  result.levelCount = 0;
  StationHeader a, b;
  if (c.readStationHeader(stationA, &a, nullptr) != 0 || c.readStationHeader(stationB, &b, nullptr) != 0) return;
  // Both longitudes are brought into the map's domain before they are averaged; the plain mean of
  // 359 and 1 would be 180, on the far side of the globe.
  for (StationHeader* h : {&a, &b})
    h->lon = intoLongitudeDomain(h->lon, map.lonMin, map.lonMax);
  result.header = a;
  result.header.lon = (a.lon + b.lon) * 0.5f;
  result.header.lat = (a.lat + b.lat) * 0.5f;

  // The profiles hold the depth, temperature and salinity also when these
  // lie beyond the variables of the result.
  const int rows = std::min(std::max({nVar, depthVar, temperatureVar, salinityVar}), kPairTableRows - 1);
  if (depthVar < 1 || temperatureVar < 1 || salinityVar < 1 || rows > kPairTableRows - 1) return;
  // With equal depths station A counts as the deeper one.
  const bool aDeeper = !(a.deepestDepth < b.deepestDepth);
  PairProfile first, second;
  if (!readPairProfile(c, work, aDeeper ? stationA : stationB, rows, depthVar, referenceVar, map, first)) return;
  if (!readPairProfile(c, work, aDeeper ? stationB : stationA, rows, depthVar, referenceVar, map, second)) return;
  extrapolateShallowProfile(first.table, first.last, second.table, second.last, rows, depthVar);

  const int last1 = first.last, last2 = second.last;
  const float z1 = PairDepthLevels[last1], z2 = PairDepthLevels[last2];
  result.levelCount = last1 + 1;
  result.header.deepestDepth = z1;
  result.header.bottomDepth = z1 + 10.0f;
  for (int j = 0; j <= last1; ++j) {
    // Weight of the shallower station: one half down to its last level, then falling linearly to 0
    // at z1. With z2 = 1012 and z1 = 2072 it is 0.5 * 582/1060, about 0.27, at 1490 m. Where one
    // station has no value, the other's is taken unmixed.
    const float t = j <= last2 ? 0.5f : 0.5f * (z1 - PairDepthLevels[j]) / (z1 - z2);
    for (int v = 1; v <= nVar; ++v) {
      const float s = second.table.row(v)[j], d = first.table.row(v)[j];
      levels.row(v)[j] = s != kMissing && d != kMissing ? t * s + (1.0f - t) * d : s != kMissing ? s : d;
    }
  }
  const float zRef = referenceDepth(first, referenceValue, z1);
  // Back from deeper and shallower to A and B, so the sign of the velocity and the label follow
  // the order the caller gave.
  const PairProfile& pa = aDeeper ? first : second;
  const PairProfile& pb = aDeeper ? second : first;
  integratePairVelocity(zRef, pa.header, pb.header, pa.table, pb.table, last1 + 1, nVar + 1, depthVar,
                        temperatureVar, salinityVar, levels, result.distanceKm, result.directionDeg);
  setPairLabel(result.header, pa.header, pb.header, result.directionDeg);
  pairAreas(levels.row(nVar + 4), last1, last2, z1, z2, result.distanceKm);

  // The depth gap allowed without a warning grows with depth up to 700 m. Last levels of 547 and
  // 225 m allow 368 m, so their gap of 322 m passes; 2072 and 1012 m allow 700 m, and their gap of
  // 1060 m is reported.
  const float limit = std::min(0.25f * (z1 + z2) + 175.0f, 700.0f);
  if (z1 - z2 > limit) {
    // The length is bounded by the field because the station text may fill it without a
    // terminating zero.
    const std::string label(result.header.station, strnlen(result.header.station, sizeof result.header.station));
    messages += platform::cformat("Warning: pair %s extrapolating from %d m to %d m\n", label.c_str(),
                                  static_cast<int>(z2), static_cast<int>(z1));
  }
}

}  // namespace qel
