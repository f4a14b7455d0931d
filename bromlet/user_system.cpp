// User coordinate systems and the sizes derived from the page; in an object
// file of their own, so that a program with a drawing layer of its own can
// give them its own definitions.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"

namespace bromlet {

namespace {

// One axis of SetupUsrSys; pixel positions come from the caller's rule.
void setupAxis(AxisSystem& a, float umin, float umax, float len, float off, int32_t pix0, int32_t pix1) {
  const float s = mCGS.sizeScale;
  a.length = s * len;
  a.umin = umin;
  a.umax = umax;
  a.offset = s * off;
  a.pix0 = pix0;
  a.pix1 = pix1;
  const float span = umax - umin;
  const float userSpan = span != 0.0f && std::isfinite(span) ? span : 1.0f;
  a.pixPerUser = static_cast<float>(static_cast<double>(pix1) - pix0 + 1) / userSpan;  // pixels may span the int range
  a.userPerPage = a.length != 0.0f ? span / a.length : 0.0f;
  a.pageMin = umin - a.userPerPage * off;
  a.pageMax = a.pageLength * a.userPerPage + a.pageMin;
}

}  // namespace

void SetupUsrSys(float xmin, float xmax, float xlen, float xoff, float ymin, float ymax, float ylen, float yoff) {
  const int32_t x0 = truncToPixel(static_cast<double>(VX.pixPerPage) * xoff);
  const int32_t x1 = truncToPixel(static_cast<double>(VX.pixPerPage) * (xlen + xoff));
  setupAxis(VX, xmin, xmax, xlen, xoff, x0, x1);
  const int32_t y0 = truncToPixel(VY.pixExtent - static_cast<double>(VY.pixPerPage) * yoff);
  const int32_t y1 = truncToPixel(y0 - static_cast<double>(VY.pixPerPage) * ylen);
  setupAxis(VY, ymin, ymax, ylen, yoff, y0, y1);
}

float DfltFontSize(float w, float h) {
  if (!(VX.pageLength > 0.0f) || !(VY.pageLength > 0.0f)) return 12.0f;
  const float p = std::pow((w / VX.pageLength + h / VY.pageLength) * 0.75f, 0.49f);
  return p * VX.pageLength * 0.48275861f;
}

int PixelLineWidth(int index, float* pageWidth) {
  static const float kPageWidths[6] = {0.05f, 0.25f, 0.55f, 1.1f, 2.2f, 4.0f};
  if (index < 0 || index > 5) {
    *pageWidth = 0.05f;
    return 1;
  }
  *pageWidth = kPageWidths[index] * 0.1f;
  const int pixels = static_cast<int>(std::trunc(*pageWidth * VX.pixPerPage));
  return std::max(std::min(index, 3), pixels);
}

}  // namespace bromlet
