// A data window drawn by its painter alone, on a cleared canvas, without the
// main window: the window's place on the page (cm) says where its frame must
// be, and the window not marked for redrawing must stay untouched; nothing
// the painter computes while drawing is read.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "tests/qelmp/mainwin/window/scatter_windows.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace painter_oracle {

constexpr int kSilicateVar = 5;  // of the sample collection
// The fixture's canvas: 1140 x 836 pixels for 30 x 22 cm.
constexpr int kPixelsPerCm = 38, kCanvasRows = 836;

// The plot box of a window from its place on the page: offsets from the
// page's lower left corner, y growing upwards.
QRect plotBox(const WindowSettings& w) {
  const int left = static_cast<int>(w.xOffsetCm * kPixelsPerCm);
  const int right = static_cast<int>((w.xOffsetCm + w.xLengthCm) * kPixelsPerCm);
  const int top = static_cast<int>(kCanvasRows - (w.yOffsetCm + w.yLengthCm) * kPixelsPerCm);
  const int bottom = static_cast<int>(kCanvasRows - w.yOffsetCm * kPixelsPerCm);
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

int pixelsOtherThan(const QImage& image, const QRect& r, QRgb colour) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) != colour;
  return n;
}

}  // namespace painter_oracle

using namespace painter_oracle;

class DataWindowPainterTest : public ScatterViewsTest {
 protected:
  DataWindowPainter& painter() { return views.dataWindows(); }
};

TEST_F(DataWindowPainterTest, GriddedWindowIsFramedWhereItsPageRectangleSaysAndTheOtherWindowIsLeftAlone) {
  ViewModel& model = viewModel();
  for (int n = 1; n <= model.windowCounts[kViewScatter]; ++n) model.window(kViewScatter, n).redraw = 0;
  WindowSettings& w = temperatureSalinityWindow(1);
  w.zVar = kSilicateVar;
  w.zMin = 0.0f;
  w.zMax = 150.0f;
  w.plotMode = 1;
  const WindowSettings& other = model.window(kViewScatter, 2);
  canvas.clear();
  painter().plotScatterWindows(canvas.painter, 0);

  const QImage image = canvasImage();
  const QRect box = plotBox(w);
  const QRgb frame = QColor(Vcolor[w.axisColor][0], Vcolor[w.axisColor][1], Vcolor[w.axisColor][2]).rgb();
  const QPoint middle = box.center();
  struct Side {
    const char* name;
    QPoint at, across;
  };
  for (const Side& s :
       {Side{"top", {middle.x(), box.top()}, {0, 1}}, Side{"bottom", {middle.x(), box.bottom()}, {0, 1}},
        Side{"left", {box.left(), middle.y()}, {1, 0}}, Side{"right", {box.right(), middle.y()}, {1, 0}}}) {
    const bool framed =
        image.pixel(s.at) == frame || image.pixel(s.at - s.across) == frame || image.pixel(s.at + s.across) == frame;
    EXPECT_TRUE(framed) << s.name << " side of the frame not at " << s.at.x() << "," << s.at.y();
  }
  const QRgb white = qRgb(255, 255, 255);
  EXPECT_EQ(pixelsOtherThan(image, plotBox(other), white), 0) << "the window not marked for redrawing was drawn";
}

}  // namespace qel::test
