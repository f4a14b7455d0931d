// Zoom, Zoom Out and Z-Zoom on the real main window: the rubber band
// dragged on the map with QTest events becomes the map domain, Zoom Out
// triples it, Undo brings the earlier one back; the colour range dragged on
// a window's colour bar becomes its Z range; a SURFACE map window's zoom is
// the station map's.
#include <QPoint>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

#include "bromlet/colormap.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/zoom_handles.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/zoom_commands.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/map_tools_fixture.h"

namespace qel::test {
namespace {

class ZoomCommandsTest : public MapToolsTest {
 protected:
  // The pointer over a canvas pixel, as the hit test of the commands sees it.
  void pointAt(QPoint p) { movePointer(window->canvas(), p); }
};

// The drawn map's pixel scale (default projection: x longitude, y latitude).
struct MapScale {
  float xMin, yMin, xPerPixel, yPerPixel;
  int left, bottom;
  explicit MapScale(const MapSettings& m)
      : xMin(m.projXMin), yMin(m.projYMin), xPerPixel(1.0f / m.xPixPerUser), yPerPixel(1.0f / m.yPixPerUser),
        left(m.pixelBox[0]), bottom(m.pixelBox[3]) {}
  QPoint pixel(float lon, float lat) const {
    return {left + static_cast<int>((lon - xMin) / xPerPixel), bottom + static_cast<int>((lat - yMin) / yPerPixel)};
  }
  float lon(int px) const { return xMin + static_cast<float>(px - left) * xPerPixel; }
  float lat(int py) const { return yMin + static_cast<float>(py - bottom) * yPerPixel; }
};

TEST_F(ZoomCommandsTest, BoxDraggedOnTheMapBecomesTheDomainAndZoomOutAndUndoRestore) {
  open("zoom");
  dispatch(cmd::MapMode);  // MAP mode: the map alone on the page
  const MapSettings& m = viewModel().map;
  const MapSettings full = m;
  ASSERT_EQ(window->session().collection.selection.validCount, 8);
  const MapScale scale(m);
  pointAt(scale.pixel(-30.0f, -30.0f));
  ASSERT_EQ(window->pointer().hitWindow, 0);

  // The band starts on the whole map: its top-right corner goes to
  // (-22, -12), its bottom-left corner to (-55, -41).
  const QPoint topRight = scale.pixel(-22.0f, -12.0f), bottomLeft = scale.pixel(-55.0f, -41.0f);
  Steps steps = dragSteps([] { return QPoint(VX.pixel(VX.umax), VY.pixel(VY.umax)); }, [=] { return topRight; });
  for (auto& step : dragSteps([] { return QPoint(VX.pixel(VX.umin), VY.pixel(VY.umin)); }, [=] { return bottomLeft; }))
    steps.push_back(step);
  steps.push_back(typeKey(Qt::Key_Return));
  dispatchScripted(cmd::Zoom, steps);

  // Longitudes are the same places modulo 360 degrees.
  const auto east = [](float lon, float reference) { return lon + 360.0f * std::round((reference - lon) / 360.0f); };
  const float reachLon = std::fabs(scale.xPerPixel) * 1.5f, reachLat = std::fabs(scale.yPerPixel) * 1.5f;
  EXPECT_NEAR(m.lonMin, east(scale.lon(bottomLeft.x()), m.lonMin), reachLon);
  EXPECT_NEAR(m.lonMax, east(scale.lon(topRight.x()), m.lonMax), reachLon);
  EXPECT_NEAR(m.latMin, scale.lat(bottomLeft.y()), reachLat);
  EXPECT_NEAR(m.latMax, scale.lat(topRight.y()), reachLat);
  EXPECT_NEAR(m.lonMin, east(-55.0f, m.lonMin), 2 * reachLon);
  EXPECT_NEAR(m.latMax, -12.0f, 2 * reachLat);
  EXPECT_FLOAT_EQ(window->session().collection.selection.criteria.lonMin, m.lonMin)
      << "the selection follows the domain";
  EXPECT_EQ(window->session().collection.selection.validCount, 5) << "stations 1..5 lie inside";
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);

  const MapSettings zoomed = m;
  pointAt({(m.pixelBox[0] + m.pixelBox[2]) / 2, (m.pixelBox[1] + m.pixelBox[3]) / 2});
  ASSERT_EQ(window->pointer().hitWindow, 0);
  dispatch(cmd::ZoomOut);  // Zoom Out
  const float width = zoomed.lonMax - zoomed.lonMin, height = zoomed.latMax - zoomed.latMin;
  EXPECT_NEAR(m.lonMin, east(zoomed.lonMin - width, m.lonMin), 1e-3);
  EXPECT_NEAR(m.lonMax, east(zoomed.lonMax + width, m.lonMax), 1e-3);
  EXPECT_NEAR(m.latMin, zoomed.latMin - height, 1e-3);
  EXPECT_NEAR(m.latMax, zoomed.latMax + height, 1e-3);
  EXPECT_EQ(window->session().collection.selection.validCount, 8);

  dispatch(cmd::UndoLastChange);  // Undo: the zoomed domain
  EXPECT_FLOAT_EQ(m.lonMin, zoomed.lonMin);
  EXPECT_FLOAT_EQ(m.latMax, zoomed.latMax);
  EXPECT_EQ(window->session().collection.selection.validCount, 5);
  dispatch(cmd::UndoLastChange);  // Undo: the full map
  EXPECT_FLOAT_EQ(m.lonMin, full.lonMin);
  EXPECT_FLOAT_EQ(m.lonMax, full.lonMax);
  EXPECT_FLOAT_EQ(m.latMin, full.latMin);
  EXPECT_FLOAT_EQ(m.latMax, full.latMax);
  EXPECT_EQ(window->session().collection.selection.validCount, 8);
}

// Escape, and Enter on the rectangle as it started, leave the map as it
// was and take the snapshot back.
TEST_F(ZoomCommandsTest, AbandonedOrUnchangedZoomChangesNothing) {
  open("keep");
  dispatch(cmd::MapMode);
  const MapSettings before = viewModel().map;
  const int level = window->views().viewUndo().level();
  const ConfigChange changed = viewModel().configChange;
  pointAt(MapScale(before).pixel(-30.0f, -30.0f));
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    dispatchScripted(cmd::Zoom, {typeKey(key)});
    EXPECT_EQ(viewModel().map.lonMin, before.lonMin);
    EXPECT_EQ(viewModel().map.latMax, before.latMax);
    EXPECT_EQ(window->views().viewUndo().level(), level);
    EXPECT_EQ(viewModel().configChange, changed);
  }
}

// The quick zoom of the map (what a press with Ctrl on the canvas starts):
// released where it was pressed it changes nothing; dragged, the rectangle
// is the new domain.
TEST_F(ZoomCommandsTest, QuickZoomOfTheMapNeedsAMovedPointer) {
  open("quick");
  dispatch(cmd::MapMode);
  const MapScale scale(viewModel().map);
  const QPoint start = scale.pixel(-50.0f, -20.0f), end = scale.pixel(-30.0f, -40.0f);
  RCanvas* canvas = window->canvas();
  const auto quickZoom = [&](Steps steps) {
    bromlet::CM_Xpos = start.x();
    bromlet::CM_Ypos = start.y();
    bromlet::CM_Bstatus = 1;  // as the press that starts it leaves them
    CanvasScript script(std::move(steps));
    const int result = window->views().zoom().zoomIntoWindow(0, 0);
    EXPECT_TRUE(script.finished());
    return result;
  };
  EXPECT_EQ(quickZoom({[&] { QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, start); }}), 0);
  EXPECT_EQ(quickZoom({[&] { movePointer(canvas, end, Qt::LeftButton); },
                       [&] { QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, end); }}),
            1);
  const MapSettings& m = viewModel().map;
  const auto east = [](float lon, float reference) { return lon + 360.0f * std::round((reference - lon) / 360.0f); };
  EXPECT_NEAR(m.lonMin, east(scale.lon(start.x()), m.lonMin), 1e-3);
  EXPECT_NEAR(m.lonMax, east(scale.lon(end.x()), m.lonMax), 1e-3);
  EXPECT_NEAR(m.latMin, scale.lat(end.y()), 1e-3);
  EXPECT_NEAR(m.latMax, scale.lat(start.y()), 1e-3);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
}

// A SCATTER window colouring its dots by depth: the top of its colour range
// dragged down on the colour bar from 1000 to about 600 m.
TEST_F(ZoomCommandsTest, ZZoomDragsTheColourRangeOfAWindow) {
  open("zzoom");
  dispatch(cmd::ScatterMode);  // SCATTER mode
  WindowSettings& w = viewModel().window(kViewScatter, 1);
  w.xVar = 3;
  w.yVar = 2;
  w.zVar = 1;
  w.xMin = 34.0f;
  w.xMax = 36.0f;
  w.yMin = 0.0f;
  w.yMax = 10.0f;
  w.zMin = 0.0f;
  w.zMax = 1000.0f;
  w.plotMode = 0;
  w.drawColorBar = 1;
  w.redraw = 1;
  window->views().replot(0);
  ASSERT_EQ(w.painted, 1);
  pointAt({(w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2});
  ASSERT_EQ(window->pointer().hitWindow, 1);

  // The band and the rows of the range are those of the window's user
  // system and colour map, which the command has set up when it runs.
  const auto onBar = [](float z) {
    return [z] {
      int left = 0, right = 0;
      bromlet::colorBarDragBand(&left, &right);
      const float scale = (bromlet::Vcmap.zMax - bromlet::Vcmap.zMin) / (VY.umax - VY.umin);
      return QPoint((left + right) / 2, VY.pixel((z - bromlet::Vcmap.zMin) / scale + VY.umin));
    };
  };
  Steps steps = dragSteps(onBar(1000.0f), onBar(600.0f));
  steps.push_back(typeKey(Qt::Key_Return));
  dispatchScripted(cmd::ZZoom, steps);
  const float reach = 1000.0f / static_cast<float>(std::abs(w.pixelBox[3] - w.pixelBox[1])) * 1.5f;
  EXPECT_NEAR(w.zMin, 0.0f, reach);
  EXPECT_NEAR(w.zMax, 600.0f, reach);
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
}

// Zoom Out on a SURFACE map window changes the station map's domain and
// drops the picked stations.
TEST_F(ZoomCommandsTest, SurfaceMapWindowZoomsTheStationMap) {
  open("surface");
  ASSERT_EQ(clampMapDomain(viewModel(), window->session().collection, -60.0f, -50.0f, 0.0f, 10.0f), 1);
  dispatch(cmd::TemplateSurface4);  // SURFACE 4 Win
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSurface);
  int mapWindow = 0;
  for (int n = 1; n <= viewModel().windowCounts[kViewSurface] && mapWindow == 0; ++n)
    if (viewModel().window(kViewSurface, n).xVar == 0 && viewModel().window(kViewSurface, n).yVar == 1) mapWindow = n;
  ASSERT_GT(mapWindow, 0);
  ASSERT_EQ(viewModel().window(kViewSurface, mapWindow).painted, 1);
  const MapSettings before = viewModel().map;
  for (int k = 1; k <= 2; ++k) ASSERT_TRUE(window->session().currentStation.picked().append({k, k, 1.0f, 0.0f}));
  EXPECT_EQ(window->views().zoom().zoomOutWindow(mapWindow), 1);
  const auto east = [](float lon, float reference) { return lon + 360.0f * std::round((reference - lon) / 360.0f); };
  EXPECT_NEAR(viewModel().map.lonMin, east(-120.0f, viewModel().map.lonMin), 1.0f)
      << "three times as wide around the same centre";
  EXPECT_NEAR(viewModel().map.lonMax, east(60.0f, viewModel().map.lonMax), 1.0f);
  EXPECT_NEAR(viewModel().map.latMin, -90.0f, 1.0f);
  EXPECT_NEAR(viewModel().map.latMax, 70.0f, 1.0f);
  EXPECT_NE(viewModel().map.lonMin, before.lonMin);
  EXPECT_EQ(window->session().currentStation.picked().count(), 0);
}

}  // namespace
}  // namespace qel::test
