// The interactive tools on the real main window's canvas, driven by QTest
// mouse and key events from inside their modal loops: the rubber band and
// its handles, the quick rectangle, the colour-bar range, point entry and
// the dragged outline. Each leaves the window as it found it.
#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/rounding.h"
#include "bromlet/zoom_handles.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {
namespace {

const QColor kRed(255, 0, 0);

class InteractiveToolsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    canvas = window->canvas();
    window->display().canvasScrollable = 0;
    // A user system of 0..100 on both axes over most of the canvas.
    const float xCm = pixelsToCm(VX, canvas->width()), yCm = pixelsToCm(VY, canvas->height());
    SetupUsrSys(0.0f, 100.0f, 0.8f * xCm, 0.1f * xCm, 0.0f, 100.0f, 0.8f * yCm, 0.1f * yCm);
    window->session().runStatus.setStatusText("Ready");
    before = canvas->pixmap->copy();
  }
  void TearDown() override {
    EXPECT_EQ(mCGS.idle, 1);
    EXPECT_EQ(bromlet::KBEmpty, 1);
    EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
    EXPECT_EQ(window->statusParts().messageLabel->text(), "Ready");
    EXPECT_TRUE(window->statusParts().progressLabel->text().isEmpty());
    EXPECT_FALSE(canvas->toolOverlay.shown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(*canvas->pixmap, before) << "the tools draw over the image, never into it";
    MainWindowTest::TearDown();
  }
  static float pixelsToCm(const bromlet::AxisSystem& axis, int pixels) {
    return static_cast<float>(pixels) / axis.pixPerPage;
  }
  static QPoint pixelOf(float x, float y) { return {VX.pixel(x), VY.pixel(y)}; }
  // Runs tool while script drives it; the script must have run to its end.
  template <typename Tool>
  auto runScripted(std::vector<std::function<void()>> steps, Tool tool) {
    CanvasScript script(std::move(steps));
    auto result = tool();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timedOut());
    return result;
  }
  void press(QPoint at) { QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at); }
  void release(QPoint at) { QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at); }
  void drag(QPoint at) { QTest::mouseMove(canvas, at); }
  void hover(QPoint at) { movePointer(canvas, at); }
  void leftClick(QPoint at) { QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at); }
  void rightClick(QPoint at) { QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, at); }
  void type(Qt::Key key) { QTest::keyClick(window.data(), key); }
  QImage shown() const { return canvas->grab().toImage(); }
  // Whether colour is at p or one pixel beside it.
  static bool colourNear(const QImage& image, QPoint p, const QColor& colour) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixelColor(p + QPoint(dx, dy)) == colour) return true;
    return false;
  }

  RCanvas* canvas = nullptr;
  QImage before;
};

// The top-right corner dragged 30 pixels right and 20 up; Enter accepts.
// While the tool runs the rectangle, its handles and the live range are on
// the screen, in run state 2, and the corner's cursor while the pointer
// rests on it.
TEST_F(InteractiveToolsTest, RubberBandCornerDraggedAndAccepted) {
  float x0 = 20, x1 = 60, y0 = 20, y1 = 60;
  const QPoint corner = pixelOf(x1, y1), moved = corner + QPoint(30, -20);
  QImage during;
  QString message, coordinates;
  int state = 0;
  int hoverCursor = -1;
  const auto pressRecordingCursor = [&] {
    if (const QCursor* cursor = QApplication::overrideCursor()) hoverCursor = cursor->shape();
    press(corner);
  };
  const int result = runScripted(
      {[&] { hover(corner); }, pressRecordingCursor, [&] { drag(moved); }, [&] { release(moved); },
       [&] {
         during = shown();
         message = window->statusParts().messageLabel->text();
         coordinates = window->statusParts().progressLabel->text();
         state = window->session().runStatus.runState();
         type(Qt::Key_Return);
       }},
      [&] { return ZoomViewPort(&x0, &x1, 1, &y0, &y1, 1); });
  EXPECT_EQ(result, bromlet::kKeyEnter);
  EXPECT_FLOAT_EQ(x0, 20.0f);
  EXPECT_FLOAT_EQ(y0, 20.0f);
  EXPECT_NEAR(x1, 60.0f + 30.0f / VX.pixPerUser, 1e-3);
  EXPECT_NEAR(y1, 60.0f - 20.0f / VY.pixPerUser, 1e-3);
  EXPECT_EQ(state, kRunZoom);
  EXPECT_EQ(hoverCursor, Qt::SizeBDiagCursor) << "the top-right handle's cursor while the pointer rests on it";
  EXPECT_EQ(message, "ZOOM:   L-MSE drag,  ENTER accept,  ESC abort ...");
  EXPECT_EQ(coordinates, QString::asprintf("LL: [20/20] - UR: [%g/%g]", bromlet::roundf(x1, 1), bromlet::roundf(y1, 1)));
  const QPoint bottomLeft = pixelOf(x0, y0), topRight = pixelOf(x1, y1);
  EXPECT_EQ(during.pixelColor(bottomLeft.x() + 11, topRight.y()), kRed) << "top edge";
  EXPECT_EQ(during.pixelColor(topRight.x(), bottomLeft.y() - 11), kRed) << "right edge";
  EXPECT_EQ(during.pixelColor(topRight.x() + 2, topRight.y() - 2), kRed) << "corner handle";
  EXPECT_EQ(during.pixelColor((bottomLeft.x() + topRight.x()) / 2, (bottomLeft.y() + topRight.y()) / 2),
            before.pixelColor((bottomLeft.x() + topRight.x()) / 2, (bottomLeft.y() + topRight.y()) / 2));
}

// Escape, a right press and a close request leave with 27; a double click
// accepts as Enter does. Nothing was dragged, so the values stay.
TEST_F(InteractiveToolsTest, RubberBandEndsByKeysRightPressDoubleClickAndClose) {
  struct Case {
    const char* name;
    std::function<void()> end;
    int result;
  } const cases[] = {
      {"Escape", [this] { type(Qt::Key_Escape); }, bromlet::kKeyEscape},
      {"right press", [this] { rightClick({5, 5}); }, bromlet::kKeyEscape},
      {"double click", [this] { QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, {5, 5}); },
       bromlet::kKeyEnter},
      {"close", [this] { window->close(); }, bromlet::kKeyEscape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float x0 = 20, x1 = 60, y0 = 30, y1 = 70;
    EXPECT_EQ(runScripted({[&] { c.end(); }}, [&] { return ZoomViewPort(&x0, &x1, 2, &y0, &y1, 2); }),
              c.result);
    EXPECT_EQ(x0, 20.0f);
    EXPECT_EQ(x1, 60.0f);
    EXPECT_EQ(y0, 30.0f);
    EXPECT_EQ(y1, 70.0f);
  }
  EXPECT_FALSE(window.isNull()) << "the close request only ended the tool";
}

// Values on one pixel grow to two (x1 one pixel right, y1 one up); the
// bottom-left corner dragged past the top-right one swaps the values.
TEST_F(InteractiveToolsTest, RubberBandGrowsFromOnePixelAndSwapsCrossedCorners) {
  float x0 = 50, x1 = 50, y0 = 50, y1 = 50;
  EXPECT_EQ(runScripted({[&] { type(Qt::Key_Return); }}, [&] { return ZoomViewPort(&x0, &x1, 1, &y0, &y1, 1); }),
            bromlet::kKeyEnter);
  EXPECT_EQ(VX.pixel(x1), VX.pixel(x0) + 1);
  EXPECT_EQ(VY.pixel(y1), VY.pixel(y0) - 1);

  x0 = 20, x1 = 40, y0 = 20, y1 = 40;
  const QPoint corner = pixelOf(20, 20), beyond = pixelOf(60, 60);
  runScripted({[&] { hover(corner); }, [&] { press(corner); }, [&] { drag(beyond); }, [&] { release(beyond); },
               [&] { type(Qt::Key_Return); }},
              [&] { return ZoomViewPort(&x0, &x1, 1, &y0, &y1, 1); });
  EXPECT_FLOAT_EQ(x0, 40.0f);
  EXPECT_FLOAT_EQ(y0, 40.0f);
  EXPECT_NEAR(x1, 60.0f, 1.0f / VX.pixPerUser + 1e-3);
  EXPECT_NEAR(y1, 60.0f, 1.0f / -VY.pixPerUser + 1e-3);
}

// The quick rectangle runs while the button that started it stays held:
// released where it started it gives 0; dragged, the ordered rectangle.
TEST_F(InteractiveToolsTest, QuickRectangleFollowsTheHeldButton) {
  const QPoint start = pixelOf(30, 70), end = pixelOf(80, 20);
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  press(start);
  EXPECT_EQ(runScripted({[&] { release(start); }},
                        [&] { return ZoomViewPortQuick(start.x(), start.y(), &x0, &x1, &y0, &y1); }),
            0);
  QImage during;
  press(start);
  EXPECT_EQ(runScripted({[&] { drag(end); }, [&] {
                           during = shown();
                           release(end);
                         }},
                        [&] { return ZoomViewPortQuick(start.x(), start.y(), &x0, &x1, &y0, &y1); }),
            1);
  EXPECT_FLOAT_EQ(x0, VX.user(start.x()));
  EXPECT_FLOAT_EQ(x1, VX.user(end.x()));
  EXPECT_FLOAT_EQ(y0, VY.user(end.y())) << "y0 below";
  EXPECT_FLOAT_EQ(y1, VY.user(start.y()));
  EXPECT_EQ(during.pixelColor((start.x() + end.x()) / 2, end.y()), kRed);
}

// Three points clicked, the middle one removed by a right click near it,
// Enter: the outer two remain, in user coordinates of their pixels.
TEST_F(InteractiveToolsTest, PointsAddedByLeftAndRemovedByRightClicks) {
  const QPoint a = pixelOf(10, 10), b = pixelOf(50, 50), c = pixelOf(90, 20);
  float x[10] = {}, y[10] = {};
  QImage during;
  QString coordinates;
  const int count = runScripted({[&] { leftClick(a); }, [&] { leftClick(b); }, [&] { leftClick(c); },
                                 [&] { rightClick(b + QPoint(3, 2)); }, [&] { hover(c + QPoint(0, 40)); },
                                 [&] {
                                   during = shown();
                                   coordinates = window->statusParts().progressLabel->text();
                                   type(Qt::Key_Return);
                                 }},
                                [&] { return GetPoints(x, y, 10, 0, 12); });
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(x[0], VX.user(a.x()));
  EXPECT_FLOAT_EQ(y[0], VY.user(a.y()));
  EXPECT_FLOAT_EQ(x[1], VX.user(c.x()));
  EXPECT_FLOAT_EQ(y[1], VY.user(c.y()));
  const QColor colour(Vcolor[12][0], Vcolor[12][1], Vcolor[12][2]);
  EXPECT_TRUE(colourNear(during, a + QPoint(4, 0), colour)) << "circle round a point";
  EXPECT_EQ(during.pixelColor(c.x(), c.y() + 20), colour) << "line on to the pointer";
  EXPECT_EQ(coordinates, QString::asprintf("2/10  [%g/%g]", VX.user(c.x()), VY.user(c.y() + 40)));
}

TEST_F(InteractiveToolsTest, PointEntryEndsAtTheMaximumOrWithEscapeAndKeepsItsGivenPoints) {
  float x[4] = {}, y[4] = {};
  EXPECT_EQ(runScripted({[&] { leftClick(pixelOf(10, 10)); }, [&] { leftClick(pixelOf(20, 20)); }},
                        [&] { return GetPoints(x, y, 2, 0, 1); }),
            2)
      << "ends by itself";
  EXPECT_EQ(runScripted({[&] { leftClick(pixelOf(30, 30)); }, [&] { type(Qt::Key_Escape); }},
                        [&] { return GetPoints(x, y, 4, 0, 1); }),
            0);

  // Two given points: a right click cannot remove them while only they are
  // there; once a third is added the nearest goes, even a given one.
  x[0] = 10, y[0] = 10, x[1] = 80, y[1] = 80;
  const int count = runScripted({[&] { rightClick(pixelOf(10, 10)); }, [&] { leftClick(pixelOf(50, 50)); },
                                 [&] { rightClick(pixelOf(12, 12)); }, [&] { type(Qt::Key_Return); }},
                                [&] { return GetPoints(x, y, 4, 2, 1); });
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(x[0], 80.0f);
  EXPECT_FLOAT_EQ(x[1], VX.user(pixelOf(50, 50).x()));
}

// Colour map 0..10 over the y range 0..100: the range 2..6 lies at y 20..60
// in the band right of the viewport; its top end dragged 20 pixels up.
TEST_F(InteractiveToolsTest, ColourBarRangeDraggedAtItsTopEnd) {
  bromlet::CMapInitialize(0.0f, 10.0f, -0.1f, 0.1f);
  int left = 0, right = 0;
  bromlet::colorBarDragBand(&left, &right);
  const QPoint top((left + right) / 2, VY.pixel(60.0f)), up = top + QPoint(0, -20);
  float zMin = 2, zMax = 6;
  QString coordinates;
  QImage during;
  const int result = runScripted({[&] { hover(top); }, [&] { press(top); }, [&] { drag(up); }, [&] { release(up); },
                                  [&] {
                                    coordinates = window->statusParts().progressLabel->text();
                                    during = shown();
                                    type(Qt::Key_Return);
                                  }},
                                 [&] { return ZoomColorBar(&zMin, &zMax, 2); });
  EXPECT_EQ(result, bromlet::kKeyEnter);
  EXPECT_NEAR(zMin, 2.0f, 0.1f / -VY.pixPerUser + 1e-4);
  EXPECT_NEAR(zMax, 6.0f + 0.1f * 20.0f / -VY.pixPerUser, 0.1f / -VY.pixPerUser + 1e-4);
  EXPECT_EQ(coordinates, QString::asprintf("Z-Range: [%g - %g]", bromlet::roundf(zMin, 2), bromlet::roundf(zMax, 2)));
  EXPECT_TRUE(colourNear(during, {left + 3, VY.pixel(zMax * 10.0f)}, kRed)) << "top of the dragged range";

  float keep0 = 2, keep1 = 6;
  EXPECT_EQ(runScripted({[&] { type(Qt::Key_Escape); }}, [&] { return ZoomColorBar(&keep0, &keep1, 2); }),
            bromlet::kKeyEscape);
}

// The outline follows the held button, dotted in colour 0; the release ends
// the drag with the offset reached.
TEST_F(InteractiveToolsTest, OutlineDraggedByThePointer) {
  const int x[] = {200, 260, 260}, y[] = {150, 150, 190};
  const QPoint grab(230, 160), to = grab + QPoint(15, -10);
  press(grab);
  QImage during;
  int dx = 0, dy = 0;
  int state = 0;
  runScripted({[&] { drag(to); }, [&] {
                 during = shown();
                 state = window->session().runStatus.runState();
                 release(to);
               }},
              [&] {
                movePolygonInteractive(x, y, 3, &dx, &dy);
                return 0;
              });
  EXPECT_EQ(dx, 15);
  EXPECT_EQ(dy, -10);
  EXPECT_EQ(state, kRunObjectMove);
  const QColor colour(Vcolor[0][0], Vcolor[0][1], Vcolor[0][2]);
  int onEdge = 0;
  for (int px = 215; px <= 275; ++px) onEdge += during.pixelColor(px, 140) == colour;
  EXPECT_GT(onEdge, 10) << "the shifted top edge";
  EXPECT_LT(onEdge, 61) << "dotted";
}

}  // namespace
}  // namespace qel::test
