// WHP bottle exchange files, read as the bottle import reads them into an
// empty collection of the WHP bottle variables: header and every station,
// stored (see fuzz/support/whp_case.h).
// Seeds: pelagia_hy1.csv is 64PE20050907_hy1.csv of cchdo/libcchdo
// (tests/samples/bottle_exchange, MIT-style licence of Scripps/UCSD);
// i08s_cast_head_ct1.csv, a CTD cast file the bottle reader refuses, is the
// head of 00101_ct1.csv of i08s_33RR20070204_ct1.zip of the same repository
// and licence. wide_hy1.csv and wide_ct1.csv (fuzz/make_seeds.sh) name more
// parameters than an import has source variables for.
#include <cstdint>
#include <string>

#include "fuzz/support/whp_case.h"
#include "platform/textfile.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/whp_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importWhpInput(data, size, [](CollectionImport& run, const std::string& input, RStation& work) {
    if (run.beginImport(&input, &input, 0, kImportWhpBottleFile) == 0) return;
    {
      platform::LineReader in(input);
      WhpMetaColumns meta{};
      std::string section;
      if (readWhpBottleHeader(in, run, meta) > 0) {
        run.assocWhpVariables();
        while (readWhpBottleStation(in, meta, 3, run, work, section) > 0)
          if (run.storeImportedStation(work) != 0) break;
      }
    }
    run.finishImport(0);
  });
  return 0;
}
