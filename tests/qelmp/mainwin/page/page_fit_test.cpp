// The page follows the window, not the screen: on a screen larger than the
// window (2560 x 1440), at the size the window opens with and at sizes a
// user gives it (1440 x 900, the default window of a 1600 x 1000 screen,
// and 1920 x 1080), every layout of every view mode is drawn whole in the
// scroll view: the ink of its frames, ticks, labels and axis titles, the
// bottom row's included, lies inside the part of the canvas the view shows,
// clear of its edges, without scrolling. Judged on the pixels the screen
// shows.
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"

namespace qel::test {
namespace {

struct Layout {
  const char* name;
  int mode;      // the view mode, switched to from the background menu
  int template_; // the layout template chosen in it; 0: the mode's own layout
};

// Each view mode, and the layouts whose bottom row or second window the
// first views hid.
constexpr Layout kLayouts[] = {{"MAP Mode", kViewMap, 0},
                               {"STATION 6 Win", kViewStation, cmd::TemplateStation6},
                               {"SCATTER 2 Win", kViewScatter, cmd::TemplateScatter2},
                               {"SCATTER 6 Win", kViewScatter, cmd::TemplateScatter6},
                               {"SECTION 2 Win", kViewSection, cmd::TemplateSection2},
                               {"SECTION 5 Win", kViewSection, cmd::TemplateSection5},
                               {"SURFACE 12 Win", kViewSurface, cmd::TemplateSurface12}};

class PageFitTest : public UserWindowTest {
 protected:
  // The part of the canvas the scroll view shows, in canvas pixels.
  QRect shownPart() const {
    const QWidget* view = window->scrollView()->viewport();
    const QPoint corner = window->canvas()->mapFrom(view, QPoint(0, 0));
    return QRect(corner, view->size()) & window->canvas()->rect();
  }

  void useLayout(const Layout& layout) {
    if (window->session().runStatus.viewMode() != layout.mode) {
      ASSERT_TRUE(
          chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {cmd::StationMode + layout.mode}));
    }
    if (layout.template_ != 0) {
      ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), layout.template_}));
    }
    ASSERT_EQ(window->session().runStatus.viewMode(), layout.mode) << layout.name;
    // The SECTION windows show the loaded section's stations.
    if (layout.mode == kViewSection) loadSection();
  }

  // What the screen shows holds the whole page: the canvas needs no
  // scrolling, and all it paints lies in the view, clear of its edges.
  void expectPageInView(const std::string& what) {
    SCOPED_TRACE(what);
    const QRect shown = shownPart();
    EXPECT_EQ(shown, window->canvas()->rect()) << "the canvas of " << window->canvas()->width() << " x "
                                               << window->canvas()->height() << " scrolls in a view of "
                                               << shown.width() << " x " << shown.height();
    const QImage screen = screenPixels(*window, window->canvas()->rect());
    expectWindowFramesDrawn(screen);
    const QRect painted = paintedBox(screen, screen.rect());
    ASSERT_FALSE(painted.isEmpty()) << "nothing drawn";
    EXPECT_TRUE(shown.adjusted(1, 1, -1, -1).contains(painted))
        << "the page's ink from (" << painted.left() << ", " << painted.top() << ") to (" << painted.right() << ", "
        << painted.bottom() << ") beyond the view's (" << shown.left() << ", " << shown.top() << ") to ("
        << shown.right() << ", " << shown.bottom() << ")";
  }

  void expectEveryLayoutInView(const std::string& size) {
    for (const Layout& layout : kLayouts) {
      ASSERT_NO_FATAL_FAILURE(useLayout(layout));
      expectPageInView(size + ", " + layout.name);
    }
  }
};

TEST_F(PageFitTest, EveryLayoutIsInViewAtTheOpeningSizeAndAtSizesAUserSets) {
  ASSERT_GT(QGuiApplication::primaryScreen()->geometry().width(), 2000) << "the suite's screen is not the wide one";
  openP16C("fit");
  sectionDomain();
  expectEveryLayoutInView("as opened, " + std::to_string(window->width()) + " x " + std::to_string(window->height()));
  for (const QSize size : {QSize(1440, 900), QSize(1920, 1080)}) {
    resizeSettled(*window, size);
    ASSERT_EQ(window->size(), size);
    expectEveryLayoutInView(std::to_string(size.width()) + " x " + std::to_string(size.height()));
  }
}

// A user's resize is drawn again once it has settled: the layout shown is
// the same, at the scale of the new view, with the current station kept.
TEST_F(PageFitTest, AResizeDrawsTheLayoutAgainAtTheNewScaleKeepingTheCurrentStation) {
  openP16C("resized");
  QTest::keyClick(window.data(), Qt::Key_Right);
  QTest::keyClick(window.data(), Qt::Key_Right);
  const int station = window->session().currentStation.cursor().index;
  ASSERT_GT(station, 1);
  const float before = VX.pixPerPage;
  resizeSettled(*window, QSize(1440, 900));
  EXPECT_LT(VX.pixPerPage, before);
  EXPECT_EQ(window->session().currentStation.cursor().index, station);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  expectPageInView("1440 x 900");
  expectWindowFramesDrawn(grabCanvas());
  EXPECT_EQ(currentStationFaults(*window), "");
}

}  // namespace
}  // namespace qel::test
