// netCDF files opened as collections through the collection's netCDF
// opener: the input is the file. The emulation is set up as a user who
// accepts the wizard's proposal would: every dimension selected, every
// numeric variable used, the first coordinate variable (else a dummy) as the
// primary coordinate. The first stations are then read.
#include <cstdint>
#include <netcdf.h>
#include <string>
#include <string_view>
#include <vector>

#include <algorithm>
#include <filesystem>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/netcdf_file_table.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"

namespace {

class Proposal : public qel::NetCdfEmulationDialogs {
 public:
  int chooseEmulationSource(qel::RCollection&, const std::vector<std::string>&, std::string& chosenBase) override {
    chosenBase.clear();
    return 1;
  }
  bool defineEmulation(qel::RCollection&, qel::NetCdfCollection& source) override {
    using namespace qel;
    NetCdfEmulation& e = source.emulation();
    for (EmulatedDimension& d : e.dimensions) {
      d.selected = 1;
      d.isProfileDim = 0;
    }
    e.primaryCoordinate = kPrimaryDummy;
    for (int v = 0; v < e.nvars(); ++v) {
      EmulatedVariable& var = e.variables[v];
      var.used = var.ncType != kNcChar;
      if (e.primaryCoordinate == kPrimaryDummy && var.used && var.ndims() == 1 && var.dimIds[0] >= 0 &&
          var.dimIds[0] < e.ndims() && e.dimensions[var.dimIds[0]].coordVar == v)
        e.primaryCoordinate = v;
    }
    e.samplesPerStation = 1;
    if (e.primaryCoordinate >= 0) {
      EmulatedDimension& d = e.dimensions[e.variables[e.primaryCoordinate].dimIds[0]];
      d.isProfileDim = 1;
      e.samplesPerStation = d.count;
    }
    e.dummyLabel = "Dummy Variable []";
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // netCDF-C makes its table of open datasets (half a megabyte, zeroed)
  // when one opens while none is open, and frees it when the last closes:
  // every input paid for both. A dataset in memory, open for the whole run,
  // keeps the table.
  int kept = -1;
  if (nc_create("kept.nc", NC_DISKLESS | NC_CLOBBER, &kept) != NC_NOERR) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string file = fuzz::writeScratchFile("f.nc", std::string_view(reinterpret_cast<const char*>(data), size));
  std::filesystem::create_directory(fuzz::scratchDir() + "tmp");
  HeadlessCollectionHost host(fuzz::scratchDir() + "tmp");
  Proposal dialogs;
  RCollection c(host, host.currentStation());
  c.setNetCdfOpener(netCdfOpener(&dialogs));
  if (c.openFile(file) != 0) return 0;
  RStation& st = fuzz::workStation();
  const int n = std::min(c.stationCount, 16);
  for (int i = 1; i <= n; ++i) c.readStation(i, &st, 1);
  c.readStation(c.stationCount, &st, 0);
  c.close(true);
  return 0;
}
