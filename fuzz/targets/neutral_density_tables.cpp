// Neutral-density tables (llp.fdt and stga.fdt): the installed tables with
// changes the input describes, loaded and used to label a cast.
// Input: one byte of options (bit 0 cuts llp.fdt short, bit 1 stga.fdt, bit 2
// makes llp.fdt a byte longer), the cast's longitude and latitude (float32),
// then changes of 8 bytes each: a byte offset into llp.fdt followed by
// stga.fdt (uint32, taken modulo their size) and the 4 bytes put there.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "bromlet/neutral_density.h"
#include "fuzz/support/fuzz_support.h"

namespace {

std::string readInstalled(const char* name) {
  std::ifstream in(std::string(QEL_SOURCE_DIR "/data/include/gamma_n/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  static const std::string llpInstalled = readInstalled("llp.fdt");
  static const std::string stgaInstalled = readInstalled("stga.fdt");
  if (llpInstalled.empty() || stgaInstalled.empty()) __builtin_trap();
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  const uint8_t options = in.u8();
  const float lon = in.f32();
  const float lat = in.f32();
  std::string llp = llpInstalled, stga = stgaInstalled;
  const std::string_view changes = in.rest();
  for (size_t at = 0; at + 8 <= changes.size(); at += 8) {
    fuzz::InputCursor change(reinterpret_cast<const uint8_t*>(changes.data() + at), 8);
    const size_t offset = change.u32() % (llp.size() + stga.size());
    std::string& file = offset < llp.size() ? llp : stga;
    const size_t local = offset < llp.size() ? offset : offset - llp.size();
    for (size_t i = 0; i < 4 && local + i < file.size(); ++i) file[local + i] = changes[at + 4 + i];
  }
  if (options & 1) llp.resize(llp.size() / 2);
  if (options & 2) stga.resize(stga.size() - 4);
  if (options & 4) llp.push_back('\0');
  fuzz::writeScratchFile("llp.fdt", llp);
  fuzz::writeScratchFile("stga.fdt", stga);

  bromlet::NeutralDensityTables nd;
  bromlet::NDinitialize(&nd);
  if (bromlet::NDopen(&nd, fuzz::scratchDir().c_str()) == 0) {
    const float s[] = {34.5f, 34.7f, 34.72f, 34.69f}, t[] = {12.0f, 4.0f, 2.0f, 1.2f};
    const float p[] = {10.0f, 1000.0f, 2500.0f, 4000.0f};
    float g[4], lo[4], hi[4];
    bromlet::NDgamma_n(s, t, p, 4, lon, lat, g, lo, hi, -1.0e10f, &nd);
    bromlet::NDgamma_n(s, t, p, 4, 187.3f, -30.0f, g, lo, hi, -1.0e10f, &nd);
  }
  bromlet::NDclose(&nd);
  return 0;
}
