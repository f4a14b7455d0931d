// The GEBCO gazetteer shown as a user shows it (Ctrl+G over the map, the
// database and a marker colour chosen, OK) on the global map of the public
// P16C section, then every view mode taken from the background menu: the
// deeps are marked where they lie on the station map, or in the SURFACE
// mode on each map-type window in its own placement, and no mark lies
// between or across the windows (gazetteer_oracle.h). A place is named in a
// popup only where the pointer rests.
#include <QMenu>
#include <QPoint>
#include <QRgb>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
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
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), {40961}));  // Global Map
    ASSERT_NO_FATAL_FAILURE(showGazetteer());
    places = singlePointPlaces(kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt");
    ASSERT_GT(places.size(), 10u);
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
  ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), 40229}));
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSurface);
  EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << "SURFACE 2 Win";
  ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 2), {40999}));
  EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << "SURFACE 2 Win, window 2 redrawn";
}

// The pointer resting on a place names it; a right click on the place is no
// rest: neither under the menu it opens nor after it is left is the place
// named and drawn over, until the pointer rests on it again.
TEST_F(GazetteerPlacesTest, APlaceIsNamedOnlyWhereThePointerRestsNotUnderAMenu) {
  ASSERT_NO_FATAL_FAILURE(openWithPlaces("named"));
  const std::vector<ShownMap> maps = shownMaps(*window);
  ASSERT_FALSE(maps.empty());
  std::optional<QPoint> place;
  for (size_t k = 0; k < places.size() && !place; ++k) place = maps[0].pixelOf(places[k].lon, places[k].lat);
  ASSERT_TRUE(place.has_value());
  const QPoint at = *place + QPoint(2, 1);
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

}  // namespace
}  // namespace qel::test
