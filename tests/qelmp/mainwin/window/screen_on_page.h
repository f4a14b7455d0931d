#pragma once
// Where the screen's canvas pixels land on Ghostscript's rendering of a
// PostScript document of the canvas, portrait or landscape, cut to its
// bounding box; whether a viewport's frame and data stand there as the
// screen shows them; and whether a bounding box hugs what the page draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"

namespace qel::test {

struct RenderedPage {
  PagePlacement placement;  // of the document (postScriptSettings().page after writing it)
  bool landscape = false;
  BoundingBox box;
  int dpi = 72;

  // The rendering's pixel of canvas pixel p: the canvas cm placed on the
  // page, a landscape drawing turned a quarter on the 598-point sheet.
  QPoint of(QPoint p) const {
    const double f = placement.scale * 28.3464567;
    const double cmX = p.x() / VX.pixPerPage, cmY = (VY.pixExtent - p.y()) / VY.pixPerPage;
    double x = (cmX + placement.xOrigin) * f, y = (cmY + placement.yOrigin) * f;
    if (landscape) {
      const double across = 598.0 - y;
      y = x;
      x = across;
    }
    return {static_cast<int>(std::lround((x - box.left) * dpi / 72.0)),
            static_cast<int>(std::lround((box.top - y) * dpi / 72.0))};
  }
  // How many pixels of the rendering a canvas pixel spans (at least 1):
  // how far a place on the canvas, whole pixels, may lie from the page's.
  int canvasPixel() const {
    const QPoint step = of(QPoint(100, 0)) - of(QPoint(0, 0));
    return std::max(1, static_cast<int>(std::ceil(step.manhattanLength() / 100.0)));
  }
};

// The frame (the canvas's dark pixels along the viewport's edges) and the
// solid data colours of the viewport pixelBox come back on the page where
// the screen has them.
inline void expectViewportOnPage(const QImage& canvas, const QImage& page, const RenderedPage& where,
                                 const int pixelBox[4], QRgb background) {
  const QRect viewport(QPoint(pixelBox[0], pixelBox[1]), QPoint(pixelBox[2], pixelBox[3]));
  const int reach = 1 + where.canvasPixel();
  int frame = 0, framed = 0;
  for (int k = 0; k <= 20; ++k) {
    const int x = viewport.left() + viewport.width() * k / 20, y = viewport.top() + viewport.height() * k / 20;
    for (const QPoint p : {QPoint(x, viewport.top()), QPoint(x, viewport.bottom()), QPoint(viewport.left(), y),
                           QPoint(viewport.right(), y)}) {
      if (!isInk(canvas.pixel(p))) continue;
      ++frame;
      const QPoint at = where.of(p);
      framed += inkBox(page, QRect(at - QPoint(reach, reach), at + QPoint(reach, reach))).isEmpty() ? 0 : 1;
    }
  }
  EXPECT_GT(frame, 20);
  EXPECT_GE(framed, frame * 9 / 10) << framed << " of " << frame << " frame points";
  const ColourMatch data = matchSolidColours(canvas, viewport.adjusted(3, 3, -3, -3), page,
                                             [&](QPoint p) { return where.of(p); }, reach, 48, background);
  EXPECT_GT(data.sampled, 10);
  EXPECT_GE(data.found, data.sampled * 8 / 10) << data.found << " of " << data.sampled << " data pixels";
}

// The bounding box holds every mark of the document rendered on its sheet
// at dpi (a point of antialiasing beyond it at most) and reaches no more
// than slack points beyond the outermost marks.
inline void expectBoxHugsTheMarks(const BoundingBox& box, const QImage& sheet, int dpi, double slack) {
  const QRect ink = paintedBox(sheet, sheet.rect());
  ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
  const auto points = [dpi](int pixels) { return pixels * 72.0 / dpi; };
  const double height = points(sheet.height());
  const double left = points(ink.left()), right = points(ink.right() + 1);
  const double top = height - points(ink.top()), bottom = height - points(ink.bottom() + 1);
  for (const auto& [side, outside, beside] : {std::tuple{"left", box.left - left, left - box.left},
                                              std::tuple{"right", right - box.right, box.right - right},
                                              std::tuple{"bottom", box.bottom - bottom, bottom - box.bottom},
                                              std::tuple{"top", top - box.top, box.top - top}}) {
    EXPECT_LE(outside, 1.0) << "marks beyond the box at the " << side;
    EXPECT_LE(beside, slack) << "white inside the box at the " << side;
  }
}

}  // namespace qel::test
