#pragma once
// A large, reproducible set of casts to label, made from the reference data
// itself as the benchmarks make theirs: profiles interpolated in a reference
// cast and placed between the casts of its cell, with perturbations that
// drive every path of the labelling (extrapolation above and below the
// casts, several crossings, the specific-volume error bars of the Southern
// Ocean and of dense water, bisection fallbacks, samples outside the
// admitted ranges, casts of one to a few samples).
//
// Only integer hashing and float arithmetic go into the values, so every
// machine builds the same casts bit for bit.
#include <cstdint>
#include <utility>
#include <vector>

#include "bromlet/neutral_density.h"

namespace bromlet::test {

struct CaseCast {
  float lon = 0, lat = 0;
  std::vector<float> s, t, p;
};

namespace cases_detail {

// A number in [0, 1) from two integers.
inline float unit(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Salinity and temperature of a reference cast linearly interpolated to p
// (held at the end levels beyond the cast).
inline void interpolate(const NeutralDensityTables& nd, int cast, float p, float* s, float* t) {
  const int n = nd.levelCount[cast];
  const float* cs = nd.casts.get() + static_cast<size_t>(cast) * kNdCastFloats;
  const float* ct = cs + kNdLevelCount;
  const float* cp = nd.pressureGrid;
  if (p <= cp[0] || n < 2) {
    *s = cs[0], *t = ct[0];
    return;
  }
  int j = 0;
  while (j + 2 < n && cp[j + 1] < p) ++j;
  const float r = (p - cp[j]) / (cp[j + 1] - cp[j]);
  if (r >= 1.0f) {
    *s = cs[j + 1], *t = ct[j + 1];
    return;
  }
  *s = cs[j] + r * (cs[j + 1] - cs[j]);
  *t = ct[j] + r * (ct[j + 1] - ct[j]);
}

// Casts with at least minLevels levels whose cell lies in latitudes lo..hi.
inline std::vector<int> castsBetween(const NeutralDensityTables& nd, int minLevels, float lo, float hi) {
  std::vector<int> out;
  for (int c = 0; c < kNdCastCount; ++c) {
    const float lat = nd.latGrid[c / kNdLonCount];
    if (nd.levelCount[c] >= minLevels && lat >= lo && lat <= hi) out.push_back(c);
  }
  return out;
}

struct Style {
  uint32_t seed;
  int stations;
  int minSamples, maxSamples;
  int minLevels;
  float latLo, latHi;
  float depthFraction;  // deepest sample relative to the cast's deepest level
  bool quadratic;       // samples denser near the surface
  float sNoise, tNoise;  // perturbation amplitudes
  bool outliers;         // some samples outside the admitted ranges
};

inline void addStations(const NeutralDensityTables& nd, const Style& st, std::vector<CaseCast>& out) {
  const std::vector<int> pool = castsBetween(nd, st.minLevels, st.latLo, st.latHi);
  if (pool.empty()) return;
  for (int i = 0; i < st.stations; ++i) {
    const uint32_t id = st.seed * 1000u + static_cast<uint32_t>(i);
    const int cast = pool[static_cast<size_t>(unit(id, 1) * static_cast<float>(pool.size())) % pool.size()];
    CaseCast c;
    c.lon = nd.lonGrid[cast % kNdLonCount] + 0.25f + 3.5f * unit(id, 2);
    c.lat = nd.latGrid[cast / kNdLonCount] + 0.25f + 3.5f * unit(id, 3);
    if (c.lat > 64.0f) c.lat = 64.0f;
    if (c.lat < -80.0f) c.lat = -80.0f;
    if (unit(id, 4) < 0.5f && c.lon > 180.0f) c.lon -= 360.0f;  // western longitudes
    const int n = st.minSamples +
                  static_cast<int>(unit(id, 5) * static_cast<float>(st.maxSamples - st.minSamples + 1));
    const float bottom = nd.pressureGrid[nd.levelCount[cast] - 1] * st.depthFraction;
    for (int k = 0; k < n; ++k) {
      const float f = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : unit(id, 6);
      const float p = bottom * (st.quadratic ? f * f : f);
      float s, t;
      interpolate(nd, cast, p, &s, &t);
      const uint32_t sid = id * 256u + static_cast<uint32_t>(k);
      s += st.sNoise * (2.0f * unit(sid, 7) - 1.0f);
      t += st.tNoise * (2.0f * unit(sid, 8) - 1.0f);
      c.p.push_back(p);
      c.s.push_back(s);
      c.t.push_back(t);
    }
    if (st.outliers && n > 3) {
      c.s[1] = 42.5f;   // salinity above the range
      c.t[n / 2] = -3.0f;  // temperature below it
      c.p[n - 1] = 10001.0f;
    }
    out.push_back(std::move(c));
  }
}

}  // namespace cases_detail

// The casts, in a fixed order.
inline std::vector<CaseCast> referenceCasts(const NeutralDensityTables& nd) {
  using cases_detail::Style;
  const Style styles[] = {
      // As the labelling benchmark: evenly spaced, slightly perturbed.
      {1, 40, 30, 50, 25, -78, 62, 0.98f, false, 0.01f, 0.05f, false},
      // As the derived-variable benchmark: denser near the surface, unperturbed.
      {2, 40, 30, 50, 20, -75, 59, 0.95f, true, 0.0f, 0.0f, false},
      // Strongly perturbed water below and above the casts' range: extrapolation,
      // several crossings, bisection fallbacks.
      {3, 40, 30, 50, 10, -78, 62, 1.15f, false, 0.2f, 1.5f, true},
      // Southern Ocean and subpolar casts: specific-volume error bars.
      {4, 30, 30, 50, 10, -80, -56, 1.0f, true, 0.03f, 0.3f, false},
      {5, 20, 30, 50, 10, 44, 64, 1.0f, false, 0.03f, 0.3f, false},
      // Short casts.
      {6, 60, 1, 5, 5, -80, 64, 1.0f, false, 0.05f, 0.5f, false},
  };
  std::vector<CaseCast> out;
  for (const Style& st : styles) cases_detail::addStations(nd, st, out);
  return out;
}

}  // namespace bromlet::test
