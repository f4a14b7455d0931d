// Every command of the menus chosen as a user chooses it, in every view
// mode: the menu-bar menus and the canvas's context menus (background, map,
// first data window) opened, each item clicked in the open menu. Dialogs
// and questions are closed unanswered, a canvas tool is left with Escape.
// The redraws let events through (the map pass's abort check, progress);
// under the sanitizers a menu or dialog deleted under its own signal, or a
// command run inside another, ends the run.
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>
#include <vector>

#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/gobjects.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"

namespace qel::test {
namespace {

// An item reached from an open menu: the texts of the sub-menus on the way,
// then the item's own text.
using TextPath = std::vector<QString>;

QAction* actionNamed(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->text() == text) return a;
  return nullptr;
}

// Clicks path through the open menu, opening sub-menus on the way.
bool clickTexts(QMenu* open, const TextPath& path) {
  return clickSteps(open, path.size(), [&](QMenu* menu, size_t i) { return actionNamed(menu, path[i]); });
}

// Commands left out of the sweep: those that end the program or take the
// collection away (closing, replacing, moving or deleting it), those that
// leave the mode under test (templates and mode switches, run on their own
// below), and the palette editor, a program of its own that would outlive
// the test (and hold its output open).
bool leftOut(int id) {
  static const std::set<int> kIds = {kCmdExit, 40001, 40002, 40005, 40102, 40103, 40512, 40998};
  if (kIds.count(id)) return true;
  if (id >= kCmdRecentFile0 && id < kCmdRecentFile0 + 8) return true;
  if (id >= 40220 && id <= 40233) return true;
  return id >= 40700 && id <= 40704;
}

// The enabled command items under menu, as paths of texts.
void collectItems(QMenu* menu, TextPath prefix, std::vector<TextPath>& out) {
  // Sub-menus fill themselves as they are about to show.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    TextPath path = prefix;
    path.push_back(a->text());
    if (a->menu()) {
      collectItems(a->menu(), path, out);
    } else if (a->isEnabled() && !leftOut(a->data().toInt())) {
      out.push_back(path);
    }
  }
}

class MenuSweepTest : public UserWindowTest {
 protected:
  // The items of the context menu opened by a right click at `at`.
  std::vector<TextPath> contextItems(QPoint at) {
    std::vector<TextPath> items;
    QTimer whileOpen;
    QObject::connect(&whileOpen, &QTimer::timeout, [&] {
      auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!open) return;
      whileOpen.stop();
      collectItems(open, {}, items);
      closePopups();
    });
    whileOpen.start(2);
    QTest::mouseMove(window->canvas, at);
    QTest::mouseClick(window->canvas, Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    return items;
  }
  bool chooseInContextMenu(QPoint at, const TextPath& path) {
    return clickInContextMenu(window->canvas, at, [&](QMenu* open) { return clickTexts(open, path); });
  }
  bool chooseInMenuBar(int title, const TextPath& path) {
    QAction* titleAction = window->menuBar->actions().value(title);
    if (!titleAction || !titleAction->menu()) return false;
    QMenu* top = titleAction->menu();
    const QRect where = window->menuBar->actionGeometry(titleAction);
    if (where.isEmpty()) return false;
    QTest::mouseClick(window->menuBar, Qt::LeftButton, Qt::NoModifier, where.center());
    if (!pumpUntil([top] { return top->isVisible(); })) return false;
    const bool clicked = clickTexts(top, path);
    if (!clicked) closePopups();
    QApplication::processEvents();
    return clicked;
  }
  void enterMode(const ModeEntry& mode) {
    if (window->viewMode == mode.viewMode) return;
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas, backgroundPoint(*window), {mode.item})) << mode.name;
    ASSERT_EQ(window->viewMode, mode.viewMode) << mode.name;
  }
  // After each command: it has returned and nothing waits. The layout
  // editor a command opened has its own menu swept (once per mode) and is
  // left with Cancel; a command that left the mode (Undo of the switch to
  // it) is followed by the switch back.
  void expectSettled(const ModeEntry& mode, const TextPath& path, bool* layoutSwept) {
    const std::string where =
        std::string(mode.name) + ": " + QStringList(path.begin(), path.end()).join(" > ").toStdString();
    EXPECT_EQ(mCGS.idle, 1) << where;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where;
    if (window->runState == kRunLayoutView) {
      if (layoutSwept && !*layoutSwept) {
        *layoutSwept = true;
        const QPoint at = backgroundPoint(*window);
        for (const TextPath& layoutPath : contextItems(at)) {
          if (layoutPath.back().startsWith("Accept") || layoutPath.back().startsWith("Cancel")) continue;
          chooseInContextMenu(at, layoutPath);
          expectSettled(mode, layoutPath, nullptr);
        }
      }
      EXPECT_TRUE(chooseFromContextMenu(*window, window->canvas, backgroundPoint(*window), {40947})) << where;
    }
    EXPECT_EQ(window->runState, kRunIdle) << where;
    enterMode(mode);
  }
};

TEST_F(MenuSweepTest, EveryCommandOfTheMenusReturnsInEveryMode) {
  openP16C("p16c");
  ToolEnder toolEnder(*window);
  for (const ModeEntry& mode : kModes) {
    enterMode(mode);
    bool layoutSwept = false;
    // The context menus where a user opens them in this mode.
    std::vector<QPoint> places{backgroundPoint(*window)};
    if (mode.viewMode != kViewSurface) places.push_back(windowCentre(*window, 0));
    if (mode.viewMode >= kViewStation) places.push_back(windowCentre(*window, 1));
    for (const QPoint at : places)
      for (const TextPath& path : contextItems(at)) {
        chooseInContextMenu(at, path);
        expectSettled(mode, path, &layoutSwept);
        ASSERT_FALSE(HasFatalFailure());
      }
    for (int title = 0; title < window->menuBar->actions().size(); ++title) {
      QMenu* menu = window->menuBar->actions()[title]->menu();
      if (!menu) continue;
      std::vector<TextPath> items;
      collectItems(menu, {}, items);
      for (const TextPath& path : items) {
        chooseInMenuBar(title, path);
        expectSettled(mode, path, &layoutSwept);
      }
    }
  }
}

// The right press that opens a context menu is released inside the
// menu: the point entry its Add Graphics Object items start still takes
// Escape.
TEST_F(MenuSweepTest, EscapeEndsAPointEntryStartedFromAContextMenu) {
  openP16C("p16c");
  enterMode(kModes[1]);
  const int objects = gobjectTable().count();
  const MenuPath annotation{subMenuStep(MenuKey::MapExtras), subMenuStep(MenuKey::GObjAdd), 40801};
  const MenuPath backgroundAnnotation{subMenuStep(MenuKey::GObjAdd), 40801};
  for (const bool overWindow : {false, true}) {
    const QPoint at = overWindow ? windowCentre(*window, 0) : backgroundPoint(*window);
    bool waited = false, clicked = false;
    QTimer keys;
    QElapsedTimer clock;
    QObject::connect(&keys, &QTimer::timeout, [&] {
      if (mCGS.idle != 0) return;
      waited = true;
      QTest::keyClick(window.data(), Qt::Key_Escape);
      // A point entry deaf to Escape is ended by a click, so that the test ends.
      if (clock.elapsed() > 2000 && !clicked) {
        clicked = true;
        QTest::mouseClick(window->canvas, Qt::LeftButton, Qt::NoModifier, at + QPoint(3, 3));
      }
    });
    clock.start();
    keys.start(5);
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas, at, overWindow ? annotation : backgroundAnnotation));
    EXPECT_TRUE(waited) << "the point entry ran";
    EXPECT_FALSE(clicked) << "Escape did not end the point entry";
    EXPECT_EQ(mCGS.idle, 1);
    EXPECT_EQ(window->runState, kRunIdle);
    EXPECT_EQ(gobjectTable().count(), objects) << "an entry left with Escape adds nothing";
  }
}

}  // namespace
}  // namespace qel::test
