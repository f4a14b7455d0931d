// The station map's colour bar of the public P16C section, switched on as a
// user does (the map's Display Options, "Draw Color Bar", OK) in the
// layouts the view modes open with: what it adds to the screen lies off
// every data window's frame, ticks and titles (the window's pixel box with
// the margins its labels take), and in the MAP mode, where the map stands
// alone, right of the map.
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
  showWholeCanvas(*window);
  const QImage bare = screen();
  ASSERT_NO_FATAL_FAILURE(drawColourBar(true));
  const QRect bar = changedBox(bare, screen());
  ASSERT_FALSE(bar.isEmpty()) << "no colour bar drawn";
  ASSERT_NO_FATAL_FAILURE(showGebcoPlaces(*window, prompter, 12));
  const std::vector<ShownMap> maps = shownMaps(*window);
  ASSERT_EQ(maps.size(), 1u);
  const std::string gazetteer = kP16CInstallTree + "include/gazetteers/GazetteerGEBCO.gzt";
  // Where each point of every feature lies on the map.
  std::vector<std::pair<QPoint, std::string>> marks;
  for (const GazetteerPlace& p : featurePoints(gazetteer))
    if (const std::optional<QPoint> at = maps[0].pixelOf(p.lon, p.lat)) marks.emplace_back(*at, p.name);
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

}  // namespace
}  // namespace qel::test
