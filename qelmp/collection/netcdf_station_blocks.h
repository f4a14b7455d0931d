#pragma once
// Whole stations of an emulated netCDF file read in blocks: while stations
// are read moving forward (a plot, an export, a scatter pass), each
// variable's profiles are read for many stations in one hyperslab and the
// stations after it come from memory; a request per station and variable
// costs far more than the values it brings. The blocks grow as the pass
// goes on, so that a pass over a few scattered stations reads little more
// than their own values, and their memory is bounded. A station behind the
// one read before, or far ahead of it, is read on its own.
#include <cstdint>
#include <vector>

#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/netcdf_slab_block.h"

namespace qel {

// Values the blocks of all variables hold at most (32 MB of doubles).
inline constexpr int64_t kStationBlockValues = int64_t{1} << 22;

class NetCdfStationBlocks {
 public:
  // Goes to station n (1-based) of e, whose stations have samples values
  // of each of at most variables variables.
  void moveTo(const NetCdfEmulation& e, int n, int samples, int variables);
  // The station's samples values of variable v as readNetCdfSlab gives
  // them, and how many are not missing; -1 when the variable is read
  // station by station.
  int read(const NetCdfEmulation& e, int v, double* out);

 private:
  bool loadBlock(const NetCdfEmulation& e, int v);

  std::vector<NetCdfSlabBlock> blocks_;  // by variable record
  std::vector<char> used_;               // read at the current station
  std::vector<char> refused_;            // a block could not be read: station by station from then on
  std::vector<int64_t> digits_;          // the station's, per station dimension
  int station_ = 0;
  int samples_ = 0;
  int64_t step_ = 0;         // stations since the one read before; 0 when not moving forward
  int64_t budget_ = 0;       // values of one block in this pass so far, 0 none yet
  int64_t budgetLimit_ = 0;  // of one variable's block
  bool budgetSet_ = false;   // for the current station
};

}  // namespace qel
