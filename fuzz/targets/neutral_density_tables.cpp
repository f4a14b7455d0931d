// Neutral-density tables (llp.fdt and stga.fdt): the installed tables with
// changes the input describes, loaded from memory as NDopen loads the files'
// bytes, and used to label a cast.
// Input: one byte of options (bit 0 cuts llp.fdt short, bit 1 stga.fdt, bit 2
// makes llp.fdt a byte longer), the cast's longitude and latitude (float32),
// then changes of 8 bytes each: a byte offset into llp.fdt followed by
// stga.fdt (uint32, taken modulo their size) and the 4 bytes put there.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "bromlet/neutral_density.h"
#include "bromlet/neutral_density_bytes.h"
#include "fuzz/support/fuzz_support.h"

namespace {

std::string readInstalled(const char* name) {
  std::ifstream in(std::string(QEL_SOURCE_DIR "/data/include/gamma_n/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  // The installed tables with room for one more byte; each input's changes
  // are made in place and undone afterwards, so that no input copies them.
  static const std::string llpInstalled = readInstalled("llp.fdt");
  static const std::string stgaInstalled = readInstalled("stga.fdt");
  static std::string llp = llpInstalled + '\0';
  static std::string stga = stgaInstalled;
  if (llpInstalled.empty() || stgaInstalled.empty()) __builtin_trap();
  fuzz::InputCursor in(data, size);
  const uint8_t options = in.u8();
  const float lon = in.f32();
  const float lat = in.f32();
  const std::string_view changes = in.rest();
  auto change = [&](bool apply) {
    for (size_t at = 0; at + 8 <= changes.size(); at += 8) {
      fuzz::InputCursor c(reinterpret_cast<const uint8_t*>(changes.data() + at), 8);
      const size_t offset = c.u32() % (llpInstalled.size() + stgaInstalled.size());
      const bool inLlp = offset < llpInstalled.size();
      std::string& file = inLlp ? llp : stga;
      const std::string& installed = inLlp ? llpInstalled : stgaInstalled;
      const size_t local = inLlp ? offset : offset - llpInstalled.size();
      for (size_t i = 0; i < 4 && local + i < installed.size(); ++i)
        file[local + i] = apply ? changes[at + 4 + i] : installed[local + i];
    }
  };
  change(true);
  size_t llpSize = llpInstalled.size(), stgaSize = stgaInstalled.size();
  if (options & 1) llpSize /= 2;
  if (options & 2) stgaSize -= 4;
  if (options & 4) ++llpSize;  // one byte too many: the extra '\0'

  // One record for the run, marked unloaded for each input: it keeps its
  // cast buffer, which every load fills whole.
  static bromlet::NeutralDensityTables nd;
  nd.loaded = 0;
  if (bromlet::nd_detail::loadTables(&nd, reinterpret_cast<const unsigned char*>(llp.data()), llpSize,
                                     reinterpret_cast<const unsigned char*>(stga.data()), stgaSize) == 0) {
    const float s[] = {34.5f, 34.7f, 34.72f, 34.69f}, t[] = {12.0f, 4.0f, 2.0f, 1.2f};
    const float p[] = {10.0f, 1000.0f, 2500.0f, 4000.0f};
    float g[4], lo[4], hi[4];
    bromlet::NDgamma_n(s, t, p, 4, lon, lat, g, lo, hi, -1.0e10f, &nd);
    bromlet::NDgamma_n(s, t, p, 4, 187.3f, -30.0f, g, lo, hi, -1.0e10f, &nd);
  }
  change(false);
  return 0;
}
