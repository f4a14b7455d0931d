// WHP exchange files, read as the imports read them into an empty
// collection of the WHP bottle variables: the input as a bottle file (header
// and every station, stored), then as a CTD cast file (read, thinned by the
// CTD rule on odd sizes, stored).
// Seeds: pelagia_hy1.csv is 64PE20050907_hy1.csv of cchdo/libcchdo
// (tests/samples/bottle_exchange, MIT-style licence of Scripps/UCSD);
// i08s_cast_head_ct1.csv is the head of 00101_ct1.csv of
// i08s_33RR20070204_ct1.zip of the same repository and licence.
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "platform/textfile.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/whp_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const fuzz::ImportCase importCase(setWhpBottleVariables);
  RCollection* c = importCase.collection();
  if (!c) return 0;
  const std::string input =
      fuzz::writeScratchFile("in.csv", std::string_view(reinterpret_cast<const char*>(data), size));
  CollectionImport run(*c);
  RStation& work = fuzz::workStation();

  if (run.beginImport(&input, &input, 0, kImportWhpBottleFile) == 0) return 0;
  {
    platform::LineReader in(input);
    WhpMetaColumns meta{};
    std::string section;
    if (readWhpBottleHeader(in, run, meta) > 0) {
      run.assocWhpVariables();
      while (readWhpBottleStation(in, meta, 3, run, work, section) > 0)
        if (run.storeImportedStation(work, 10, 50000) != 0) break;
    }
  }
  run.finishImport(0);

  run.state.subsample = size % 2;
  run.state.subsampleVariable = 1;
  run.state.subsampleOffset = 2.0f;
  run.state.subsampleFactor = 0.001f;
  run.beginImport(nullptr, &input, 0, kImportWhpCtdFile);
  if (readWhpCtdStation(input, 3, 4, run, work) > 0) run.storeImportedStation(work, 1, 50000);
  run.finishImport(0);
  return 0;
}
