// The GEBCO gazetteer shown as a user shows it (Ctrl+G over the map, the
// database and a marker colour chosen, OK) on the global map of the public
// P16C section, then every view mode taken from the background menu: the
// deeps are marked where they lie on the station map, or in the SURFACE
// mode on each map-type window in its own placement, and no mark lies
// between or across the windows (gazetteer_oracle.h).
#include <QRgb>
#include <gtest/gtest.h>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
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
};

TEST_F(GazetteerPlacesTest, PlacesAreMarkedOnlyWhereAMapShowsThemInEveryMode) {
  openP16C("places");
  showWholeCanvas(*window);
  ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), {40961}));  // Global Map
  ASSERT_NO_FATAL_FAILURE(showGazetteer());
  const std::vector<GazetteerPlace> places =
      singlePointPlaces(kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt");
  ASSERT_GT(places.size(), 10u);
  const QRgb colour = paletteColour(kMarkerColour);
  for (const ModeEntry& mode : kModes) {
    ASSERT_NO_FATAL_FAILURE(inMode(mode.item));
    if (mode.viewMode == kViewSection) loadSection();
    EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << mode.name;
  }
  // Two map-type windows in place of the map, and a Redraw of one of them.
  ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), 40229}));
  ASSERT_EQ(window->session().viewMode, kViewSurface);
  EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << "SURFACE 2 Win";
  ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 2), {40999}));
  EXPECT_EQ(gazetteerFaults(*window, places, colour), "") << "SURFACE 2 Win, window 2 redrawn";
}

}  // namespace
}  // namespace qel::test
