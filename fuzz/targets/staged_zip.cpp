// Zip archives as a staged import looks into them before unzip may unpack
// them: every member of the central directory with its name, flags and
// file mode, behind other bytes too.
// Seeds: archives made by zip: plain members in a folder, a symbolic link,
// an encrypted member, a zip64 archive.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/archive_check.h"
#include "qelmp/io/import/staging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const std::string archive = fuzz::writeScratchFile("in.zip", {reinterpret_cast<const char*>(data), size});
  checkStagedArchive(archive, archive, platform::ArchiveFormat::Zip, "Unzipping");
  return 0;
}
