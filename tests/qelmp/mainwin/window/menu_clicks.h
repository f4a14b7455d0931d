#pragma once
// Chooses menu items as a user does: the menu-bar title clicked open, the
// item clicked in the open menu (a sub-menu clicked open on the way), a
// context menu opened by a right click on the canvas or the text strip and
// its item clicked while the menu runs its own loop. Events are pumped all
// along. An interactive tool a command starts is ended by Escape (typed
// while it waits), so that every command returns.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/timeouts.h"

namespace qel::test {

// Pumps events until done() or limitMs have passed; what done() said last,
// after the last events pumped.
inline bool pumpUntil(const std::function<bool()>& done, int limitMs = kWaitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Types Escape into every canvas tool or outlier inspection while it lives.
class ToolEnder {
 public:
  explicit ToolEnder(RAppWindow& window) {
    QObject::connect(&timer_, &QTimer::timeout, &window, [&window] {
      if (mCGS.idle == 0 || window.session().runStatus.runState() == kRunOutliers)
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    timer_.start(5);
  }

 private:
  QTimer timer_;
};

// A path to a menu item: command ids, and sub-menus as subMenuStep(key).
using MenuPath = std::vector<int>;
inline int subMenuStep(MenuKey key) { return -static_cast<int>(key) - 1; }

// The item with command id among menu's own actions; null when absent.
inline QAction* commandAction(QMenu* menu, int id) {
  for (QAction* a : menu->actions())
    if (!a->menu() && !a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}

// The action of the open menu that a step names; null when absent.
inline QAction* stepAction(const RAppWindow& window, QMenu* open, int step) {
  if (step >= 0) return commandAction(open, step);
  const QMenu* sub = window.menu(static_cast<MenuKey>(-step - 1));
  for (QAction* a : open->actions())
    if (a->menu() == sub) return a;
  return nullptr;
}

inline void closePopups() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// Clicks count steps through the open menu, step(menu, i) naming the
// action of each: each sub-menu clicked open, the last item clicked; false
// when a step is not shown or disabled (as the menu's opening left it).
inline bool clickSteps(QMenu* open, size_t count, const std::function<QAction*(QMenu*, size_t)>& step) {
  for (size_t i = 0; i < count; ++i) {
    QAction* action = step(open, i);
    if (!action || !action->isEnabled()) return false;
    const QRect where = open->actionGeometry(action);
    if (where.isEmpty()) return false;
    QTest::mouseMove(open, where.center());
    QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier, where.center());
    if (i + 1 == count) return true;
    QMenu* sub = action->menu();
    if (!sub || !pumpUntil([sub] { return sub->isVisible(); })) return false;
    open = sub;
  }
  return false;
}

// Follows path through the open menu.
inline bool clickThrough(const RAppWindow& window, QMenu* open, const MenuPath& path) {
  return clickSteps(open, path.size(), [&](QMenu* menu, size_t i) { return stepAction(window, menu, path[i]); });
}

// The menu-bar title of menu key clicked, then path clicked in it. True when
// the item was clicked (the command it runs has returned by then); else the
// menus are closed again.
inline bool chooseFromMenuBar(RAppWindow& window, MenuKey key, const MenuPath& path) {
  QMenu* top = window.menu(key);
  const QRect title = window.menuState().menuBar->actionGeometry(top->menuAction());
  if (title.isEmpty()) return false;
  QTest::mouseClick(window.menuState().menuBar, Qt::LeftButton, Qt::NoModifier, title.center());
  if (!pumpUntil([top] { return top->isVisible(); })) return false;
  const bool clicked = clickThrough(window, top, path);
  if (!clicked) closePopups();
  QApplication::processEvents();
  return clicked;
}

// Right click at `at` on widget (the canvas or the text strip), then
// click(menu) run on the context menu while it runs its own loop. False
// when no menu opened or click gave false (the menu is then closed).
inline bool clickInContextMenu(QWidget* widget, QPoint at, const std::function<bool(QMenu*)>& click) {
  bool clicked = false;
  // Looks for the menu from inside its own loop, until it shows or a second has passed.
  QTimer whileOpen;
  QElapsedTimer clock;
  QObject::connect(&whileOpen, &QTimer::timeout, [&] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open && clock.elapsed() < 1000) return;
    whileOpen.stop();
    if (open) clicked = click(open);
    if (!clicked) closePopups();
  });
  QTest::mouseMove(widget, at);
  clock.start();
  whileOpen.start(2);
  QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, at);
  QApplication::processEvents();
  return clicked;
}

// Right click at `at` on widget, then path clicked in the context menu.
inline bool chooseFromContextMenu(RAppWindow& window, QWidget* widget, QPoint at, const MenuPath& path) {
  return clickInContextMenu(widget, at, [&](QMenu* open) { return clickThrough(window, open, path); });
}

// A canvas pixel that no window of the layout covers, for the background menu.
inline QPoint backgroundPoint(RAppWindow& window) {
  const int w = window.canvasLayout().canvasWidth, h = window.canvasLayout().canvasHeight;
  for (const QPoint p : {QPoint(3, 3), QPoint(w - 4, 3), QPoint(3, h - 4), QPoint(w - 4, h - 4), QPoint(w / 2, 3)})
    if (window.views().layoutGeometry().windowAt(p.x(), p.y()) == -1) return p;
  ADD_FAILURE() << "no canvas pixel outside the windows";
  return {};
}

// The middle of window n (0 the map) of the current view mode.
inline QPoint windowCentre(const RAppWindow& window, int n) {
  const int* box =
      n == 0 ? viewModel().map.pixelBox : viewModel().window(window.session().runStatus.viewMode(), n).pixelBox;
  return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
}

// A view mode and the background menu's item that switches to it.
struct ModeEntry {
  const char* name;
  int viewMode;
  int item;
};
inline constexpr ModeEntry kModes[] = {{"MAP", kViewMap, cmd::MapMode},
                                       {"STATION", kViewStation, cmd::StationMode},
                                       {"SCATTER", kViewScatter, cmd::ScatterMode},
                                       {"SECTION", kViewSection, cmd::SectionMode},
                                       {"SURFACE", kViewSurface, cmd::SurfaceMode}};

// The real main window on P16C for tests that choose commands as a user
// does: no help browser or text viewer is started (each says so instead).
class UserWindowTest : public P16CWindowTest {
 protected:
  void SetUp() override {
    P16CWindowTest::SetUp();
    if (IsSkipped()) return;
    gBrowserCommand.clear();
    gViewerCommand.clear();
  }
};

}  // namespace qel::test
