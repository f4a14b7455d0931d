// Palette files: the entries read into a table of 256, and the nearest
// colours searched in what was read.
#include <cstdint>
#include <string>
#include <string_view>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string path = fuzz::writeScratchFile("colours.pal", std::string_view(reinterpret_cast<const char*>(data), size));
  const int n = bromlet::readPaletteFile(path.c_str(), bromlet::Vcolor, bromlet::kColorTableSize);
  bromlet::mCGS.nPalEntries = n < 0 ? 0 : n;
  bromlet::FindClosestColor(0.5f, 0.25f, 1.0f);
  bromlet::FindClosestColorCR(0xFFFFFFu);
  return 0;
}
