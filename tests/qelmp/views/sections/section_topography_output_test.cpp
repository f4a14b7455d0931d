// The sea floor under a section window: filled in the section's colour
// below the bottom on a depth axis, as pressures on a pressure axis, held
// near the window, and not at all on an axis of another property.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "bromlet/seawater.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/view_settings.h"
#include "qelmp/views/window_settings.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class SectionFloorTest : public ::testing::Test {
 protected:
  SectionFloorTest() : image(400, 300, QImage::Format_RGB32), host(dir.path()), collection(host) {
    image.fill(qRgb(1, 2, 3));
    InitCGS(&mCGS, &currentColor);
    setCanvasExtent(400, 300, 10.0f, 7.5f);
    setVariableLabel(collection.vars[1], "Depth [m]", 6, 0);
    setVariableLabel(collection.vars[2], "Temperature [~$d~#C]", 7, 3);
    setVariableLabel(collection.vars[3], "Pressure [db]", 6, 0);
    setVariableLabel(collection.vars[4], "CTD Depth [m]", 6, 0);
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
    QPainter p(&image);
    UsrSys(&p, window.xMin, window.xMax, 5, 2, window.yMin, window.yMax, 5, 1);
    writePSSectionTopography(&p, nullptr, collection, *section, &window);
  }
  std::string written(const WindowSettings* w) {
    const std::string path = dir.file("floor.ps");
    {
      PostScriptStream ps(path);
      writePSSectionTopography(nullptr, &ps, collection, *section, w);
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
  for (float x : {5.0f, 50.0f, 95.0f}) {
    EXPECT_EQ(image.pixel(pixel(x, 3200.0f)), floorColour()) << x;
    EXPECT_EQ(image.pixel(pixel(x, 4800.0f)), floorColour()) << x;
    EXPECT_EQ(image.pixel(pixel(x, 2800.0f)), qRgb(1, 2, 3)) << x;
  }
  const std::string ps = written(&window);
  EXPECT_EQ(ps.rfind("\n%%PS-OBJECT: QEL_SectionTopography begin\ngsave dousrclip\n", 0), 0u);
  EXPECT_NE(ps.find("np\n0 3000 M\n100 3000 L\n"), std::string::npos) << ps;
  // Points are held within ten window widths and heights.
  EXPECT_NE(ps.find("200 3000 L\n200 20000 L\n-100 20000 L\n"), std::string::npos) << ps;
  EXPECT_NE(ps.find("fill grestore\n%%PS-OBJECT: QEL_SectionTopography end\n"), std::string::npos);
  section->topographyX[3] = 5000.0f;
  window.yVar = -4;  // a depth axis of another variable
  EXPECT_NE(written(&window).find("\n1000 20000 L\n"), std::string::npos) << "x held at 0 + 10 * 100";
}

TEST_F(SectionFloorTest, PressureAxisShowsTheFloorAsPressures) {
  window.yVar = -3;
  const std::string ps = written(&window);
  const std::string pressure = platform::cformat("%g", bromlet::calPress(3000.0f, 0.0f));
  EXPECT_NE(ps.find("np\n0 " + pressure + " M\n"), std::string::npos) << ps;
}

TEST_F(SectionFloorTest, NoFloorOnAnotherPropertyOrWithoutAPolygon) {
  window.yVar = 2;
  drawOnImage();
  EXPECT_EQ(image.pixel(pixel(50.0f, 4000.0f)), qRgb(1, 2, 3));
  EXPECT_EQ(written(&window), "");
  window.yVar = -1;
  section->topographyCount = 1;
  EXPECT_EQ(written(&window), "");
  section->topographyCount = 7;
  EXPECT_NE(written(nullptr).find("np\n0 3000 M\n100 3000 L\n200 3000 L\n200 20000 L\n-100 20000 L\n"),
            std::string::npos)
      << "without a window: against variable 1, as it is";
}

}  // namespace
}  // namespace qel::test
