// WOCE subsurface-float text files, read as the float import reads them into
// an empty collection of the float variables: every line a stored station,
// with time subsampling on odd sizes.
// Seeds: lines written for this target in the fixed columns of the format.
#include <filesystem>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string input =
      fuzz::writeScratchFile("in.dat", std::string_view(reinterpret_cast<const char*>(data), size));
  std::filesystem::create_directory(fuzz::scratchDir() + "tmp");
  HeadlessCollectionHost host(fuzz::scratchDir() + "tmp");
  RCollection c(host);
  c.setBasePath(fuzz::scratchDir() + "coll");
  c.type = "HYD";
  int count = 0;
  setDrifterVariables(c.vars.data(), &count);
  c.storedVarCount = c.varCount = 7;
  c.writable = 1;
  if (c.writeVarFile(c.basePath) != 0 || c.openStationFiles("", 1) != 0) return 0;
  CollectionImport run(c);
  RStation& work = fuzz::workStation();
  run.useWoceSources(setDrifterVariables, 0, 7);
  run.assocWhpVariables();
  run.state.subsample = size % 2;
  run.state.subsampleOffset = 0.5f;
  run.beginImport(nullptr, &input, 0, kImportWoceSubsurfaceFloatFile);
  readFloatTextStation(input, run, work);
  run.finishImport(0);
  c.close(true);
  return 0;
}
