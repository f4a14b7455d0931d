// The station map's colour bar of the public P16C section, switched on as a
// user does (the map's Display Options, "Draw Color Bar", OK) in the
// layouts the view modes open with: what it adds to the screen lies off
// every data window's frame, ticks and titles (the window's pixel box with
// the margins its labels take), and in the MAP mode, where the map stands
// alone, right of the map. Where it stands over the map, the gazetteer's
// places keep off it: their marks, their names under a resting pointer and
// the highlight of a named feature.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/gazetteer_oracle.h"
#include "tests/qelmp/mainwin/window/gazetteer_shown.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"

namespace qel::test {
namespace {

class MapColourBarTest : public UserWindowTest {
 protected:
  void drawColourBar(bool on) {
    prompter.onDialog([on](QDialog& d) {
      auto& dialog = dynamic_cast<mapdoptDlg&>(d);
      dialog.DrawColorBarCheck->setChecked(on);
      dialog.OKButton->click();
      return dialog.result();
    });
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), {cmd::DisplayOptions}));
  }
  QImage screen() { return screenPixels(*window, window->canvas()->rect()); }
  // The box round the pixels in which two screens differ.
  static QRect changedBox(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  }
  // The bar over the station map and the places on it.
  struct BarOverPlaces {
    QRect bar;
    std::vector<GazetteerPlace> points;  // every point of every feature
    ShownMap map;
  };
  // The whole canvas in view, the colour bar switched on and found where it
  // stands (the pixels it changed), then the GEBCO places shown in the
  // marker colour.
  void showBarAndPlaces(int markerColour, BarOverPlaces& shown) {
    showWholeCanvas(*window);
    const QImage bare = screen();
    ASSERT_NO_FATAL_FAILURE(drawColourBar(true));
    shown.bar = changedBox(bare, screen());
    ASSERT_FALSE(shown.bar.isEmpty()) << "no colour bar drawn";
    ASSERT_NO_FATAL_FAILURE(showGebcoPlaces(*window, prompter, markerColour));
    shown.points = featurePoints(kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt");
    const std::vector<ShownMap> maps = shownMaps(*window);
    ASSERT_EQ(maps.size(), 1u);
    shown.map = maps[0];
  }

  // Data window n with the margins its labels take: tick labels and title
  // left of the frame and below it, a title above it.
  static QRect labelledWindow(const WindowSettings& w) {
    const auto cm = [](float length) { return static_cast<int>(length * VX.pixPerPage); };
    const int* b = w.pixelBox;
    return QRect(QPoint(b[0], b[1]), QPoint(b[2], b[3])).adjusted(-cm(1.6f), -cm(0.3f), cm(0.3f), cm(1.2f));
  }
};

TEST_F(MapColourBarTest, TheColourBarCoversNoWindowsFrameTicksOrTitles) {
  openP16C("colourbar");
  showWholeCanvas(*window);
  for (const ModeEntry& mode : kModes) {
    if (mode.viewMode == kViewSurface) continue;  // no station map there
    SCOPED_TRACE(mode.name);
    if (window->session().runStatus.viewMode() != mode.viewMode) {
      ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {mode.item}));
    }
    if (mode.viewMode == kViewSection) loadSection();
    ASSERT_NO_FATAL_FAILURE(drawColourBar(false));
    const QImage without = screen();
    ASSERT_NO_FATAL_FAILURE(drawColourBar(true));
    const QImage with = screen();
    ASSERT_EQ(with.size(), without.size());
    const int* m = viewModel().map.pixelBox;
    int added = 0, rightOfMap = 0;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x) {
        if (with.pixel(x, y) == without.pixel(x, y)) continue;
        ++added;
        rightOfMap += x > m[2] ? 1 : 0;
        for (int n = 1; mode.viewMode >= kViewStation && n <= viewModel().windowCounts[mode.viewMode]; ++n)
          if (labelledWindow(viewModel().window(mode.viewMode, n)).contains(x, y))
            ADD_FAILURE() << "the colour bar covers window " << n << " at (" << x << ", " << y << ")";
        if (HasFailure()) return;
      }
    EXPECT_GT(added, 200) << "no colour bar drawn";
    if (mode.viewMode == kViewMap) {
      EXPECT_GT(rightOfMap, 100) << "the colour bar beside the map alone";
    }
  }
}

// Where the bar stands over the map (the STATION layout leaves no room
// beside it), the places of the gazetteer keep off its boxes and their
// labels: with the places shown, the bar's pixels are those it has alone.
TEST_F(MapColourBarTest, GazetteerMarksKeepOffTheColourBarOverTheMap) {
  openP16C("colourbar");
  showWholeCanvas(*window);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewStation);
  const QImage bare = screen();
  ASSERT_NO_FATAL_FAILURE(drawColourBar(true));
  const QImage withBar = screen();
  const QRect bar = changedBox(bare, withBar);
  const int* m = viewModel().map.pixelBox;
  ASSERT_FALSE(bar.isEmpty()) << "no colour bar drawn";
  ASSERT_LE(bar.right(), m[2] + 1) << "the bar stands over the map";
  ASSERT_NO_FATAL_FAILURE(showGebcoPlaces(*window, prompter, 12));
  const QImage withPlaces = screen();
  int covered = 0, marked = 0;
  for (int y = 0; y < bare.height(); ++y)
    for (int x = 0; x < bare.width(); ++x) {
      if (withPlaces.pixel(x, y) == withBar.pixel(x, y)) continue;
      ++marked;
      covered += bar.contains(x, y) ? 1 : 0;
    }
  EXPECT_GT(marked, 100) << "no places shown";
  EXPECT_EQ(covered, 0) << "places drawn over the colour bar";
}

// A place whose mark the bar hides is not named where the pointer rests on
// the bar over it; a place marked beside the bar is, as before.
TEST_F(MapColourBarTest, APlaceHiddenUnderTheColourBarIsNotNamed) {
  openP16C("hidden");
  BarOverPlaces placed;
  ASSERT_NO_FATAL_FAILURE(showBarAndPlaces(12, placed));
  const QRect& bar = placed.bar;
  const std::vector<GazetteerPlace>& points = placed.points;
  // Where each point of every feature lies on the map.
  std::vector<std::pair<QPoint, std::string>> marks;
  for (const GazetteerPlace& p : points)
    if (const std::optional<QPoint> at = placed.map.pixelOf(p.lon, p.lat)) marks.emplace_back(*at, p.name);
  const auto alone = [&](QPoint at, const std::function<bool(QPoint)>& near) {
    return std::none_of(marks.begin(), marks.end(), [&](const auto& mark) {
      return mark.first != at && near(mark.first) && (mark.first - at).manhattanLength() < 16;
    });
  };
  // A mark well inside the bar, no visible mark near it; a mark well off
  // the bar, alone.
  const QRect inside = bar.adjusted(4, 4, -4, -4), beside = bar.adjusted(-16, -16, 16, 16);
  std::optional<QPoint> hidden, shown;
  std::string shownName;
  for (const auto& [at, name] : marks) {
    if (!hidden && inside.contains(at) && alone(at, [&](QPoint p) { return !inside.contains(p); })) hidden = at;
    if (!shown && !beside.contains(at) && alone(at, [](QPoint) { return true; })) {
      shown = at;
      shownName = name;
    }
  }
  ASSERT_TRUE(hidden.has_value()) << "no place lies under the bar";
  ASSERT_TRUE(shown.has_value()) << "no place lies alone off the bar";

  movePointer(window->canvas(), *hidden);
  QTest::qWait(900);  // well past the rest that names a place
  EXPECT_EQ(window->popupWin(), nullptr) << "resting on the bar over a hidden place at (" << hidden->x() << ", "
                                         << hidden->y() << ")";
  movePointer(window->canvas(), *shown);
  ASSERT_TRUE(pumpUntil([&] { return window->popupWin() != nullptr; })) << "resting on a place beside the bar";
  EXPECT_EQ(window->popupWin()->kind(), kPopupGazetteer);
  EXPECT_EQ(QString::fromStdString(window->popupWin()->text()).toLower(), QString::fromStdString(shownName).toLower());
}

// A feature named where the pointer rests on its mark beside the bar is
// highlighted (over its marks, drawn here in magenta); where it runs on
// under the bar, the bar keeps its pixels.
TEST_F(MapColourBarTest, ANamedFeatureIsHighlightedOffTheColourBar) {
  openP16C("highlight");
  // The North Atlantic, where a fracture zone runs east under the bar.
  clampMapDomain(viewModel(), window->session().collection, -70.0f, 40.0f, -22.0f, 65.0f);
  viewModel().map.redraw = 1;
  dispatch(cmd::Redraw);
  BarOverPlaces placed;
  ASSERT_NO_FATAL_FAILURE(showBarAndPlaces(13, placed));
  const QRect& bar = placed.bar;
  const std::vector<GazetteerPlace>& points = placed.points;
  // The first point, off the bar, of a feature that has points under it.
  std::optional<QPoint> start;
  std::string name;
  for (const GazetteerPlace& p : points) {
    const std::optional<QPoint> at = placed.map.pixelOf(p.lon, p.lat);
    if (!at || bar.adjusted(-8, -8, 8, 8).contains(*at)) continue;
    const bool runsUnder = std::any_of(points.begin(), points.end(), [&](const GazetteerPlace& q) {
      const std::optional<QPoint> other = placed.map.pixelOf(q.lon, q.lat);
      return q.name == p.name && other && bar.adjusted(4, 4, -4, -4).contains(*other);
    });
    if (runsUnder) {
      start = at;
      name = p.name;
      break;
    }
  }
  ASSERT_TRUE(start.has_value()) << "no feature runs under the bar";
  const QImage unnamed = screen();
  movePointer(window->canvas(), *start);
  ASSERT_TRUE(pumpUntil([&] { return window->popupWin() != nullptr; })) << "resting on " << name;
  ASSERT_EQ(window->popupWin()->kind(), kPopupGazetteer);
  const QImage named = screen();
  const QRect cover = popupCover(*window);
  int highlighted = 0, underBar = 0;
  for (int y = 0; y < named.height(); ++y)
    for (int x = 0; x < named.width(); ++x) {
      if (named.pixel(x, y) == unnamed.pixel(x, y) || cover.contains(x, y)) continue;
      ++highlighted;
      underBar += bar.contains(x, y) ? 1 : 0;
    }
  EXPECT_GT(highlighted, 20) << name << " not highlighted";
  EXPECT_EQ(underBar, 0) << name << " highlighted over the colour bar";
}

}  // namespace
}  // namespace qel::test
