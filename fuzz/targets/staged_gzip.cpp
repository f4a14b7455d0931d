// Gzip files as a staged import looks at them before gzip may unpack them:
// the header with its optional fields.
// Seeds: files made by gzip, with and without the original name.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/archive_check.h"
#include "qelmp/io/import/staging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const std::string archive = fuzz::writeScratchFile("in.gz", {reinterpret_cast<const char*>(data), size});
  checkStagedArchive(archive, archive, platform::ArchiveFormat::Gzip, "Unzipping");
  return 0;
}
