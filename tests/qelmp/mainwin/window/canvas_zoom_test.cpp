// A press with Ctrl on the real canvas zooms the window under the pointer:
// the rectangle dragged from the press on the map becomes the map domain,
// and Undo brings the earlier one back; a Ctrl press released where it
// started changes nothing, and with Shift as well it picks instead.
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>

#include "bromlet/lifecycle.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/map_tools_fixture.h"

namespace qel::test {
namespace {

class CanvasZoomTest : public MapToolsTest {
 protected:
  void SetUp() override {
    MapToolsTest::SetUp();
    open("ctrl");
    dispatch(cmd::MapMode);  // MAP mode: the map alone on the page
  }
  // The domain position of a map pixel (default projection).
  float lonAt(int px) const {
    const MapSettings& m = viewModel().map;
    return m.projXMin + static_cast<float>(px - m.pixelBox[0]) / m.xPixPerUser;
  }
  float latAt(int py) const {
    const MapSettings& m = viewModel().map;
    return m.projYMin + static_cast<float>(py - m.pixelBox[3]) / m.yPixPerUser;
  }
  QPoint inMap(float fx, float fy) const {
    const MapSettings& m = viewModel().map;
    return {m.pixelBox[0] + static_cast<int>(fx * (m.pixelBox[2] - m.pixelBox[0])),
            m.pixelBox[3] + static_cast<int>(fy * (m.pixelBox[1] - m.pixelBox[3]))};
  }
  // A Ctrl press at start, dragged to end and released there.
  void ctrlDrag(QPoint start, QPoint end) {
    RCanvas* canvas = window->canvas();
    movePointer(canvas, start);
    CanvasScript script({[=] { movePointer(canvas, end, Qt::LeftButton); },
                         [=] { QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, end); }});
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ControlModifier, start);
    EXPECT_TRUE(script.finished());
  }
};

TEST_F(CanvasZoomTest, ACtrlDragOnTheMapBecomesItsDomain) {
  const MapSettings before = viewModel().map;
  const QPoint start = inMap(0.3f, 0.7f), end = inMap(0.6f, 0.4f);
  const float west = lonAt(start.x()), east = lonAt(end.x()), north = latAt(start.y()), south = latAt(end.y());
  const int current = window->session().currentStation.cursor().index;
  ctrlDrag(start, end);
  const MapSettings& m = viewModel().map;
  // Within a pixel's worth of the dragged corners.
  const float xPixel = 1.0f / before.xPixPerUser, yPixel = 1.0f / -before.yPixPerUser;
  EXPECT_NEAR(m.lonMin, west, xPixel);
  EXPECT_NEAR(m.lonMax, east, xPixel);
  EXPECT_NEAR(m.latMin, south, yPixel);
  EXPECT_NEAR(m.latMax, north, yPixel);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  EXPECT_EQ(window->session().currentStation.cursor().index, current) << "the release of a zoom picks nothing";

  dispatch(cmd::UndoLastChange);  // Undo
  EXPECT_FLOAT_EQ(viewModel().map.lonMin, before.lonMin);
  EXPECT_FLOAT_EQ(viewModel().map.latMax, before.latMax);
}

TEST_F(CanvasZoomTest, ACtrlClickChangesNothingAndWithShiftPicks) {
  const MapSettings before = viewModel().map;
  const int level = window->views().viewUndo().level();
  const QPoint start = inMap(0.5f, 0.5f);
  ctrlDrag(start, start);
  EXPECT_FLOAT_EQ(viewModel().map.lonMin, before.lonMin);
  EXPECT_FLOAT_EQ(viewModel().map.lonMax, before.lonMax);
  EXPECT_EQ(window->views().viewUndo().level(), level) << "the snapshot was taken back";

  // Ctrl with Shift: no zoom, and the release picks the nearest station.
  StationListEntry e;
  ASSERT_TRUE(window->session().collection.readValidStation(5, e));
  const QPoint dot(e.x, e.y);
  movePointer(window->canvas(), dot);
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, dot);
  EXPECT_FLOAT_EQ(viewModel().map.lonMin, before.lonMin);
  EXPECT_EQ(window->session().currentStation.cursor().index, 5);
}

}  // namespace
}  // namespace qel::test
