#pragma once
// The Gaussian sums on processors with AVX-512, sixteen points at a time.
// The distance test and the weights are the four lanes' to the bit (the
// table entries are floats, widened to doubles exactly); the products
// with the values and weights are added to the sums fused (rounded once
// where the four lanes round twice), in another order, in eight lanes of
// doubles (lane j takes points j and j + 8 of every block). Only the
// normalised distances are worked out in float (a few roundings of 6e-8
// each) where the four lanes work them out in double, and summed in float
// along each run (the block that ends it takes the first points of the
// next) before they join their double lanes.
#include "bromlet/oa_detail.h"
#include "bromlet/oa_gaussian_sums.h"

namespace bromlet::oa_detail {

// Whether the processor has the instructions and the build can run them
// (sanitized builds cannot: see the source).
bool gaussianBlocksUsable();

// addGaussianRuns in blocks of sixteen; only where gaussianBlocksUsable().
EstimateSums addGaussianBlocks(const EstimatePoints& points, const PointRun* runs, int nRuns, const EstimateQuery& q);

}  // namespace bromlet::oa_detail
