// The identification file (.idv, rewritten through ".id"): lines of
// key=value naming the variable of a role. Keys are looked up and set as the
// identification of derived variables does.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  HeadlessCollectionHost host(fuzz::scratchDir());
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(fuzz::scratchDir() + "coll");
  c.writable = 1;
  const std::string path = fuzz::writeScratchFile("coll.idv", std::string_view(reinterpret_cast<const char*>(data), size));
  for (const char* key : {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]", "", "="})
    readIdFileKey(path, key);
  writeIdFileKey(c.paths, path, "Salinity [psu]", 3);
  writeIdFileKey(c.paths, path, "New role", 7);
  if (readIdFileKey(path, "New role") != 7) __builtin_trap();
  return 0;
}
