// The graphics-object commands alone, on the public P16C section drawn
// without the main window and with a replot driver that only notes what it
// is asked: the canvas they install for the objects, what each command
// redraws, a deleted object gone after its snapshot, and an object written
// to a ".gob" file and read back into another window.
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/model/gobject_table_screen.h"
#include "qelmp/views/objects/object_commands.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPainter>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

// Runs the object commands against a recorder in place of real drawing: the three Replot callbacks
// append a word to calls, so a test sees which redraws were asked for and in what order. The tests
// put objects into the shared graphics-object table, call a command by table index, and then look
// at the table, at calls and at the view model. The notes pile up, so a test clears calls just
// before the step it wants to watch.
class ObjectCommandsTest : public ViewsTest {
 protected:
  ObjectCommandsTest() { gobjectTable().removeAll(); }

  // A line of window with drawing order order (0 before the data, 1 after).
  GObject& lineOf(int window, int order) {
    GObject* o = gobjectTable().create(GO_LINE, 0, window, window, static_cast<int16_t>(order), 0, 2);
    return *o;
  }

  std::vector<std::string> calls;
  // Seen by the commands even when it changes later: the canvas test assigns it after they are
  // built and finds 1.5 and 2.5 in the scene.
  PageOrigin origin;
  LayoutGeometry geometry{views.runStatus(), collection, viewModel()};
  // Declared last because members are built in declaration order and this one takes geometry and
  // origin and writes to calls; it is also destroyed first.
  ObjectCommands commands{viewHost, views.runStatus(), viewModel(), geometry, origin,
                          ObjectCommands::Replot{[this](const RedrawRequest& r) {
                                                   // A request for the map is noted without its window
                                                   // number.
                                                   calls.push_back(r.map ? "redraw map"
                                                                         : "redraw window " + std::to_string(r.window));
                                                 },
                                                 [this] { calls.push_back("map"); },
                                                 [this] { calls.push_back("snapshot"); }}};
};

TEST_F(ObjectCommandsTest, AreTheObjectsCanvasWhileTheyLive) {
  EXPECT_EQ(gobjectScreen(), &commands);
  EXPECT_EQ(commands.objectPainter(), canvas.painter);
  origin = PageOrigin{1.5f, 2.5f};
  views.runStatus().setViewMode(kViewScatter);
  const GObjectScene scene = commands.objectScene();
  EXPECT_EQ(&scene.model, &viewModel());
  EXPECT_EQ(scene.viewMode, kViewScatter);
  EXPECT_EQ(scene.pageOffsetX, 1.5f);
  EXPECT_EQ(scene.pageOffsetY, 2.5f);
  {
    // The empty Replot is enough here, as nothing in this block asks for a redraw.
    ObjectCommands other{viewHost, views.runStatus(), viewModel(), geometry, origin, {}};
    EXPECT_EQ(gobjectScreen(), &other);
  }
  // The canvas is one slot and not a stack: the inner commands took it over, and their end leaves
  // it null although the outer ones still live.
  EXPECT_EQ(gobjectScreen(), nullptr) << "no canvas once the commands are gone";
}

TEST_F(ObjectCommandsTest, AChangeAsksForTheWindowOfTheViewModeOrTheMap) {
  struct Row {
    int mode;
    int window;
    bool map;
    int marked;  // data window asked for, 0 none
  };
  // In a scatter view window 2 is asked for by number, while 0 and -1 name no data window and turn
  // into the map; in the map view even window 3 does. A map request carries window 0.
  for (const Row row : {Row{kViewScatter, 2, false, 2}, Row{kViewScatter, 0, true, 0}, Row{kViewScatter, -1, true, 0},
                        Row{kViewMap, 3, true, 0}}) {
    SCOPED_TRACE(row.window);
    views.runStatus().setViewMode(row.mode);
    const RedrawRequest request = commands.changeOf(row.window);
    EXPECT_EQ(request.map, row.map);
    EXPECT_EQ(request.window, row.marked);
  }
}

TEST_F(ObjectCommandsTest, AChangedObjectIsShownByItsDrawingOrder) {
  struct Row {
    int order;
    std::vector<std::string> calls;
  };
  openP16C();
  useTemplate(cmd::TemplateScatter2);
  // Order 1 lies on top of the data, so the second callback is enough; order 0 lies under it, so
  // window 1 has to be drawn again.
  for (const Row& row : {Row{1, {"map"}}, Row{0, {"redraw window 1"}}}) {
    SCOPED_TRACE(row.order);
    calls.clear();
    commands.showChangedObject(1, row.order);
    EXPECT_EQ(calls, row.calls);
  }
}

TEST_F(ObjectCommandsTest, DeletesAnObjectAfterASnapshot) {
  openP16C();
  useTemplate(cmd::TemplateScatter2);
  // Clears whatever the template placed, so that the two lines get the indices 0 and 1.
  gobjectTable().removeAll();
  lineOf(1, 0);
  lineOf(2, 1);
  // Reset here so that the Unsaved checked at the end can come from the deletion alone.
  viewModel().configChange = ConfigChange::None;
  calls.clear();
  commands.deleteObject(5);
  EXPECT_TRUE(calls.empty()) << "no such object";
  commands.deleteObject(0);
  ASSERT_EQ(gobjectTable().count(), 1);
  // The line of window 2 has moved down from index 1 to 0: indices after a deleted object shift.
  EXPECT_EQ(getGObjectProperty(gobjectTable().at(0), GOPROP_PARENT), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"snapshot", "redraw window 1"}));
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
}

TEST_F(ObjectCommandsTest, AnExportedObjectIsImportedIntoAnotherWindow) {
  openP16C();
  useTemplate(cmd::TemplateScatter2);
  gobjectTable().removeAll();
  auto& line = std::get<GOPath>(lineOf(1, 0).body);
  // Binary fractions, which floats hold exactly, so the values read back can be compared with
  // EXPECT_EQ.
  line.x = {0.25f, 0.75f};
  line.y = {0.5f, 0.125f};
  const std::string file = dir.file("line.gob");
  EXPECT_EQ(commands.exportObject(3, file), 0) << "no such object";
  // The export asks for a comment in a dialog; 0 is QDialog::Rejected, and the object is written
  // all the same.
  prompter.onDialog([](QDialog&) { return 0; });  // no comment
  ASSERT_EQ(commands.exportObject(0, file), 1);
  calls.clear();
  ASSERT_EQ(commands.importObjects(file, 2), 1);
  // The import appends: the exported line keeps index 0 and the copy gets index 1.
  ASSERT_EQ(gobjectTable().count(), 2);
  const GObject& read = gobjectTable().at(1);
  EXPECT_EQ(read.type, GO_POLYLINE) << "a straight line is kept as a polyline";
  EXPECT_EQ(getGObjectProperty(read, GOPROP_PARENT), 2);
  const auto& path = std::get<GOPath>(read.body);
  EXPECT_EQ(path.x[1], 0.75f);
  EXPECT_EQ(path.y[1], 0.125f);
  EXPECT_EQ(calls, (std::vector<std::string>{"redraw window 2"}));
}

TEST_F(ObjectCommandsTest, APressOnNoObjectIsNotUsedUp) {
  EXPECT_FALSE(commands.dragObject(0, 0));
  lineOf(1, 0);
  setGObjectProperty(gobjectTable().at(0), GOPROP_FIXED, 1);
  // The return value tells whether the press was taken, not whether something moved.
  EXPECT_TRUE(commands.dragObject(0, 0)) << "a fixed object takes the press and stays";
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace qel::test
