// Station files of the NODC formats, read as the domain imports read them
// into an empty collection of the World Ocean Database variables: the input
// as NODC SD2, as WOA94 and as World Ocean Database records, every station
// read stored.
// Seeds: small files written from the documented record layouts (sd2_two_
// stations.sd2, woa94_observed_standard.ol, wod98_cast.wod, wod01_cast.wod).
#include <cstdio>
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const fuzz::ImportCase importCase(setWodDefaultVariables);
  RCollection* c = importCase.collection();
  if (!c) return 0;
  const std::string input =
      fuzz::writeScratchFile("in.dat", std::string_view(reinterpret_cast<const char*>(data), size));
  CollectionImport run(*c);
  RStation& work = fuzz::workStation();

  struct Format {
    int menuId;
    void (*setSources)(VariableDef*, int*);
    int (*read)(std::FILE*, CollectionImport&, RStation&);
  };
  const Format formats[] = {{kImportSd2File, setHydrographicVariables, readSd2Station},
                            {kImportWoa94File, setHydrographicVariables, readWoa94Station},
                            {kImportWodFile, setWodDefaultVariables, readWodStation}};
  for (const Format& f : formats) {
    f.setSources(run.state.sourceVariables.data(), &run.state.sourceVariableCount);
    run.assocWhpVariables();
    if (run.beginImport(&input, &input, 0, f.menuId) == 0) break;
    if (std::FILE* in = std::fopen(input.c_str(), "rb")) {
      while (f.read(in, run, work) > 0)
        if (run.storeImportedStation(work, 10, 50000) != 0) break;
      std::fclose(in);
    }
    run.finishImport(0);
  }
  return 0;
}
