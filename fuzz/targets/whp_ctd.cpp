// WHP CTD exchange cast files, read as the CTD import reads them into an
// empty collection of the WHP bottle variables: read, thinned by the CTD
// rule on odd sizes, stored (see fuzz/support/whp_case.h).
// Seeds: i08s_cast_head_ct1.csv is the head of 00101_ct1.csv of
// i08s_33RR20070204_ct1.zip of cchdo/libcchdo (MIT-style licence of
// Scripps/UCSD); pelagia_hy1.csv, a bottle file the CTD reader refuses, is
// 64PE20050907_hy1.csv of the same repository (tests/samples/bottle_exchange)
// and licence. wide_ct1.csv and wide_hy1.csv (fuzz/make_seeds.sh) name more
// parameters than an import has source variables for.
#include <cstdint>
#include <string>

#include "fuzz/support/whp_case.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/whp_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importWhpInput(data, size, [size](CollectionImport& run, const std::string& input, RStation& work) {
    run.state.subsample = size % 2;
    run.state.subsampleVariable = 1;
    run.state.subsampleOffset = 2.0f;
    run.state.subsampleFactor = 0.001f;
    run.beginImport(nullptr, &input, 0, kImportWhpCtdFile);
    if (readWhpCtdStation(input, 3, 4, run, work) > 0) run.storeImportedStation(work);
    run.finishImport(0);
  });
  return 0;
}
