// The map and view commands run on a session without a main window: the
// view modes drawn, what a redraw names, and the map domain changed or
// left as it was.
#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <optional>
#include <utility>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/commands/command_groups_fixture.h"

namespace qel::test {
namespace {

// Pixels of the rectangle that are not the canvas's white.
int inkIn(const QImage& image, const QRect& rect) {
  int ink = 0;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
  return ink;
}

class MapViewCommandsTest : public CommandGroupsTest {
 protected:
  MapViewCommands commands{session, views, viewModel(), ui, CommandTable()};
};

TEST_F(MapViewCommandsTest, ScatterModeDrawsEachOfItsWindows) {
  openSample();
  views.redraw({.map = true});
  ASSERT_TRUE(commands.handles(cmd::ScatterMode));
  EXPECT_EQ(commands.run(cmd::ScatterMode), std::nullopt) << "the view mode is drawn as it is entered";
  ASSERT_EQ(session.runStatus.viewMode(), kViewScatter);
  const QImage image = canvasImage();
  const int windows = viewModel().windowCounts[kViewScatter];
  ASSERT_GE(windows, 1);
  for (int n = 1; n <= windows; ++n) {
    const QRect rect = views.layoutGeometry().windowRect(n);
    ASSERT_FALSE(rect.isEmpty()) << n;
    // Frame, axes and the stations' samples: far more than a frame's outline.
    EXPECT_GT(inkIn(image, rect), 2 * (rect.width() + rect.height())) << "window " << n;
  }
}

struct RedrawCase {
  int pointerWindow;
  RedrawRequest expected;
};

TEST_F(MapViewCommandsTest, RedrawNamesWhatLiesUnderThePointer) {
  openSample();
  for (const RedrawCase& c :
       {RedrawCase{-1, {.allWindows = true}}, RedrawCase{0, {.map = true}}, RedrawCase{2, {.window = 2}}}) {
    ui.window = c.pointerWindow;
    const std::optional<RedrawRequest> request = commands.run(cmd::Redraw);
    ASSERT_TRUE(request.has_value()) << c.pointerWindow;
    EXPECT_EQ(request->map, c.expected.map) << c.pointerWindow;
    EXPECT_EQ(request->window, c.expected.window) << c.pointerWindow;
    EXPECT_EQ(request->allWindows, c.expected.allWindows) << c.pointerWindow;
  }
  EXPECT_TRUE(ui.drawn.empty()) << "the window draws what the command returns";
}

// On a map of the section's band the global map is a change of the map and
// of the layout; asked again it changes nothing, and the view snapshot it
// took goes.
TEST_F(MapViewCommandsTest, GlobalMapChangesTheMapOnce) {
  openSample();
  clampMapDomain(viewModel(), session.collection, -170.0f, -60.0f, -140.0f, 60.0f);
  const int level = views.viewUndo().level();
  const std::optional<RedrawRequest> first = commands.run(cmd::GlobalMap);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->map);
  EXPECT_TRUE(first->layout);
  EXPECT_EQ(views.viewUndo().level(), level + 1);
  const int shown = collectionHost.currentStationShown;
  const MapSettings& map = viewModel().map;
  EXPECT_EQ(map.lonMax - map.lonMin, 360.0f);
  EXPECT_EQ(map.latMin, -90.0f);
  EXPECT_EQ(map.latMax, 90.0f);
  EXPECT_EQ(commands.run(cmd::GlobalMap), std::nullopt);
  EXPECT_EQ(views.viewUndo().level(), level + 1) << "the second snapshot is taken back";
  EXPECT_GT(collectionHost.currentStationShown, shown) << "the current station is shown again";
}

TEST_F(MapViewCommandsTest, CommandsLeftToTheWindowRunThroughItsTable) {
  int ran = 0;
  CommandTable window;
  window.add({cmd::EditSelectionCriteria}, [&ran](MenuCommandId) -> std::optional<RedrawRequest> {
    ++ran;
    return RedrawRequest{.window = 1};
  });
  MapViewCommands group{session, views, viewModel(), ui, std::move(window)};
  EXPECT_TRUE(group.handles(cmd::EditSelectionCriteria));
  EXPECT_FALSE(group.handles(cmd::NewCollection)) << "File > New is another group's";
  const std::optional<RedrawRequest> request = group.run(cmd::EditSelectionCriteria);
  EXPECT_EQ(ran, 1);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->window, 1);
}

}  // namespace
}  // namespace qel::test
