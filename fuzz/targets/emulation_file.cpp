// The netCDF emulation file (.nce, "win1.00" little-endian or "sol1.00"
// big-endian) checked against the description of a small netCDF file of two
// dimensions and six variables; an accepted file's choices are then used as
// opening uses them: station count, station dimensions and every station's
// slab of every variable.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/support/ctd_description.h"
#include "qelmp/collection/emulation_file.h"
#include "qelmp/collection/netcdf_emulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  NetCdfEmulation e = fuzz::ctdDescription();
  if (!decodeEmulationFile(data, size, fuzz::kCtdPath, e)) return 0;
  int templateVar = -1;
  const int64_t stations = countEmulatedStations(e, &templateVar);
  makeStationDimensions(e, templateVar, stations);
  std::vector<size_t> start(kMaxEmulatedVarDims), count(kMaxEmulatedVarDims);
  std::vector<ptrdiff_t> stride(kMaxEmulatedVarDims);
  for (int64_t n = 1; n <= std::min<int64_t>(stations, 64); ++n) {
    setStationIndices(e, static_cast<int>(n));
    for (int v = 0; v < e.nvars(); ++v)
      if (e.variables[v].used && hasKnownDimensions(e, v))
        getEmulatedSampleRefs(e, v, start.data(), count.data(), stride.data());
  }
  return 0;
}
