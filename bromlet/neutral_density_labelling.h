#pragma once
// Labelling of all samples of a cast at once (the work of NDgamma_n once
// the cell is read): the same steps as for one sample on one cast, with the
// equation of state of all samples and casts computed in batches.
//
// Most of the work of the single-sample computation is the density
// difference of the sample with every level of the four casts, of which
// only the sign matters except around a crossing. The potential density of
// a cast level or of a sample referred to a pressure is a smooth function
// of the reference pressure: it is interpolated (cubic, over four nodes
// kNodeSpacing dbar apart) from values at the nodes, computed once per cast
// level or sample. Where the interpolated difference exceeds twice the
// interpolation error bound its sign is certain; every other level, and
// both levels around each sign change, get the exact difference. The labels
// are those of the level-by-level computation, to the bit.
#include "bromlet/neutral_density.h"

namespace bromlet::nd_detail {

// Reference pressures of the interpolation nodes: multiples of kNodeSpacing.
inline constexpr float kNodeSpacing = 1250.0f;
// Largest difference between a potential density anomaly (as potentialSigma
// gives it, in single precision) and its interpolation (nodeStencil), for
// any water of the admitted ranges (S 0..42, t -2.5..40, p 0..10000)
// referred to 0..7750 dbar. Found below 3.4e-5 (rounding to single
// precision, and the fourth derivative in the pressure of fresh cold
// water); a margin of three.
inline constexpr double kNodeInterpolationError = 1e-4;

// The cubic interpolation at reference pressure pr >= 0 over the nodes
// first .. first + 3, pr lying between the middle two where it can.
struct NodeStencil {
  int first;
  double w[4];
};
NodeStencil nodeStencil(float pr);

// Labels the n samples of a cast at (lon, lat) from the current cell of nd
// (NDread done), as NDgamma_n.
void labelCast(const NeutralDensityTables& nd, float lon, float lat, const float* s, const float* t,
               const float* p, int n, float* gamma, float* dgLo, float* dgHi, float missing);

}  // namespace bromlet::nd_detail
