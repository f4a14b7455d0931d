// The map decorations of a collection open in the real main window: the
// bathymetry contour of a map-type surface window on the canvas and in
// PostScript, and the PostScript objects of the map (layers, colour bar,
// station positions with a picked station, section outline) rendered by
// Ghostscript where the map's user system puts them.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

#include "bromlet/bathymetry.h"
#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr float kPointsPerCm = 28.3464567f;
constexpr int kSectionColour = 12;

QColor paletteQColor(int index) { return QColor(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

// PostScript colours are the palette bytes / 256: within a step of them.
bool samePrintedColour(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// Six stations across the South Atlantic.
std::pair<float, float> decoratedStation(int n) { return {318.0f + 4.0f * n, -41.0f + 3.0f * n}; }

class MapDecorationTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    makeCollection(temp, root.file("decorated"), 6, {}, decoratedStation);
    ASSERT_EQ(window->session().collection.openFile(root.file("decorated.var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  MapDrawContext context() const {
    return MapDrawContext{viewModel(), window->session().runStatus.viewMode(), window->session().paths.coastDir,
                          getPaletteFilePath(window->session().paths, viewModel().map.palette), {}};
  }

  // A landscape A4 page with the map's user system, what draw writes, and
  // Ghostscript's picture of it at 72 dpi.
  QImage renderMapPage(const std::function<void(PostScriptStream*)>& draw) {
    const std::string path = root.file("map.ps");
    {
      auto ps = PSOpenFile(path.c_str(), (sourceDir() + "/data/bin_lx/PSGraph.ps").c_str(), "", "BeginPlot\n", 0);
      EXPECT_TRUE(ps);
      if (!ps) return QImage();
      ps->write("/usrrot? true def\n");
      PSPalette(ps.get());
      const MapSettings& m = viewModel().map;
      PSUsrSys(ps.get(), "", m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm,
               m.yOffsetCm);
      draw(ps.get());
      ps->write("EndPlot\nshowpage\n");
    }
    QImage page = renderPostScript(path, 72);
    EXPECT_FALSE(page.isNull()) << "Ghostscript refused " << path;
    return page;
  }
  // The picture's colour at page position (x, y) cm of the landscape page:
  // a landscape drawing turns on the prolog's own sheet, 598 points wide,
  // whatever the page it is shown on.
  static QColor pageColour(const QImage& page, float xcm, float ycm) {
    const int column = 598 - static_cast<int>(std::lround(ycm * kPointsPerCm));
    const int row = page.height() - 1 - static_cast<int>(std::lround(xcm * kPointsPerCm));
    return page.pixelColor(column, row);
  }
  // Page position of a longitude and latitude on the map.
  static std::pair<float, float> pageOf(float lon, float lat) {
    const MapSettings& m = viewModel().map;
    if (m.lonMin < 0.0f && lon > m.lonMax) lon -= 360.0f;
    bromlet::Project(&lon, &lat);
    return {m.xOffsetCm + (lon - m.projXMin) / (m.projXMax - m.projXMin) * m.xLengthCm,
            m.yOffsetCm + (lat - m.projYMin) / (m.projYMax - m.projYMin) * m.yLengthCm};
  }
  // Whether a colour lies within reach cm of a page position.
  static bool colourNear(const QImage& page, std::pair<float, float> at, const QColor& colour, float reach) {
    for (float dx = -reach; dx <= reach; dx += 0.5f / kPointsPerCm)
      for (float dy = -reach; dy <= reach; dy += 0.5f / kPointsPerCm)
        if (samePrintedColour(pageColour(page, at.first + dx, at.second + dy), colour)) return true;
    return false;
  }
};

// A map-type SURFACE window greys the area that the bathymetry file of the
// surface's depth fills (2000m.cdt for 2500 m): land and shelves, not the
// deep ocean; the bottom surface (9999) draws nothing. The same area is
// written as the BathyOverlay object of the PostScript document.
TEST_F(MapDecorationTest, BathymetryContourOfASurfaceWindow) {
  const std::string grid = QEL_INSTALL_TREE_DIR "/include/etopo5.bin";
  ASSERT_TRUE(fs::exists(grid)) << grid << " is made by the build";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> etopo(std::fopen(grid.c_str(), "rb"), std::fclose);
  dispatch(cmd::SurfaceMode);  // the SURFACE mode: map-type windows
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSurface);
  ViewModel& model = viewModel();
  QPainter* p = window->canvas()->painter;
  setupWindowProjection(model, window->session().collection, kViewSurface, 1, true);
  const WindowParams w = getWindowParams(model, kViewSurface, 1, false);
  UsrSys(p, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
  const QImage before = window->canvas()->pixmap->copy();
  writePSBathyOverlay(p, nullptr, context(), 1, 9999.0f);
  EXPECT_EQ(*window->canvas()->pixmap, before) << "no contour for the bottom";

  writePSBathyOverlay(p, nullptr, context(), 1, 2500.0f);
  const QImage& after = *window->canvas()->pixmap;
  const auto pixelOf = [&](float lon, float lat) {
    bromlet::Project(&lon, &lat);
    return QPoint(VX.pixel(lon), VY.pixel(lat));
  };
  // Deep in the Pacific and Indian Oceans, and on land.
  for (const auto& [lon, lat] : {std::pair{-125.0f, -45.0f}, {80.0f, -30.0f}, {-150.0f, 30.0f}}) {
    ASSERT_LT(bromlet::GetEtopoHeight(etopo.get(), lon + 360.0f, lat), -3500) << lon;
    EXPECT_EQ(after.pixel(pixelOf(lon, lat)), before.pixel(pixelOf(lon, lat))) << lon << " " << lat;
  }
  for (const auto& [lon, lat] : {std::pair{20.0f, 20.0f}, {100.0f, 50.0f}, {-60.0f, -10.0f}})
    EXPECT_EQ(after.pixelColor(pixelOf(lon, lat)), paletteQColor(7)) << lon << " " << lat;

  if (!ghostscriptAvailable()) GTEST_SKIP() << "no Ghostscript";
  const std::string path = root.file("bathy.ps");
  {
    auto ps = PSOpenFile(path.c_str(), (sourceDir() + "/data/bin_lx/PSGraph.ps").c_str(), "", "BeginPlot\n", 0);
    ASSERT_TRUE(ps);
    ps->write("/usrrot? true def\n");
    PSPalette(ps.get());
    PSUsrSys(ps.get(), "", w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
    writePSBathyOverlay(nullptr, ps.get(), context(), 1, 2500.0f);
    ps->write("EndPlot\nshowpage\n");
  }
  EXPECT_NE(readFile(path).find("%%PS-OBJECT: BathyOverlay begin\ngsave\n"), std::string::npos);
  const QImage page = renderPostScript(path, 72);
  ASSERT_FALSE(page.isNull());
  const auto pageAt = [&](float lon, float lat) {
    bromlet::Project(&lon, &lat);
    return std::pair{w.xOffset + (lon - w.xMin) / (w.xMax - w.xMin) * w.xLength,
                     w.yOffset + (lat - w.yMin) / (w.yMax - w.yMin) * w.yLength};
  };
  const auto [landX, landY] = pageAt(20.0f, 20.0f);
  EXPECT_TRUE(samePrintedColour(pageColour(page, landX, landY), paletteQColor(7)));
  const auto [seaX, seaY] = pageAt(-125.0f, -45.0f);
  EXPECT_EQ(pageColour(page, seaX, seaY), QColor(Qt::white));
}

// The map's PostScript objects: a dot per valid station on the station grid,
// the open circle of a picked station with its label, the colour bar of the
// bathymetry layers right of the map, the section band in its colour with
// the star at its start, and the coastline fill of the layer set.
TEST_F(MapDecorationTest, MapObjectsRenderWhereTheMapPutsThem) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "no Ghostscript";
  dispatch(cmd::MapMode);  // the MAP mode
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewMap);
  RCollection& c = window->session().collection;
  ASSERT_EQ(c.selection.validCount, 6);
  MapSettings& m = viewModel().map;
  m.annotationMode = 1;
  ASSERT_TRUE(c.currentStation().picked().append({3, 3, 6.0f, 0.0f}));
  // Two bathymetry layers only, and a section across the stations.
  m.layerCount[1] = 2;
  std::strcpy(viewModel().layerSets.layers[1][1].fileName, "500m.cdt");
  std::strcpy(viewModel().layerSets.layers[1][0].fileName, "6000m.cdt");
  SectionDefinition& s = viewModel().section;
  s.pointCount = 2;
  s.points[0] = {-30.0f, -30.0f, -31.0f, -27.0f, -29.0f, -33.0f, 0.0f, 0.0f};
  s.points[1] = {-10.0f, -20.0f, -11.0f, -17.0f, -9.0f, -23.0f, 0.0f, 0.0f};
  const bool sectionReady = true;
  RStation work;
  const QImage page = renderMapPage([&](PostScriptStream* ps) {
    writePSOverlays(nullptr, ps, context(), 0, 3, 1);
    writePSMapColorBar(nullptr, ps, context());
    writePSStationPositions(nullptr, ps, context(), c, c.currentStation().picked(), work, 1);
    writePSSectionOutline(nullptr, ps, viewModel(), sectionReady);
  });
  ASSERT_FALSE(page.isNull());
  const std::string text = readFile(root.file("map.ps"));
  for (const char* object : {"%%PS-OBJECT: MapColorBar begin", "%%PS-OBJECT: StationPositions begin",
                             "%%PS-OBJECT: QEL_SectionOutline begin", "%%PS-OBJECT: CDT="})
    EXPECT_NE(text.find(object), std::string::npos) << object;

  // Dots of the dot colour at every station but the picked one, whose open
  // circle is black with the label "3" up and to the right of it.
  for (int n = 1; n <= 6; ++n) {
    const auto [lon, lat] = decoratedStation(n);
    EXPECT_TRUE(colourNear(page, pageOf(lon, lat), paletteQColor(m.dotColor), 0.03f)) << "station " << n;
  }
  const auto picked = pageOf(decoratedStation(3).first, decoratedStation(3).second);
  EXPECT_TRUE(colourNear(page, picked, QColor(Qt::black), 0.15f));
  bool labelled = false;
  for (float dx = 0.05f; dx < 0.6f && !labelled; dx += 0.02f)
    labelled = colourNear(page, {picked.first + dx, picked.second + 0.2f}, QColor(Qt::black), 0.15f);
  EXPECT_TRUE(labelled);

  // The colour bar: the 6000m box at the bottom, the 500m box above it.
  const float barX = m.xOffsetCm + m.xLengthCm * (1.0f + 1.5f * std::max(0.35f / m.xLengthCm, 0.03f));
  for (int i = 0; i < 2; ++i) {
    const int colour = rampColorIndex(i, 2, 1, 145, 159);
    EXPECT_TRUE(samePrintedColour(pageColour(page, barX, m.yOffsetCm + m.yLengthCm * (0.25f + 0.5f * i)),
                                  paletteQColor(colour)))
        << i;
  }

  // The band's left side from (-31, -27) to (-11, -17), and the start star.
  bool band = true;
  for (float t = 0.1f; t < 0.95f; t += 0.1f)
    band = band && colourNear(page, pageOf(-31.0f + 20.0f * t, -27.0f + 10.0f * t), paletteQColor(kSectionColour), 0.06f);
  EXPECT_TRUE(band);
  EXPECT_TRUE(colourNear(page, pageOf(-30.0f, -30.0f), paletteQColor(kSectionColour), 0.06f));

  // Land filled in the coastline colour: the middle of Africa.
  const auto africa = pageOf(20.0f, 5.0f);
  EXPECT_TRUE(samePrintedColour(pageColour(page, africa.first, africa.second), paletteQColor(160)));
}

}  // namespace
}  // namespace qel::test
