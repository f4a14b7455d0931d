/*
 * Turns one station's position into a hyperslab that covers its neighbours too, reads it in one
 * request and keeps what is needed to find each station in the result. A load works out start,
 * count and stride per dimension, widens the station dimensions within the budget, and derives
 * place values and sample offsets before it reads. The number of values is set last, so the block
 * counts as empty until a read has succeeded.
 */
#include "qelmp/collection/netcdf_slab_block.h"

#include <algorithm>
#include <climits>

namespace qel {

// holds() refuses every station once the count is zero, so the buffer can stay for the next load.
void NetCdfSlabBlock::empty(bool keepMemory) {
  axes_.clear();
  sampleOffsets_.clear();
  count_ = 0;
  if (keepMemory) return;
  values_.reset();
  capacity_ = 0;
}

void NetCdfSlabBlock::clear() { empty(false); }

NetCdfSlabBlock::Result NetCdfSlabBlock::load(const NetCdfEmulation& e, int v, bool profiles, const int64_t* digits,
                                              int64_t budget) {
  empty(true);
  if (!hasKnownDimensions(e, v)) return Result::Outside;
  const std::vector<int32_t>& dims = e.variables[v].dimIds;
  const size_t n = dims.size();
  // Every dimension starts as one index at its subset start, where the
  // station's slab begins; profiles run through their subsets.
  std::vector<size_t> start(std::max<size_t>(n, 1), 0), count(start.size(), 1);
  std::vector<ptrdiff_t> stride(start.size(), 1);
  std::vector<int> stationDim(n, -1);
  int64_t values = 1;
  for (size_t j = 0; j < n; ++j) {
    const EmulatedDimension& d = e.dimensions[dims[j]];
    start[j] = static_cast<size_t>(std::max(d.start, 0));
    stride[j] = std::max(d.increment, 1);
    const auto station = std::find(e.stationDims.begin(), e.stationDims.end(), dims[j]);
    if (!d.isProfileDim && station != e.stationDims.end()) {
      stationDim[j] = static_cast<int>(station - e.stationDims.begin());
    } else if (profiles && d.isProfileDim) {
      count[j] = static_cast<size_t>(std::max(d.count, 0));
      values *= static_cast<int64_t>(count[j]);
    }
  }
  if (values < 1) return Result::Outside;
  // At least the station's own slab, however small the budget, and at most what the int passed to
  // readNetCdfValues can carry.
  budget = std::clamp<int64_t>(budget, values, INT_MAX);

  // The station dimensions, least significant first: whole while the
  // budget allows, then a stretch of the next around the station, then
  // the station's own index.
  std::vector<size_t> order;
  for (size_t j = 0; j < n; ++j)
    if (stationDim[j] >= 0) order.push_back(j);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return stationDim[a] > stationDim[b]; });
  std::vector<size_t> axisDim;
  bool whole = true;
  for (size_t j : order) {
    const auto k = static_cast<size_t>(stationDim[j]);
    const int64_t size = e.dimensions[dims[j]].count, digit = digits[k];
    if (digit < 0 || digit >= size) {
      // Axes of earlier rounds may already be in place.
      empty(true);
      return Result::Outside;
    }
    int64_t low = digit, take = 1;
    if (whole && values * size <= budget) {
      low = 0;
      take = size;
    } else if (whole) {
      // With 10 values per station, a budget of 1000 and station dimensions of 50 and 20, the 20
      // are taken whole (200 values); the 50 get a stretch of 1000 / 200 = 5, and digit 12 falls
      // in 10 to 14. Starting at multiples of the stretch lets blocks of one budget adjoin without
      // overlap.
      const int64_t stretch = std::max<int64_t>(1, budget / values);
      low = digit / stretch * stretch;
      take = std::min(stretch, size - low);
      whole = false;
    }
    start[j] += static_cast<size_t>(low * stride[j]);
    count[j] = static_cast<size_t>(take);
    values *= take;
    axes_.push_back({k, low, take, 0});
    axisDim.push_back(j);
  }

  // Place values: the last dimension fastest, as netCDF returns a slab.
  std::vector<int64_t> place(n, 1);
  // Counts of 5, 20 and 10 give places of 200, 10 and 1.
  for (size_t j = n; j-- > 1;) place[j - 1] = place[j] * static_cast<int64_t>(count[j]);
  for (size_t a = 0; a < axes_.size(); ++a) axes_[a].place = place[axisDim[a]];
  sampleOffsets_.assign(1, 0);
  // Profile dimensions of 2 and 3 values around a station dimension of 4 have places 12 and 1, so
  // the offsets become 0, 1, 2, 12, 13, 14.
  for (size_t j = 0; j < n; ++j) {
    if (!profiles || stationDim[j] >= 0 || !e.dimensions[dims[j]].isProfileDim) continue;
    std::vector<int64_t> next;
    next.reserve(sampleOffsets_.size() * count[j]);
    for (int64_t at : sampleOffsets_)
      for (size_t i = 0; i < count[j]; ++i) next.push_back(at + static_cast<int64_t>(i) * place[j]);
    sampleOffsets_ = std::move(next);
  }

  if (static_cast<size_t>(values) > capacity_) {
    // Freed first, so that the old and the new buffer are not held together.
    values_.reset();
    values_ = std::make_unique_for_overwrite<double[]>(static_cast<size_t>(values));
    capacity_ = static_cast<size_t>(values);
  }
  if (readNetCdfValues(e, v, start.data(), count.data(), stride.data(), static_cast<int>(values), values_.get()) < 0) {
    clear();
    return Result::Refused;
  }
  count_ = static_cast<size_t>(values);
  return Result::Read;
}

}  // namespace qel
