// The GEBCO gazetteer shown as a user shows it (Ctrl+G over the map, the
// database and a marker colour chosen, OK) on the global map of the public
// P16C section, then every view mode taken from the background menu: the
// deeps are marked where they lie on the station map, or in the SURFACE
// mode on each map-type window in its own placement, and no mark lies
// between or across the windows (gazetteer_oracle.h). A place is named in a
// popup only where the pointer rests on its mark, and the popup takes no click.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/dialog_answers.h"
#include "tests/qelmp/mainwin/window/gazetteer_oracle.h"
#include "tests/qelmp/mainwin/window/gazetteer_shown.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"

namespace qel::test {
namespace {

// A marker colour that no layout of the section draws in otherwise (magenta).
constexpr int kMarkerColour = 13;

class GazetteerPlacesTest : public UserWindowTest {
 protected:
  // Ctrl+G with the pointer over the map: the GEBCO deeps in the marker colour.
  void showGazetteer() { showGebcoPlaces(*window, prompter, kMarkerColour); }
  void inMode(int item) {
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {item}));
  }
  // P16C on the global map, the whole canvas in view, the deeps shown.
  void openWithPlaces(const std::string& name) {
    openP16C(name);
    showWholeCanvas(*window);
    ASSERT_TRUE(
        chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), {cmd::GlobalMap}));  // Global Map
    ASSERT_NO_FATAL_FAILURE(showGazetteer());
    places = singlePointPlaces(kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt");
    ASSERT_GT(places.size(), 10u);
  }
  // Where the station map shows the first place it shows.
  void firstPlaceOnTheMap(QPoint& at) {
    const std::vector<ShownMap> maps = shownMaps(*window);
    ASSERT_FALSE(maps.empty());
    std::optional<QPoint> place;
    for (size_t k = 0; k < places.size() && !place; ++k) place = maps[0].pixelOf(places[k].lon, places[k].lat);
    ASSERT_TRUE(place.has_value());
    at = *place;
  }
  std::vector<GazetteerPlace> places;
};

TEST_F(GazetteerPlacesTest, PlacesAreMarkedOnlyWhereAMapShowsThemInEveryMode) {
  ASSERT_NO_FATAL_FAILURE(openWithPlaces("places"));
  const QRgb colour = paletteColour(kMarkerColour);
  for (const ModeEntry& mode : kModes) {
    ASSERT_NO_FATAL_FAILURE(inMode(mode.item));
    if (mode.viewMode == kViewSection) loadSection();
    EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << mode.name;
  }
  // Two map-type windows in place of the map, and a Redraw of one of them.
  ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), cmd::TemplateSurface2}));
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSurface);
  EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << "SURFACE 2 Win";
  ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 2), {cmd::Redraw}));
  EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << "SURFACE 2 Win, window 2 redrawn";
}

// The pointer resting on a place names it; a right click on the place is no
// rest: neither under the menu it opens nor after it is left is the place
// named and drawn over, until the pointer rests on it again.
TEST_F(GazetteerPlacesTest, APlaceIsNamedOnlyWhereThePointerRestsNotUnderAMenu) {
  ASSERT_NO_FATAL_FAILURE(openWithPlaces("named"));
  QPoint place;
  ASSERT_NO_FATAL_FAILURE(firstPlaceOnTheMap(place));
  const QPoint at = place + QPoint(2, 1);
  bool namedUnderTheMenu = true;
  clickInContextMenu(window->canvas(), at, [&](QMenu*) {
    QTest::qWait(900);  // well past the rest that names a place
    namedUnderTheMenu = window->popupWin() != nullptr;
    return false;
  });
  EXPECT_FALSE(namedUnderTheMenu);
  QTest::qWait(900);
  EXPECT_EQ(window->popupWin(), nullptr) << "after the menu was left";
  EXPECT_EQ(gazetteerFaults(*window, places, paletteColour(kMarkerColour)), "");
  movePointer(window->canvas(), at + QPoint(1, 0));
  ASSERT_TRUE(pumpUntil([&] { return window->popupWin() != nullptr; })) << "a rest names it";
  EXPECT_EQ(window->popupWin()->kind(), kPopupGazetteer);
}

// A click on a place's mark, then a command chosen with the pointer on its
// menu item, its dialog changed and OK'd (General Settings from the menu
// bar, Map Properties from the menu opened on the place): the redraws
// after them start the rest at the mark again, but the pointer rests
// elsewhere, so the place is not named and keeps its colour.
TEST_F(GazetteerPlacesTest, AfterAClickOnAPlaceOnlyTheRestingPointerNamesIt) {
  ASSERT_NO_FATAL_FAILURE(openWithPlaces("stale"));
  QPoint place;
  ASSERT_NO_FATAL_FAILURE(firstPlaceOnTheMap(place));
  const QPoint at = place + QPoint(1, 1);
  const auto onTheItem = [&](QMenu* open, const MenuPath& path) {
    // The right button that opened the menu is still down for QTest, whose
    // moves then leave the system cursor where it was.
    QCursor::setPos(open->mapToGlobal(open->actionGeometry(stepAction(*window, open, path[0])).center()));
    return clickThrough(*window, open, path);
  };
  // General Settings changed, the map's own properties kept (a change there
  // would take the places off the map).
  const struct {
    const char* name;
    DialogAnswer answer;
    std::function<bool()> choose;
  } commands[] = {
      {"General Settings from the menu bar", DialogAnswer::Change,
       [&] { return chooseFromMenuBar(*window, MenuKey::Conf, {cmd::GeneralSettings}); }},
      {"Map Properties from the menu on the place", DialogAnswer::NothingChosen,
       [&] {
         return clickInContextMenu(window->canvas(), at,
                                   [&](QMenu* open) { return onTheItem(open, {cmd::DisplayOptions}); });
       }},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    prompter.onEveryDialog([&](QDialog& dialog) { return answerDialog(dialog, command.answer, ""); });
    movePointer(window->canvas(), at);
    QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(command.choose());
    QTest::qWait(900);  // well past the rest that names a place
    EXPECT_EQ(window->popupWin(), nullptr);
    EXPECT_EQ(gazetteerFaults(*window, places, paletteColour(kMarkerColour)), "");
  }
}

// On the map round the section, resting on a station's dot where no place
// is marked names nothing, though few places are marked, and a click there,
// as the window gets it from the pointer, picks that station.
// A place named under the pointer takes no click: a click on its name picks
// the station nearest to the click.
TEST_F(GazetteerPlacesTest, APlaceIsNamedOnlyUnderThePointerAndTakesNoClick) {
  openP16C("dots");
  // The map round the section, where few places are marked, far apart.
  sectionDomain();
  viewModel().map.redraw = 1;
  dispatch(cmd::Redraw);  // Redraw (All)
  showWholeCanvas(*window);
  ASSERT_NO_FATAL_FAILURE(showGazetteer());
  places = singlePointPlaces(kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt");
  const std::vector<ShownMap> maps = shownMaps(*window);
  ASSERT_FALSE(maps.empty());
  // Where the places' marks lie: every point of every feature.
  std::vector<QPoint> marks;
  for (const GazetteerPlace& p : featurePoints(kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt"))
    if (const std::optional<QPoint> mark = maps[0].pixelOf(p.lon, p.lat)) marks.push_back(*mark);
  ASSERT_FALSE(marks.empty());
  RCollection& c = window->session().collection;
  // Each valid station's dot, by its position in the valid list.
  std::vector<QPoint> dots(static_cast<size_t>(c.selection.validCount) + 1);
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry e;
    RStation s;
    ASSERT_TRUE(c.readValidStation(k, e) && c.readStation(e.station, &s, 0) == 0);
    dots[static_cast<size_t>(k)] = mapPositionPixel(s.header.lon, s.header.lat);
  }
  const auto dotOf = [&](int k) { return dots[static_cast<size_t>(k)]; };
  const auto distance = [](QPoint a, QPoint b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
  const auto current = [&] { return c.currentStation().cursor().index; };
  const auto clickAsThePointer = [&](QPoint onCanvas) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      window->canvas()->mapTo(window.data(), onCanvas));
    QApplication::processEvents();
  };
  // The dot on the map farthest from every mark, away from the current station's.
  int lone = 0;
  double loneGap = 0;
  for (int k = 1; k <= c.selection.validCount; ++k) {
    if (!maps[0].box.contains(dotOf(k)) || distance(dotOf(k), dotOf(current())) < 10) continue;
    double gap = 1e9;
    for (const QPoint mark : marks) gap = std::min(gap, distance(dotOf(k), mark));
    if (gap > loneGap) {
      lone = k;
      loneGap = gap;
    }
  }
  ASSERT_GT(loneGap, 8.0) << "a station's dot away from the places";
  movePointer(window->canvas(), dotOf(lone));
  QTest::qWait(900);
  EXPECT_EQ(window->popupWin(), nullptr) << "resting on a station's dot with no place marked there";
  clickAsThePointer(dotOf(lone));
  EXPECT_LE(distance(dotOf(current()), dotOf(lone)), 2.0) << "the click on the dot picked its station";

  // A place named where the pointer rests on it; a click on a point its
  // name covers picks the station nearest to that point.
  const QPoint mark = marks.front();
  movePointer(window->canvas(), mark);
  ASSERT_TRUE(pumpUntil([&] { return window->popupWin() != nullptr; })) << "resting on a place names it";
  const QRect named(window->canvas()->mapFrom(window.data(), window->popupWin()->pos()), window->popupWin()->size());
  const auto nearestDistance = [&](QPoint p) {
    double d = 1e9;
    for (int k = 1; k <= c.selection.validCount; ++k) d = std::min(d, distance(dotOf(k), p));
    return d;
  };
  std::optional<QPoint> under;
  for (int y = named.top() + 2; y < named.bottom() - 1 && !under; y += 3)
    for (int x = named.left() + 2; x < named.right() - 1 && !under; x += 3)
      if (distance(dotOf(current()), QPoint(x, y)) > nearestDistance(QPoint(x, y)) + 3.0) under = QPoint(x, y);
  ASSERT_TRUE(under.has_value()) << "a point under the name nearer to another station than to the current one";
  clickAsThePointer(*under);
  EXPECT_LE(distance(dotOf(current()), *under), nearestDistance(*under) + 1.5)
      << "the click under the name picked the station nearest to it";
}

}  // namespace
}  // namespace qel::test
