// The sea floor under a section window: filled in the section's colour
// below the bottom on a depth axis, as pressures on a pressure axis, held
// near the window, and not at all on an axis of another property.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRgb>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "bromlet/seawater.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/postscript/window_reference_lines.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// The floor is drawn by two routes, a painter on the image or a PostScript stream, with a null
// pointer for the one not in use. The painter route depends on shared drawing state that the
// constructor starts and SetupUsrSys() fits to the window, so pixel() gives useful positions only
// after that call. dir stands before host, which is built from its path.
class SectionFloorTest : public ::testing::Test {
 protected:
  SectionFloorTest() : image(400, 300, QImage::Format_RGB32), host(dir.path()), collection(host, host.currentStation()) {
    // An unusual background colour tells a pixel that was not drawn on from black, white and the
    // floor.
    image.fill(qRgb(1, 2, 3));
    InitCGS(&mCGS, &currentColor);
    // 400 pixels over 10 cm and 300 over 7.5 cm are both 40 pixels per cm, so a window 5 cm wide
    // covers 200.
    setCanvasExtent(400, 300, 10.0f, 7.5f);
    // Variables 1 and 4 are depths in metres, 3 is a pressure and 2 another property. A window's
    // negative yVar names the variable of the same number without the sign, so -4 is the CTD
    // depth.
    setVariableLabel(writableVariables(collection).vars[1], "Depth [m]", 6, 0);
    setVariableLabel(writableVariables(collection).vars[2], "Temperature [~$d~#C]", 7, 3);
    setVariableLabel(writableVariables(collection).vars[3], "Pressure [db]", 6, 0);
    setVariableLabel(writableVariables(collection).vars[4], "CTD Depth [m]", 6, 0);
    // A flat floor at 3000 m from 0 to 100 km, closed down to 20000 m.
    const float x[7] = {0, 100, 200, 200, -100, -100, 0};
    const float y[7] = {3000, 3000, 3000, 20000, 20000, 3000, 3000};
    section->topographyCount = 7;
    section->colour = 9;
    std::memcpy(section->topographyX, x, sizeof x);
    std::memcpy(section->topographyY, y, sizeof y);
    window.xMin = 0.0f;
    window.xMax = 100.0f;
    window.yMin = 5000.0f;  // depth downward
    window.yMax = 0.0f;
    window.yVar = -1;
  }
  void drawOnImage() {
    SetupUsrSys(window.xMin, window.xMax, 5, 2, window.yMin, window.yMax, 5, 1);
    // The painter ends with the function, so the image is complete when a test reads its pixels.
    QPainter p(&image);
    UsrSys(&p, window.xMin, window.xMax, 5, 2, window.yMin, window.yMax, 5, 1);
    writePSSectionTopography(&p, nullptr, collection.variables(), *section, &window);
  }
  std::string written(const WindowSettings* w) {
    const std::string path = dir.file("floor.ps");
    {
      // The stream is closed before the file is read back, as text still buffered would be
      // missing.
      PostScriptStream ps(path);
      writePSSectionTopography(nullptr, &ps, collection.variables(), *section, w);
      EXPECT_TRUE(ps.close());
    }
    return readFile(path);
  }
  QRgb floorColour() const { return qRgb(Vcolor[9][0], Vcolor[9][1], Vcolor[9][2]); }
  QPoint pixel(float x, float y) const { return {VX.pixel(x), VY.pixel(y)}; }

  TempDir dir;
  QImage image;
  HeadlessCollectionHost host;
  RCollection collection;
  std::unique_ptr<SectionDefinition> section = std::make_unique<SectionDefinition>();
  WindowSettings window;
};

TEST_F(SectionFloorTest, DepthAxisFillsBelowTheBottom) {
  drawOnImage();
  // The window shows 5000 m on 200 pixels, 25 m each, so 3200 and 2800 lie 8 pixels below and
  // above the edge at 3000, clear of rounding.
  for (float x : {5.0f, 50.0f, 95.0f}) {
    EXPECT_EQ(image.pixel(pixel(x, 3200.0f)), floorColour()) << x;
    EXPECT_EQ(image.pixel(pixel(x, 4800.0f)), floorColour()) << x;
    EXPECT_EQ(image.pixel(pixel(x, 2800.0f)), qRgb(1, 2, 3)) << x;
  }
  const std::string ps = written(&window);
  // rfind() with position 0 can match at the very start alone, so nothing may precede the opening
  // marker.
  EXPECT_EQ(ps.rfind("\n%%PS-OBJECT: QEL_SectionTopography begin\ngsave dousrclip\n", 0), 0u);
  EXPECT_NE(ps.find("np\n0 3000 M\n100 3000 L\n"), std::string::npos) << ps;
  // Points are held within ten window widths and heights.
  EXPECT_NE(ps.find("200 3000 L\n200 20000 L\n-100 20000 L\n"), std::string::npos) << ps;
  EXPECT_NE(ps.find("fill grestore\n%%PS-OBJECT: QEL_SectionTopography end\n"), std::string::npos);
  // Ten window widths allow x up to 1000, so 5000 is cut to that. Ten window heights are 50000 m,
  // which the 20000 does not reach.
  section->topographyX[3] = 5000.0f;
  window.yVar = -4;  // a depth axis of another variable
  EXPECT_NE(written(&window).find("\n1000 20000 L\n"), std::string::npos) << "x held at 0 + 10 * 100";
}

TEST_F(SectionFloorTest, PressureAxisShowsTheFloorAsPressures) {
  window.yVar = -3;
  const std::string ps = written(&window);
  // Only the depths are converted: x stays 0, and 3000 m becomes the pressure from calPress(),
  // printed with %g to match the file's numbers.
  const std::string pressure = platform::cformat("%g", bromlet::calPress(3000.0f, 0.0f));
  EXPECT_NE(ps.find("np\n0 " + pressure + " M\n"), std::string::npos) << ps;
}

TEST_F(SectionFloorTest, NoFloorOnAnotherPropertyOrWithoutAPolygon) {
  window.yVar = 2;
  drawOnImage();
  EXPECT_EQ(image.pixel(pixel(50.0f, 4000.0f)), qRgb(1, 2, 3));
  EXPECT_EQ(written(&window), "");
  window.yVar = -1;
  // One point makes no polygon, and then not even the object's markers are written.
  section->topographyCount = 1;
  EXPECT_EQ(written(&window), "");
  section->topographyCount = 7;
  EXPECT_NE(written(nullptr).find("np\n0 3000 M\n100 3000 L\n200 3000 L\n200 20000 L\n-100 20000 L\n"),
            std::string::npos)
      << "without a window: against variable 1, as it is";
}

// On the canvas: the axis along the window's bottom and a tick band under
// every whole 5 degrees of latitude between -10 and 10.
TEST_F(SectionFloorTest, LatitudeAxisTicksStandUnderTheMajorLatitudes) {
  window.xMin = -10.0f;
  window.xMax = 10.0f;
  window.xLengthCm = window.yLengthCm = 5.0f;
  SetupUsrSys(window.xMin, window.xMax, 5, 2, window.yMin, window.yMax, 5, 1);
  SetColor(0);
  {
    QPainter p(&image);
    UsrSys(&p, window.xMin, window.xMax, 5, 2, window.yMin, window.yMax, 5, 1);
    drawWindowReferenceLines(&p, nullptr, window, window.yMin, 2, "", 10.0f);
  }
  const QRgb black = qRgb(Vcolor[0][0], Vcolor[0][1], Vcolor[0][2]);
  const int row = VY.pixel(window.yMin);
  // These latitudes lie away from the multiples of 5, so the black here is the axis line and not a
  // tick.
  for (float lat : {-7.3f, 0.4f, 8.9f}) EXPECT_EQ(image.pixel(VX.pixel(lat), row), black) << "axis at " << lat;
  for (float lat : {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f}) {
    const int column = VX.pixel(lat);
    EXPECT_EQ(image.pixel(column, row + 2), black) << "tick under " << lat;
  }
  // At 10 pixels per degree this is about 2.9 degrees, 29 pixels from the tick at 0 and 21 from
  // the one at 5.
  EXPECT_EQ(image.pixel(VX.pixel(2.5f) + 4, row + 2), qRgb(1, 2, 3)) << "no tick between";
}

// The document of a window 5 cm wide and high at (2, 1) cm on a landscape
// page: the floor, then the latitude axis along the window's bottom.
TEST_F(SectionFloorTest, DocumentShowsTheFloorAndTheLatitudeAxis) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "no Ghostscript";
  const std::string path = dir.file("window.ps");
  window.xMin = -10.0f;  // latitudes along the section
  window.xMax = 10.0f;
  window.xLengthCm = window.yLengthCm = 5.0f;
  // The x values become latitudes: 0 turns into -10, 100 into 0, 200 into 10 and -100 into -20, so
  // the flat floor spans the whole window.
  for (float& x : section->topographyX) x = x / 10.0f - 10.0f;  // -10 .. 10 and beyond
  {
    auto ps = PSOpenFile(path.c_str(), (sourceDir() + "/data/bin_lx/PSGraph.ps").c_str(), "", "BeginPlot\n", 0);
    ASSERT_TRUE(ps);
    ps->write("/usrrot? true def\n");
    PSPalette(ps.get());
    PSUsrSys(ps.get(), "", window.xMin, window.xMax, 5, 2, window.yMin, window.yMax, 5, 1);
    writePSSectionTopography(nullptr, ps.get(), collection.variables(), *section, &window);
    drawWindowReferenceLines(nullptr, ps.get(), window, window.yMin, 2, "", 10.0f);
    // showpage puts out the page; without it Ghostscript would have nothing to render.
    ps->write("EndPlot\nshowpage\n");
  }
  const std::string text = readFile(path);
  EXPECT_NE(text.find("xmin 5000 xmax 5000 Line\n"), std::string::npos) << "the axis along the window's bottom";
  EXPECT_NE(text.find("medium_line 0 "), std::string::npos) << "a labelled tick at the equator";
  // At 72 dots per inch a pixel is a point, so the factor 72 / 2.54 below turns centimetres
  // straight into pixels.
  const QImage page = renderPostScript(path, 72);
  ASSERT_FALSE(page.isNull()) << "Ghostscript refused " << path;
  constexpr float kPointsPerCm = 28.3464567f;
  // The plot lies turned on the rendered page: its x runs up from the bottom edge and its y
  // leftward from the right edge.
  const auto colourAt = [&](float xcm, float ycm) {
    return page.pixelColor(page.width() - static_cast<int>(std::lround(ycm * kPointsPerCm)),
                           page.height() - 1 - static_cast<int>(std::lround(xcm * kPointsPerCm)));
  };
  // The window spans x 2..7 cm, y 1 (5000 m) .. 6 cm (0 m): the floor at
  // 3000 m lies 2 cm above its bottom.
  const QColor floor(Vcolor[9][0], Vcolor[9][1], Vcolor[9][2]), shown = colourAt(4.5f, 2.5f);
  // The three channels together may differ by 6, which leaves room for rounding on the way through
  // PostScript.
  EXPECT_LE(std::abs(shown.red() - floor.red()) + std::abs(shown.green() - floor.green()) +
                std::abs(shown.blue() - floor.blue()),
            6);
  EXPECT_EQ(colourAt(4.5f, 3.6f), QColor(Qt::white)) << "nothing above the floor";
}

}  // namespace
}  // namespace qel::test
