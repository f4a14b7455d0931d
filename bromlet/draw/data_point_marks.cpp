// The positions of a gridding set's points: the library's entry point over
// the raster device.
#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/data_point_marks.h"
#include "bromlet/field_drawing.h"

namespace bromlet {

void OAMarkDataPos(RasterSurface* hdc, PostScriptFile* ps, const OASet* set, float size, int colour, int which) {
  static constexpr drawing::DataMarkPostScript kText{
      .dotFactor = 1.0f, .lineWidth = "very_thin_line", .reset = "0 setgray /fill? false def"};
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::OAMarkDataPos(*dev, set, size, colour, which, kText);
}

}  // namespace bromlet
