// Window background, erasing, isopycnal label and the placement of canvas
// rectangles on the PostScript page.
#include "qelmp/draw/postscript.h"
#include "qelmp/views/postscript/window_decorations.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/postscript/window_blocks.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

// Tests share the drawing state set up here: the canvas extent and user coordinate system are
// globals, not members. The image starts in qRgb(1, 2, 3), so a pixel still in that colour was not
// painted.
class WindowDecorationsTest : public ::testing::Test {
 protected:
  WindowDecorationsTest() : image(400, 300, QImage::Format_RGB32) {
    image.fill(qRgb(1, 2, 3));
    InitCGS(&mCGS, &currentColor);
    setCanvasExtent(400, 300, 10.0f, 7.5f);
    SetupUsrSys(0, 1, 5, 2, 0, 1, 5, 1);
  }
  // The inner block closes the stream before the file is read back, so buffered output has reached
  // the disk. A callback that writes nothing gives an empty string, which the colour -1 case
  // relies on.
  std::string written(const std::function<void(PostScriptStream*)>& write) {
    const std::string path = dir.file("out.ps");
    {
      PostScriptStream ps(path);
      write(&ps);
      EXPECT_TRUE(ps.close());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  QRgb tableColour(int index) const { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }
  test::TempDir dir;
  QImage image;
};

TEST_F(WindowDecorationsTest, BackgroundFillsTheViewportUnlessItsColourIsNone) {
  {
    QPainter p(&image);
    writePSWindowBackground(&p, nullptr, -1);
  }
  EXPECT_EQ(image.pixel(VX.pix0 + 5, VY.pix1 + 5), qRgb(1, 2, 3));
  EXPECT_EQ(written([](PostScriptStream* ps) { writePSWindowBackground(nullptr, ps, -1); }), "");
  {
    QPainter p(&image);
    writePSWindowBackground(&p, nullptr, 7);
  }
  EXPECT_EQ(image.pixel(VX.pix0 + 5, VY.pix1 + 5), tableColour(7));
  EXPECT_EQ(image.pixel(VX.pix0 - 3, VY.pix1 + 5), qRgb(1, 2, 3)) << "only the viewport";
  const std::string ps = written([](PostScriptStream* out) { writePSWindowBackground(nullptr, out, 7); });
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(ps.rfind("\n%%PS-OBJECT: QEL_WindowBackground begin\n", 0), 0u);
  EXPECT_NE(ps.find("np xmin ymin M xmax ymin L\nxmax ymax L xmin ymax L xmin ymin L fill 0 setgray\n"
                    "%%PS-OBJECT: QEL_WindowBackground end\n\n"),
            std::string::npos);
}

TEST_F(WindowDecorationsTest, ErasingNeedsADrawnWindowAndNoPrinting) {
  WindowSettings w;
  w.painted = 0;
  w.redraw = 0;
  const QRect rect(10, 20, 30, 40);
  {
    QPainter p(&image);
    // Three calls, one condition changed at a time: unpainted, then painted but printing, then
    // painted and not printing. Only the last erases the rectangle and asks for a redraw.
    drawWindowRect(&p, w, 1, rect, 0);
    EXPECT_EQ(w.redraw, 0);
    w.painted = 1;
    drawWindowRect(&p, w, 1, rect, 1);
    EXPECT_EQ(w.redraw, 0) << "not while printing";
    drawWindowRect(&p, w, 1, rect, 0);
  }
  EXPECT_EQ(w.redraw, 1);
  EXPECT_EQ(image.pixel(10, 20), tableColour(15));
  // QRect(10, 20, 30, 40) covers columns 10 to 39 and rows 20 to 59, so this is its last pixel and
  // (40, 60) lies just outside.
  EXPECT_EQ(image.pixel(39, 59), tableColour(15));
  EXPECT_EQ(image.pixel(40, 60), qRgb(1, 2, 3));
}

TEST_F(WindowDecorationsTest, IsopycnalLabelIsASigmaWithThePressureAsSubscript) {
  // The subscript mark ~_ applies to a single character, so it is repeated before every digit.
  EXPECT_EQ(isopycnalLabel(1000.0f), "~$s~#~_1~_0~_0~_0");
  EXPECT_EQ(isopycnalLabel(0.0f), "~$s~#~_0");
}

TEST_F(WindowDecorationsTest, CanvasRectanglesOnThePortraitAndLandscapePage) {
  setCanvasExtent(1140, 836, 30.0f, 22.0f);  // 38 pixels per cm
  const int canvas[4] = {0, 0, 1139, 835};
  int out[4];
  windowRectToPS(out, canvas, 0.6f, 4.0f, 15.0f, 0);
  // A centimetre is about 28.35 points, so at scale 0.6 f is 17.01 points per cm, and a pixel is f
  // / 38 points. The results are left, top, right and bottom, with y counted upwards from the page
  // bottom.
  const float f = 0.6f * 28.35f;
  EXPECT_EQ(out[0], static_cast<int>(f * 4.0f));
  // Pixel part and offset are truncated separately: 0.45 becomes 0 and 255.15 becomes 255, giving
  // 255.
  EXPECT_EQ(out[3], static_cast<int>(static_cast<float>(836 - 835) * f / 38.0f) + static_cast<int>(f * 15.0f));
  EXPECT_EQ(out[1], std::min(static_cast<int>(836.0f * f / 38.0f) + static_cast<int>(f * 15.0f), 835));
  EXPECT_EQ(out[2], std::min(static_cast<int>(1139.0f * f / 38.0f) + static_cast<int>(f * 4.0f), 590));
  const int small[4] = {100, 100, 300, 200};
  windowRectToPS(out, small, 0.9f, 2.0f, 2.0f, 1);
  int portrait[4];
  windowRectToPS(portrait, small, 0.9f, 2.0f, 2.0f, 0);
  // Landscape turns the portrait rectangle by a quarter: portrait {118, 545, 252, 478} becomes
  // {53, 252, 120, 118}, with 598 - 545 = 53 on the left.
  EXPECT_EQ(out[0], 598 - portrait[1]);
  EXPECT_EQ(out[2], std::min(598 - portrait[3], 590));
  EXPECT_EQ(out[1], portrait[2]);
  EXPECT_EQ(out[3], portrait[0]);
  const int below[4] = {-500, 700, -100, 835};
  // Offsets of -20 cm push left and bottom below zero, where they are held at 0.
  windowRectToPS(out, below, 0.1f, -20.0f, -20.0f, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[3], 0);
}

}  // namespace
}  // namespace qel
