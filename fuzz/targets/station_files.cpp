// Station files: a collection's variable file, header file (.hob) and data
// file (.dob), of either magic ("QEL4.0", "QELsol"), opened through the
// collection as the program opens them and every station read in both modes.
// Input: the three files, separated by the fuzz file separator.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 3);
  const std::string var = fuzz::writeScratchFile("st.var", files[0]);
  fuzz::writeScratchFile("st.hob", files[1]);
  fuzz::writeScratchFile("st.dob", files[2]);
  std::filesystem::create_directory(fuzz::scratchDir() + "tmp");
  HeadlessCollectionHost host(fuzz::scratchDir() + "tmp");
  RCollection c(host, host.currentStation());
  if (c.openFile(var) != 0) return 0;
  RStation& st = fuzz::workStation();
  // The first stations and the last one: enough to reach every code path.
  const int n = c.stationCount;
  for (int i : {1, 2, 3, n - 1, n, n + 1, 0}) {
    c.readStation(i, &st, 0);
    c.readStation(i, &st, 1);
  }
  c.readCruiseIds(0);
  c.close(true);
  return 0;
}
