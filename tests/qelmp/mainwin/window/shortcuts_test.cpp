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

#include "qelmp/common/menucommand.h"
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
    {"Ctrl+N", Place::Map, cmd::NewCollection},
    {"Ctrl+O", Place::Window, cmd::OpenCollection},
    {"Alt+S", Place::Background, cmd::EditSelectionCriteria},
    {"Alt+D", Place::Window, cmd::DerivedVariables},
    {"Alt+I", Place::Background, cmd::IsoSurfaceVariables},
    {"Alt+G", Place::Map, cmd::GraphicsLayout},
    {"Alt+V", Place::TextStrip, cmd::VariableSettings},
    {"Shift+S", Place::Window, cmd::SaveConfigurationAs},
    {"Shift+L", Place::Background, cmd::LoadConfiguration},
    {"Ctrl+T", Place::Map, cmd::TemporalDistributionPlot},
    {"F1", Place::Window, cmd::HelpTopics},
    // The background menu, and its Add Graphics Object.
    {"Ctrl+X", Place::Background, cmd::ClearScreen},
    {"Ctrl+S", Place::Background, cmd::SaveAs},
    {"Ctrl+F", Place::Background, cmd::FullRange},
    {"R", Place::Background, cmd::Redraw},
    {"Ctrl+U", Place::Background, cmd::UndoLastChange},
    {"Ctrl+A", Place::Background, cmd::AddAnnotation},
    {"F9", Place::Background, cmd::StationMode},
    {"F10", Place::Background, cmd::ScatterMode},
    {"F11", Place::Map, cmd::SectionMode},
    {"F12", Place::Window, cmd::SurfaceMode},
    {"F8", Place::TextStrip, cmd::MapMode},
    // The map menu, its Extras and Define Section.
    {"Shift+Z", Place::Map, cmd::Zoom},
    {"Ctrl+F", Place::Map, cmd::FullDomain},
    {"R", Place::Map, cmd::Redraw},
    {"Ctrl+D", Place::Map, cmd::DisplayOptions},
    {"#", Place::Map, cmd::SelectStationByNumber},
    {"Ctrl+G", Place::Map, cmd::GazetteerChoice},
    {"Ctrl+C", Place::Map, cmd::ClipboardCopy},
    {"Ctrl+A", Place::Map, cmd::AddAnnotation},
    // The data-window menu and its Extras.
    {"Shift+Z", Place::Window, cmd::Zoom},
    {"Alt+Z", Place::Window, cmd::ZZoom},
    {"Ctrl+F", Place::Window, cmd::FullRange},
    {"R", Place::Window, cmd::Redraw},
    {"Alt+M", Place::Window, cmd::ColourMapping},
    {"Ctrl+D", Place::Window, cmd::DisplayOptions},
    {"X", Place::Window, cmd::XVariable},
    {"Y", Place::Window, cmd::YVariable},
    {"Z", Place::Window, cmd::ZVariable},
    {"Ctrl+C", Place::Window, cmd::ClipboardCopy},
    // The text strip's menu.
    {"E", Place::TextStrip, cmd::EditData},
    // The layout menu.
    {"Ctrl+R", Place::Layout, cmd::MoveResizeWindow},
    {"X", Place::Layout, cmd::XVariable},
    {"Y", Place::Layout, cmd::YVariable},
    {"Z", Place::Layout, cmd::ZVariable},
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
    if (place == Place::Layout && window->session().runStatus.runState() != kRunLayoutView)
      dispatch(cmd::GraphicsLayout);
    if (place != Place::Layout && window->session().runStatus.runState() == kRunLayoutView) dispatch(cmd::CancelLayout);
    if (window->session().runStatus.viewMode() != kViewStation) dispatch(cmd::StationMode);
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
  EXPECT_EQ(sent, std::vector<int>{cmd::YVariable}) << "Y over a data window is Y-Variable's";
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
