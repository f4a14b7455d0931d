#pragma once
// Where a PostScript document of the canvas puts what it draws: the part of
// the canvas that holds ink (cm, y up) scaled and placed on the page of the
// orientation with room for the collection stamp right below it, and the
// bounding box on the sheet round the drawing and the stamp.
#include <array>

#include "qelmp/views/postscript/postscript_settings.h"

namespace qel {

// A rectangle with y up: canvas centimetres or page points.
struct PageRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  PageRect united(const PageRect& other) const;
  PageRect grown(float by) const { return {left - by, bottom - by, right + by, top + by}; }
};

// Canvas centimetres on the page of a placement, in points of the drawing's
// frame (a landscape sheet turns that frame a quarter).
PageRect onPage(const PageRect& canvasCm, const PagePlacement& page);

// The placement that makes drawn (canvas cm) fill the printable area of the
// orientation along one side, with a stamp of stampWidth x stampHeight
// points (its gap included) below its left edge, the two centred together.
PagePlacement fitToPage(const PageRect& drawn, float stampWidth, float stampHeight, int landscape);

// The whole points (left, bottom, right, top) on the sheet that enclose a
// rectangle of the drawing's frame, turned a quarter in landscape.
std::array<int, 4> sheetBoundingBox(const PageRect& points, int landscape);

}  // namespace qel
