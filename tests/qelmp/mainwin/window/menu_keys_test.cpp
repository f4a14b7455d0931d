// Every key a menu shows beside an item, pressed on the real main window on
// the public P16C section in each view mode, with the pointer where the
// menu opens (the menu-bar menus anywhere, the background's, the map's, the
// first data window's and the text strip's menus over their places, the
// layout menu while the layout is edited): wherever the item is enabled as
// the menu would show it, the key sends that item's command to the
// dispatcher, as a click on it does, once, and nothing else happens with
// it (the popup window comes and goes with no item's key).
#include <QAction>
#include <QApplication>
#include <QKeyCombination>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/info/rtxtwin.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"

namespace qel::test {
namespace {

// Where the pointer rests, and the context menu a right click there opens.
enum class Place { Background, Map, Window, TextStrip, Layout };

MenuKey contextMenuOf(Place place) {
  switch (place) {
    case Place::Background: return MenuKey::Bckgrd;
    case Place::Map: return MenuKey::Map;
    case Place::Window: return MenuKey::DatWin;
    case Place::TextStrip: return MenuKey::TxtWin;
    case Place::Layout: return MenuKey::GLay;
  }
  return MenuKey::Bckgrd;
}

const char* placeName(Place place) {
  static const char* const kNames[] = {"background", "map", "window 1", "text strip", "layout"};
  return kNames[static_cast<int>(place)];
}

// An item whose menu shows keys: its command and the keys.
struct KeyedItem {
  int id;
  QString keys;
};

// The items with keys of a menu and of the sub-menus it holds.
void keyedItems(MenuKey key, std::vector<KeyedItem>& out) {
  for (const MenuEntry& e : menuDef(key).entries) {
    if (e.kind == MenuEntry::SubMenu) keyedItems(e.subMenu, out);
    if (e.kind == MenuEntry::Command && *e.accelerator) out.push_back({e.id, QString::fromLatin1(e.accelerator)});
  }
}

class MenuKeysTest : public UserWindowTest, public ::testing::WithParamInterface<ModeEntry> {
 protected:
  void SetUp() override {
    UserWindowTest::SetUp();
    if (IsSkipped()) return;
    openP16C("keys");
    // The File menu makes its items anew each time it opens: its triggers
    // are heard from the menus.
    for (QMenu* menu : window->menuState().menus)
      QObject::connect(menu, &QMenu::triggered, [this](QAction* a) { sent.push_back(a->data().toInt()); });
  }
  // The mode of the test, its section loaded, the screen drawn, idle; in
  // the layout view when layout is set.
  void settle(bool layout) {
    const int mode = GetParam().viewMode;
    if (window->session().runStatus.runState() == kRunLayoutView && !layout) dispatch(cmd::CancelLayout);
    if (window->session().runStatus.viewMode() != mode) dispatch(GetParam().item);
    ASSERT_EQ(window->session().runStatus.viewMode(), mode);
    if (mode == kViewSection && !window->views().sections().ready()) loadSection();
    if (window->display().canvasCleared && !layout) dispatch(cmd::Redraw);
    if (layout && window->session().runStatus.runState() != kRunLayoutView) dispatch(cmd::GraphicsLayout);
    ASSERT_EQ(window->session().runStatus.runState(), layout ? kRunLayoutView : kRunIdle);
    window->activateWindow();
    ASSERT_TRUE(pumpUntil([this] { return window->isActiveWindow(); }));
  }
  void pointTo(Place place) {
    if (place == Place::TextStrip) {
      movePointer(window->txtWin(), QPoint(20, 20));
      return;
    }
    const int mode = window->session().runStatus.viewMode();
    const int n = place == Place::Background ? -1 : place == Place::Window ? 1 : place == Place::Map ? 0
                : mode == kViewMap                                                        ? 0
                                                                                          : 1;
    movePointer(window->canvas(), n < 0 ? backgroundPoint(*window) : windowCentre(*window, n));
    ASSERT_EQ(window->pointer().hitWindow, n) << placeName(place);
  }
  // The enabled item of menu `key` (or a sub-menu) with command id, as the
  // menu shows it opened with the pointer where it is.
  bool enabledHere(MenuKey key, int id) {
    std::vector<QMenu*> menus{window->menu(key)};
    for (size_t i = 0; i < menus.size(); ++i) {
      emit menus[i]->aboutToShow();
      for (QAction* a : menus[i]->actions()) {
        if (a->menu()) menus.push_back(a->menu());
        if (!a->menu() && !a->isSeparator() && a->data().toInt() == id) return a->isEnabled() && a->isVisible();
      }
    }
    return false;
  }
  void press(const QString& keys) {
    const QKeyCombination k = QKeySequence(keys)[0];
    QTest::keyClick(window.data(), k.key(), k.keyboardModifiers());
    QApplication::processEvents();
  }

  // Each item of menu `key` with keys, enabled with the pointer at place,
  // pressed there; a menu-bar menu's item takes its keys wherever the
  // pointer is.
  void pressEveryKeyOf(MenuKey key, Place place, bool layout) {
    std::vector<KeyedItem> items;
    keyedItems(key, items);
    for (const KeyedItem& item : items) {
      const std::string what = std::string(GetParam().name) + (layout ? " layout view" : "") + ", " +
                               placeName(place) + ": " + item.keys.toStdString() + " (" + std::to_string(item.id) + ")";
      ASSERT_NO_FATAL_FAILURE(settle(layout)) << what;
      ASSERT_NO_FATAL_FAILURE(pointTo(place)) << what;
      if (!enabledHere(key, item.id) || takenByTheMenuBar(key, item)) continue;
      ++pressed;
      const bool popup = window->popupWin() != nullptr;
      sent.clear();
      press(item.keys);
      EXPECT_EQ(sent, std::vector<int>{item.id}) << what;
      EXPECT_EQ(window->popupWin() != nullptr, popup) << what << ": the popup window came or went";
      if (HasFatalFailure()) return;
    }
  }
  // Keys of a context menu's item that an item of the menu bar shows too.
  static bool takenByTheMenuBar(MenuKey key, const KeyedItem& item) {
    if (menuDef(key).inMenuBar) return false;
    for (const MenuDef& def : menuTable()) {
      if (!def.inMenuBar) continue;
      std::vector<KeyedItem> bar;
      keyedItems(def.key, bar);
      for (const KeyedItem& b : bar)
        if (QKeySequence(b.keys) == QKeySequence(item.keys) && b.id != item.id) return true;
    }
    return false;
  }

  std::vector<int> sent;
  int pressed = 0;
};

TEST_P(MenuKeysTest, EveryKeyAMenuShowsSendsItsItemWhereItIsEnabled) {
  const ToolEnder toolEnder(*window);
  const int mode = GetParam().viewMode;
  std::vector<Place> places{Place::Background, Place::TextStrip};
  if (mode != kViewSurface) places.push_back(Place::Map);
  if (mode >= kViewStation) places.push_back(Place::Window);
  for (const Place place : places)
    ASSERT_NO_FATAL_FAILURE(pressEveryKeyOf(contextMenuOf(place), place, false));
  for (const MenuDef& def : menuTable())
    if (def.inMenuBar) {
      ASSERT_NO_FATAL_FAILURE(pressEveryKeyOf(def.key, Place::Background, false));
    }
  ASSERT_NO_FATAL_FAILURE(pressEveryKeyOf(MenuKey::GLay, Place::Layout, true));
  EXPECT_GT(pressed, 20);
}

INSTANTIATE_TEST_SUITE_P(Modes, MenuKeysTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel::test
