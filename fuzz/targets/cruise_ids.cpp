// The cruise-id file (.cid): an inventory index per station, in the byte
// order of the station files. The first input byte gives the station count
// and the magic of the station files, the rest is the file.
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  HeadlessCollectionHost host(fuzz::scratchDir());
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(fuzz::scratchDir() + "ids");
  const uint8_t first = in.u8();
  c.stationCount = first & 0x7f;
  c.fileFormat.magic = first & 0x80 ? "QELsol" : "QEL4.0";
  fuzz::writeScratchFile("ids.cid", in.rest());
  const std::vector<int32_t> ids = c.readCruiseIds(0);
  if (ids.size() != static_cast<size_t>(c.stationCount)) __builtin_trap();
  return 0;
}
