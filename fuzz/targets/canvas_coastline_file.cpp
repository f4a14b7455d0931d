// Coastline and layer files (".cdt") as the canvas's drawing layer reads
// them: every record drawn into PostScript over a map domain that reaches
// west of 0 (so each record is drawn twice), once under the oblique
// orthographic projection.
#include "bromlet/projection.h"
#include "fuzz/support/fuzz_support.h"
#include "qelmp/draw/map_drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string path =
      fuzz::writeScratchFile("coast.cdt", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string out = fuzz::scratchDir() + "/coast.ps";
  for (int type : {bromlet::kProjDefault, bromlet::kProjOblique}) {
    bromlet::proj = bromlet::MapProjection{};
    bromlet::proj.type = type;
    PostScriptStream ps(out);
    DrawWorld(nullptr, &ps, path.c_str(), -30, 30, -60, 60, -30, 30, 20, 2, -60, 60, 10, 2, 1, 1);
    ps.discard();
  }
  return 0;
}
