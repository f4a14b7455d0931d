#pragma once
// Stored longitudes run from 0 to 360. A map or selection domain whose west
// edge is negative (-70 to 20, say) holds the western ones as negative; every
// place that compares or draws a stored longitude against such a domain takes
// it through this one rule.

namespace qel {

// lon in the domain from west to east: taken 360 degrees west when the domain
// starts west of Greenwich and lon lies east of its east edge.
constexpr float intoLongitudeDomain(float lon, float west, float east) {
  return west < 0.0f && lon > east ? lon - 360.0f : lon;
}

}  // namespace qel
