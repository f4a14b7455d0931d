// The variable file (.var): name, type, station count and the stored
// variables with their print formats, read as opening a collection does and
// written back.
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::writeScratchFile("v.var", std::string_view(reinterpret_cast<const char*>(data), size));
  HeadlessCollectionHost host(fuzz::scratchDir());
  RCollection c(host, host.currentStation());
  if (c.readVarFile(fuzz::scratchDir() + "v", "Opening") != 0) return 0;
  c.writable = 1;
  c.writeVarFile(fuzz::scratchDir() + "again");
  RCollection back(host, host.currentStation());
  back.readVarFile(fuzz::scratchDir() + "again", "Opening");
  return 0;
}
