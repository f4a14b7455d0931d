#pragma once
// One variable of an emulated netCDF file read for a block of stations at
// once: a hyperslab around one station, as large as a budget of values
// allows, in place of a request per station. The least significant station
// dimensions are taken whole first, then a stretch of the next one, so that
// stations read in order find each block in memory until they leave it,
// and the block's memory stays bounded however large the file is.
//
// Stations are named by their digits: the subset index along each station
// dimension of the emulation, most significant first (setStationIndices).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qelmp/collection/netcdf_emulation.h"

namespace qel {

class NetCdfSlabBlock {
 public:
  // Reads the block of variable v that holds the station of digits, of at
  // most budget values (at least the station's own): with profiles, each
  // station's whole slab (its profile dimensions' subsets), else its first
  // value only. The values are those readNetCdfSlab gives (missing values
  // -1.0e10, the others scaled). Otherwise the block is left empty: the
  // station lies outside the variable's subsets, or the file refused the
  // read.
  enum class Result { Read, Outside, Refused };
  Result load(const NetCdfEmulation& e, int v, bool profiles, const int64_t* digits, int64_t budget);
  // Empties the block and gives its memory back.
  void clear();
  bool empty() const { return count_ == 0; }

  // Whether the block holds the station of digits.
  bool holds(const int64_t* digits) const {
    if (count_ == 0) return false;
    for (const Axis& a : axes_)
      if (static_cast<uint64_t>(digits[a.dim] - a.low) >= static_cast<uint64_t>(a.count)) return false;
    return true;
  }
  // Index in values() of the first value of that station's slab.
  int64_t offset(const int64_t* digits) const {
    int64_t at = 0;
    for (const Axis& a : axes_) at += (digits[a.dim] - a.low) * a.place;
    return at;
  }
  // The block's stretch along station dimension dim: the subset indices
  // low .. low + count - 1, place values apart; count 0 when the block does
  // not run along dim (a station that moves along it alone keeps its place).
  struct Stretch {
    int64_t low = 0, count = 0, place = 0;
  };
  Stretch along(size_t dim) const {
    for (const Axis& a : axes_)
      if (a.dim == dim) return {a.low, a.count, a.place};
    return {};
  }
  // Where a station's values lie after its first one, in the order of its
  // slab (one entry, 0, without profiles).
  const std::vector<int64_t>& sampleOffsets() const { return sampleOffsets_; }
  const double* values() const { return values_.get(); }
  size_t size() const { return count_; }

 private:
  // A station dimension the variable runs along: its subset indices
  // low .. low + count - 1 are in the block, place values apart.
  struct Axis {
    size_t dim;  // position among the emulation's station dimensions
    int64_t low, count, place;
  };
  // Empty, its memory kept for the next block.
  void empty(bool keepMemory);

  std::vector<Axis> axes_;
  std::vector<int64_t> sampleOffsets_;
  // Not cleared beforehand: the read fills every value, and a block is read
  // again and again as a pass goes on.
  std::unique_ptr<double[]> values_;
  size_t count_ = 0, capacity_ = 0;
};

}  // namespace qel
