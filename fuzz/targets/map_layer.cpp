// Map layer files: every record read (either byte order) and drawn over a
// map domain on a small device, as the library's map drawing does, and into
// PostScript through the canvas's cache of the records, as the program's
// map drawing does. Input: the domain (longitude min, max, latitude min,
// max as float32), a projection type byte, then the layer file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/map_layers.h"
#include "bromlet/projection.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/library_case.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_layer_file.h"
#include "qelmp/draw/postscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  float lonMin = in.f32(), lonMax = in.f32(), latMin = in.f32(), latMax = in.f32();
  const int type = in.u8() % 8;
  for (float* v : {&lonMin, &lonMax, &latMin, &latMax})
    if (!std::isfinite(*v)) *v = 0;
  // A domain a host can set (the file is what is fuzzed here).
  lonMin = std::clamp(lonMin, -360.0f, 360.0f);
  lonMax = std::clamp(lonMax, lonMin + 0.01f, lonMin + 360.0f);
  latMin = std::clamp(latMin, -90.0f, 89.99f);
  latMax = std::clamp(latMax, latMin + 0.01f, 90.0f);
  const std::string path = fuzz::writeScratchFile("layer.cdt", in.rest());

  fuzz::startLibraryCase();
  bromlet::RasterSurface device(64, 48);
  bromlet::proj = bromlet::MapProjection{};
  float xMin, xMax, width, left, yMin, yMax, height, top, centreLon = (lonMin + lonMax) / 2, centreLat = 0;
  bromlet::adjustMapLayout(&xMin, &xMax, &width, &left, &yMin, &yMax, &height, &top, &lonMin, &lonMax, &centreLon,
                           &latMin, &latMax, &centreLat, type, 3, 0.1f, 2, 0.1f);
  bromlet::VX.pixExtent = 64, bromlet::VY.pixExtent = 48;
  bromlet::VX.pageLength = 3.2f, bromlet::VY.pageLength = 2.4f;
  bromlet::VX.pixPerPage = bromlet::VY.pixPerPage = 20;
  bromlet::SetupUsrSys(xMin, xMax, width, left, yMin, yMax, height, top);
  bromlet::DrawWorld(&device, nullptr, path.c_str(), lonMin, lonMax, latMin, latMax, xMin, xMax, width, left, yMin,
                     yMax, height, top, 1, 1);
  {
    PostScriptStream ps(fuzz::scratchDir() + "/layer.ps");
    DrawWorld(nullptr, &ps, path.c_str(), lonMin, lonMax, latMin, latMax, xMin, xMax, width, left, yMin, yMax,
              height, top, 1, 1);
    ps.discard();
  }
  bromlet::proj = bromlet::MapProjection{};
  // The records the program keeps for the next draw of the file are this
  // input's: freed within it, they are not taken for a leak that libFuzzer
  // would run the input again to look for.
  forgetMapLayerRecords();
  return 0;
}
