// Configuration files (.cfg) of every version and byte order, read into the
// view model, the graphics objects and a collection of six variables with
// its station lists open.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "tests/support/variable_set_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  resetViewModel();
  resetGObjectTable();
  HeadlessCollectionHost host(fuzz::scratchDir());
  RCollection c(host, host.currentStation());
  c.paths.name = "Atlantic";
  writableVariables(c).storedVarCount = writableVariables(c).varCount = 6;
  writableVariables(c).isoVarCount = 6;
  if (!c.openStationLists()) return 0;
  ViewFlags flags;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  PickedStations& picked = host.currentStation().picked();
  if (loadConfigurationBytes(bytes, fuzz::scratchDir() + "f.cfg", qel::viewModel(), c, picked, flags,
                             {fuzz::scratchDir(), "", ""}) == 0)
    saveConfiguration(fuzz::scratchDir() + "again", qel::viewModel(), c, picked, flags, 0);
  c.closeStationLists();
  return 0;
}
