#pragma once
// Labelling of all samples of a cast at once (the work of NDgamma_n once
// the cell is read): the same steps as for one sample on one cast, with the
// equation of state of all samples and casts computed in batches.
//
// Most of the work of the single-sample computation is the density
// difference of the sample with every level of the four casts, of which
// only the sign matters except around a crossing. The difference at level
// k is that of two potential densities referred to the mean pressure of the
// sample and the level: the level's, over the mean pressures of the cast's
// samples, and the sample's, over the mean pressures of the levels. Each is
// a smooth function of the reference pressure and is interpolated by a
// cubic through its values at four nodes: per cast level for all samples,
// per sample for all levels. Where the interpolated difference exceeds
// twice the bound of the interpolation error its sign is certain; every
// other level, and both levels around each sign change, get the exact
// difference. The labels are those of the level-by-level computation, to
// the bit.
#include "bromlet/neutral_density.h"

namespace bromlet::nd_detail {

// The cubic through the values of a function at the Chebyshev nodes of an
// interval [lo, lo + width] of reference pressures.
inline constexpr int kNodeCount = 4;
// The pressure (single precision) of node m.
float nodePressure(double lo, double width, int m);
// The weights of the node values at the fraction u (0..1) of the interval.
void nodeWeights(double u, double* w);
// Widest interval interpolated (dbar).
inline constexpr double kMaxNodeInterval = 5000.0;
// Bound of the difference between the interpolated and the computed
// potential density anomaly (potentialSigma, single precision) over an
// interval of the given width, for water of the admitted ranges (S 0..42,
// t -2.5..40, p 0..10000) and reference pressures 0..7750 dbar: below
// 1e-5 (rounding) plus 1e-19 width^4 (the fourth derivative in the
// pressure, largest for fresh cold water) wherever we looked, with a margin
// of two. Node pressures and the mean pressures of the samples are
// rounded to single precision: 4e-6 more.
double interpolationError(double width);

// Labels the n samples of a cast at (lon, lat) from the current cell of nd
// (NDread done), as NDgamma_n.
void labelCast(const NeutralDensityTables& nd, float lon, float lat, const float* s, const float* t,
               const float* p, int n, float* gamma, float* dgLo, float* dgHi, float missing);

}  // namespace bromlet::nd_detail
