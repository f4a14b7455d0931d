#include "qelmp/collection/netcdf_station_blocks.h"

#include <algorithm>

#include "bromlet/constants.h"

namespace qel {

namespace {
// A block is read when, at the pass's step from station to station, it
// would serve at least this many stations.
constexpr int64_t kStationsPerBlock = 16;
}  // namespace

void NetCdfStationBlocks::moveTo(const NetCdfEmulation& e, int n, int samples, int variables) {
  if (blocks_.size() != e.variables.size()) {
    blocks_.clear();
    blocks_.resize(e.variables.size());
    used_.assign(e.variables.size(), 0);
    refused_.assign(e.variables.size(), 0);
  }
  // The blocks of variables the station before did not read give their
  // memory back.
  for (size_t v = 0; v < blocks_.size(); ++v) {
    if (!used_[v]) blocks_[v].clear();
    used_[v] = 0;
  }
  step_ = n > station_ && station_ > 0 ? n - station_ : n == station_ ? step_ : 0;
  if (step_ == 0) budget_ = 0;
  budgetSet_ = false;
  station_ = n;
  samples_ = samples;
  budgetLimit_ = std::max<int64_t>(samples, kStationBlockValues / std::max(variables, 1));
  digits_.resize(e.stationDims.size());
  int64_t rest = std::max(n, 1) - 1;
  for (size_t k = 0; k < digits_.size(); ++k) {
    const int64_t divisor = std::max<int64_t>(e.stationDivisors[k], 1);
    digits_[k] = rest / divisor;
    rest %= divisor;
  }
}

int NetCdfStationBlocks::read(const NetCdfEmulation& e, int v, double* out) {
  if (v < 0 || static_cast<size_t>(v) >= blocks_.size() || refused_[v] || samples_ < 1 || !slabReadsFile(e, v))
    return -1;
  used_[v] = 1;
  NetCdfSlabBlock& block = blocks_[v];
  if (!block.holds(digits_.data()) && !loadBlock(e, v)) return -1;
  const double* values = block.values() + block.offset(digits_.data());
  const std::vector<int64_t>& offsets = block.sampleOffsets();
  int present = 0;
  // A slab of other samples than the station's stands for all of them with
  // its first value, as a read of the station alone gives it.
  if (offsets.size() == static_cast<size_t>(samples_)) {
    for (int i = 0; i < samples_; ++i) out[i] = values[offsets[static_cast<size_t>(i)]];
  } else {
    std::fill(out, out + samples_, values[0]);
  }
  for (int i = 0; i < samples_; ++i) present += out[i] != static_cast<double>(bromlet::xmiss);
  return present;
}

bool NetCdfStationBlocks::loadBlock(const NetCdfEmulation& e, int v) {
  if (step_ == 0 || step_ * samples_ * kStationsPerBlock > budgetLimit_) return false;
  // Once per station for all its variables: large enough for its share of
  // stations at this step, and twice the block before while the pass goes on.
  if (!budgetSet_) {
    budget_ = std::clamp(std::max(step_ * samples_ * kStationsPerBlock, 2 * budget_), int64_t{samples_}, budgetLimit_);
    budgetSet_ = true;
  }
  const NetCdfSlabBlock::Result result = blocks_[v].load(e, v, true, digits_.data(), budget_);
  if (result == NetCdfSlabBlock::Result::Refused) refused_[v] = 1;
  return result == NetCdfSlabBlock::Result::Read;
}

}  // namespace qel
