// The accelerators the menus show, pressed on the main window: each sends the
// command id of its item in the menu that a right click where the pointer is
// would open (the menu-bar menus' wherever it is), as clicking it would.
#include <QAction>
#include <QApplication>
#include <QKeyCombination>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/info/rpopupwin.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"

namespace qel::test {
namespace {

// Where the pointer was last: over the canvas background, the map, data
// window 1 or the text strip, or over window 1 while the layout is edited.
enum class Place { Background, Map, Window, TextStrip, Layout };

struct KeyCase {
  const char* keys;
  Place place;
  int id;
};

// The accelerator columns of the menu tables.
const KeyCase kKeyCases[] = {
    // Menu bar: wherever the pointer is.
    {"Ctrl+N", Place::Map, 40001},
    {"Ctrl+O", Place::Window, 40002},
    {"Alt+S", Place::Background, 40201},
    {"Alt+D", Place::Window, 40202},
    {"Alt+I", Place::Background, 40203},
    {"Alt+G", Place::Map, 40204},
    {"Alt+V", Place::TextStrip, 40205},
    {"Shift+S", Place::Window, 40208},
    {"Shift+L", Place::Background, 40209},
    {"Ctrl+T", Place::Map, 40502},
    {"F1", Place::Window, 40601},
    // The background menu, and its Add Graphics Object.
    {"Ctrl+X", Place::Background, 40940},
    {"Ctrl+S", Place::Background, 40007},
    {"Ctrl+F", Place::Background, 40918},
    {"R", Place::Background, 40999},
    {"Ctrl+U", Place::Background, 40981},
    {"Ctrl+A", Place::Background, 40801},
    {"F9", Place::Background, 40701},
    {"F10", Place::Background, 40702},
    {"F11", Place::Map, 40703},
    {"F12", Place::Window, 40704},
    {"F8", Place::TextStrip, 40700},
    // The map menu, its Extras and Define Section.
    {"Shift+Z", Place::Map, 40916},
    {"Ctrl+F", Place::Map, 40936},
    {"R", Place::Map, 40999},
    {"Ctrl+D", Place::Map, 40960},
    {"#", Place::Map, 40930},
    {"Ctrl+G", Place::Map, 40995},
    {"Ctrl+C", Place::Map, 40962},
    {"Ctrl+A", Place::Map, 40801},
    // The data-window menu and its Extras.
    {"Shift+Z", Place::Window, 40916},
    {"Alt+Z", Place::Window, 40919},
    {"Ctrl+F", Place::Window, 40918},
    {"R", Place::Window, 40999},
    {"Alt+M", Place::Window, 40959},
    {"Ctrl+D", Place::Window, 40960},
    {"X", Place::Window, 40921},
    {"Y", Place::Window, 40944},
    {"Z", Place::Window, 40945},
    {"Ctrl+C", Place::Window, 40962},
    // The text strip's menu.
    {"E", Place::TextStrip, 40970},
    // The layout menu.
    {"Ctrl+R", Place::Layout, 40922},
    {"X", Place::Layout, 40921},
    {"Y", Place::Layout, 40944},
    {"Z", Place::Layout, 40945},
};

class ShortcutTest : public UserWindowTest {
 protected:
  void SetUp() override {
    UserWindowTest::SetUp();
    if (IsSkipped()) return;
    openP16C("keys");
    window->activateWindow();
    ASSERT_TRUE(pumpUntil([this] { return window->isActiveWindow(); }));
    emit window->menu(MenuKey::File)->aboutToShow();
    for (QMenu* menu : window->menuState().menus)
      for (QAction* a : menu->actions())
        if (!a->menu() && !a->isSeparator())
          QObject::connect(a, &QAction::triggered, [this, a] { sent.push_back(a->data().toInt()); });
  }

  void pointTo(Place place) {
    if (place == Place::Layout && window->session().runStatus.runState() != kRunLayoutView) dispatch(40204);
    if (place != Place::Layout && window->session().runStatus.runState() == kRunLayoutView) dispatch(40947);
    if (window->session().runStatus.viewMode() != kViewStation) dispatch(40701);
    ASSERT_EQ(window->session().runStatus.viewMode(), kViewStation);
    if (place == Place::TextStrip) {
      movePointer(window->txtWin(), QPoint(20, 20));
      return;
    }
    const int n = place == Place::Background ? -1 : place == Place::Map ? 0 : 1;
    movePointer(window->canvas(), n < 0 ? backgroundPoint(*window) : windowCentre(*window, n));
    ASSERT_EQ(window->pointer().hitWindow, n);
  }
  void press(const char* keys) {
    const QKeyCombination k = QKeySequence(keys)[0];
    QTest::keyClick(window.data(), k.key(), k.keyboardModifiers());
    QApplication::processEvents();
  }

  std::vector<int> sent;
};

TEST_F(ShortcutTest, EachAcceleratorSendsItsCommandIdWhereItsMenuOpens) {
  ToolEnder toolEnder(*window);
  for (const KeyCase& c : kKeyCases) {
    pointTo(c.place);
    sent.clear();
    press(c.keys);
    EXPECT_EQ(sent, std::vector<int>{c.id}) << c.keys << " at place " << static_cast<int>(c.place);
  }
}

// Y, the window's own key, toggles the popup window where no menu at the
// pointer shows it; over a data window, whose menu shows it beside
// Y-Variable, it is that item's key and leaves the popup window alone.
TEST_F(ShortcutTest, PlainKeysKeepTheirMeaningWhereNoMenuShowsThem) {
  pointTo(Place::Map);
  const int station = window->session().currentStation.cursor().index;
  sent.clear();
  press("Right");
  EXPECT_EQ(window->session().currentStation.cursor().index, station + 1);
  press("Y");
  EXPECT_NE(window->popupWin(), nullptr) << "Y opens the popup window";
  press("Y");
  EXPECT_EQ(window->popupWin(), nullptr) << "and closes it";
  EXPECT_TRUE(sent.empty()) << "Y over the map is the window's own key";
  pointTo(Place::Window);
  press("Y");
  EXPECT_EQ(sent, std::vector<int>{40944}) << "Y over a data window is Y-Variable's";
  EXPECT_EQ(window->popupWin(), nullptr);
}

// Alt+I is the Iso-Surface Variables accelerator; the Import menu opens
// with its own mnemonic.
TEST_F(ShortcutTest, NoMnemonicOfTheMenuBarTakesAnAccelerator) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(window->menu(MenuKey::Imp)->title());
  for (const KeyCase& c : kKeyCases) EXPECT_NE(QKeySequence(c.keys), mnemonic) << c.keys;
  for (QAction* title : window->menuState().menuBar->actions()) {
    if (!title->isSeparator()) {
      for (const KeyCase& c : kKeyCases) EXPECT_NE(QKeySequence::mnemonic(title->text()), QKeySequence(c.keys));
    }
  }
  const QKeyCombination k = mnemonic[0];
  QTest::keyClick(window.data(), k.key(), k.keyboardModifiers());
  EXPECT_TRUE(pumpUntil([this] { return window->menu(MenuKey::Imp)->isVisible(); }));
  closePopups();
}

}  // namespace
}  // namespace qel::test
