// Tar archives as a staged import looks into them before tar may unpack
// them: header after header, GNU long names and pax headers included.
// Seeds: archives made by tar: files in a folder, long names in both GNU
// and POSIX forms, a symbolic link, a device.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/archive_check.h"
#include "qelmp/io/import/staging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const std::string archive = fuzz::writeScratchFile("in.tar", {reinterpret_cast<const char*>(data), size});
  checkStagedArchive(archive, archive, platform::ArchiveFormat::Tar, "Unpacking");
  return 0;
}
