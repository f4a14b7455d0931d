// The inventory (.inv): one record per cruise label and type, read for a
// collection of the station and variable counts the first two input bytes
// give, then formatted again as the inventory listing does.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/variable_set_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  HeadlessCollectionHost host(fuzz::scratchDir());
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(fuzz::scratchDir() + "inv");
  c.stationCount = in.u8();
  writableVariables(c).storedVarCount = writableVariables(c).varCount = in.u8() % (kMaxVariables + 1);
  fuzz::writeScratchFile("inv.inv", in.rest());
  if (!c.readInventory()) return 0;
  std::string line;
  for (const CRUISEINFO& r : c.cruises) c.findCruiseInfoLine(r.label, line);
  c.writable = 1;
  c.writeInventory();
  c.readInventory();
  return 0;
}
