/*
 * Does the arithmetic between canvas centimetres, page points and the sheet. fitToPage picks a
 * scale and origin, onPage applies them to a rectangle, and sheetBoundingBox turns the result into
 * whole points. An origin is in canvas centimetres and is added before scaling, so fitToPage and
 * onPage must keep to the same convention.
 */
#include "qelmp/views/postscript/document_page.h"

#include <algorithm>
#include <cmath>

#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/postscript/window_blocks.h"

namespace qel {

// A default PageRect is the point 0,0 and not an empty set: uniting with one pulls the origin into
// the result.
PageRect PageRect::united(const PageRect& other) const {
  return {std::min(left, other.left), std::min(bottom, other.bottom), std::max(right, other.right),
          std::max(top, other.top)};
}

PageRect onPage(const PageRect& canvasCm, const PagePlacement& page) {
  const float f = page.scale * kPointsPerCm;
  return {(canvasCm.left + page.xOrigin) * f, (canvasCm.bottom + page.yOrigin) * f,
          (canvasCm.right + page.xOrigin) * f, (canvasCm.top + page.yOrigin) * f};
}

PagePlacement fitToPage(const PageRect& drawn, float stampWidth, float stampHeight, int landscape) {
  const PageArea area = printablePageArea(landscape);
  const float pw = static_cast<float>(area.right - area.left), ph = static_cast<float>(area.top - area.bottom);
  // Points per canvas cm: the drawing as large as the area takes it beside the stamp.
  const float roomAbove = std::max(ph - stampHeight, 1.0f);
  // The smaller ratio wins so that both sides fit; the lower limits avoid dividing by zero for a
  // drawing without width or height. Example: a 500 x 700 point area, a 10 x 10 cm drawing and a
  // 100 x 20 stamp give min(50, 680 / 10) = 50 points per cm.
  const float k = std::min(pw / std::max(drawn.width(), 1e-3f), roomAbove / std::max(drawn.height(), 1e-3f));
  const float width = std::max(drawn.width() * k, stampWidth), height = drawn.height() * k + stampHeight;
  const float left = static_cast<float>(area.left) + (pw - width) / 2.0f;
  // Adding stampHeight leaves the stamp its strip below the drawing. In the example the pair is
  // 520 high, so the drawing starts 110 points above the area's bottom, with 90 free below the
  // stamp and 90 above the drawing.
  const float bottom = static_cast<float>(area.bottom) + (ph - height) / 2.0f + stampHeight;
  PagePlacement page;
  page.scale = k / kPointsPerCm;
  // Solves onPage for the origin: (drawn.left + xOrigin) * k must equal left.
  page.xOrigin = left / k - drawn.left;
  page.yOrigin = bottom / k - drawn.bottom;
  return page;
}

std::array<int, 4> sheetBoundingBox(const PageRect& points, int landscape) {
  // A landscape drawing's y runs right to left across the sheet.
  const PageRect sheet = landscape ? PageRect{kLandscapeTurn - points.top, points.left, kLandscapeTurn - points.bottom,
                                              points.right}
                                   : points;
  // Rounds outward so the box cannot cut the drawing: 10.2 to 19.7 becomes 10 to 20.
  return {static_cast<int>(std::floor(sheet.left)), static_cast<int>(std::floor(sheet.bottom)),
          static_cast<int>(std::ceil(sheet.right)), static_cast<int>(std::ceil(sheet.top))};
}

}  // namespace qel
