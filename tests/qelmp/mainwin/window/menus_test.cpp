// The menus the main window builds, checked against a golden listing of the
// whole menu tree; rebuilt menus; command ids delivered; the help line.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menucommands.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"
#include "tintra/tintra_window.h"

namespace qel::test {
namespace {

// Names of the menus in the golden listing; import sub-menus go by their title.
const std::map<MenuKey, std::string> kMenuNames = {
    {MenuKey::File, "File"},
    {MenuKey::Coll, "Collection"},
    {MenuKey::Conf, "Configuration"},
    {MenuKey::Imp, "Import"},
    {MenuKey::Exp, "Export"},
    {MenuKey::Util, "Utilities"},
    {MenuKey::Help, "Help"},
    {MenuKey::Bckgrd, "Background"},
    {MenuKey::Map, "Map"},
    {MenuKey::DatWin, "DataWindow"},
    {MenuKey::TxtWin, "TextWindow"},
    {MenuKey::GLay, "Layout"},
    {MenuKey::GObjEdt, "GraphicsObject"},
    {MenuKey::Template, "UseTemplate"},
    {MenuKey::WinPr, "WindowProperties"},
    {MenuKey::DatWinExtras, "DataWindowExtras"},
    {MenuKey::MapExtras, "MapExtras"},
    {MenuKey::Sect, "DefineSection"},
    {MenuKey::GObjAdd, "AddGraphicsObject"},
};

std::string text(const QString& s) { return s.toStdString(); }

// One action as the golden listing writes it.
std::string describe(const QAction* action) {
  // A separator has no id or label, and a sub-menu is written by its title alone, since its own
  // items are listed under their own heading in dumpMenus. Both are settled first, so that what
  // follows handles command items only.
  if (action->isSeparator()) return "-";
  if (action->menu()) return "> " + text(action->text());
  const QString label = action->text();
  const qsizetype tab = label.indexOf('\t');
  // Qt shows whatever follows a tab in an item's text in the shortcut column. The label is cut
  // there: the text "Open\tEnter" with id 7 gives "7 Open [Enter]". An action that carries no id
  // would be listed with 0.
  std::string line = std::to_string(action->data().toInt()) + " " + text(tab < 0 ? label : label.left(tab));
  // A real key binding goes in braces, a hint merely written into the text in square brackets, so
  // the listing tells a shortcut that works from one that is only shown.
  if (!action->shortcut().isEmpty()) line += " {" + text(action->shortcut().toString()) + "}";
  if (tab >= 0) line += " [" + text(label.mid(tab + 1)) + "]";
  return line;
}

// Writes the bar's titles first, then each menu under its heading in the order of the MenuKey
// values. Each menu must exist already, as the pointers are used unchecked; the content is that of
// the moment, so menus filled on opening have to be opened before the call.
std::string dumpMenus(const RAppWindow& window) {
  std::ostringstream out;
  out << "bar\n";
  for (const QAction* action : window.menuState().menuBar->actions())
    out << (action->isSeparator() ? "-" : text(action->text())) << "\n";
  for (int k = 0; k < kPopupMenuCount; ++k) {
    const auto key = static_cast<MenuKey>(k);
    const QMenu* menu = window.menu(key);
    // A key missing from the table is headed by the menu's own title, which is how the import
    // sub-menus get their headings.
    const auto named = kMenuNames.find(key);
    out << "\n[" << (named != kMenuNames.end() ? named->second : text(menu->title())) << "]\n";
    for (const QAction* action : menu->actions()) out << describe(action) << "\n";
  }
  return out.str();
}

// Drops the lines starting with '#', so the golden file can hold remarks. Empty lines are kept,
// because dumpMenus writes one before each heading. Every kept line gets its newline back, so it
// makes no difference whether the file ends with one.
std::string goldenMenus() {
  std::istringstream in(readFile(QEL_WINDOW_TEST_DATA "/menu_tree.txt"));
  std::string kept, line;
  while (std::getline(in, line))
    if (line.empty() || line[0] != '#') kept += line + "\n";
  return kept;
}

// The command ids in menu order. Separators and sub-menus are left out, so a count of these ids
// can be smaller than the count of the menu's actions.
std::vector<int> ids(QMenu* menu) {
  std::vector<int> found;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->menu()) found.push_back(action->data().toInt());
  return found;
}

// Each test starts with a window whose menus have been built once; what a menu does on opening
// runs only when a test calls aboutToShow.
class MenuTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->createMenuBar();
  }
  // What opening the menu does first.
  void aboutToShow(MenuKey key) { emit window->menu(key)->aboutToShow(); }
};

TEST_F(MenuTest, MenuTreeMatchesTheGoldenListing) {
  // These two menus are built anew on opening, from the session's state, so they are opened before
  // the listing is taken.
  aboutToShow(MenuKey::File);
  aboutToShow(MenuKey::WinPr);
  EXPECT_EQ(dumpMenus(*window), goldenMenus());
}

// A command whose group has no routine for it would be a dead item: the
// user would be told it is not implemented.
TEST_F(MenuTest, EveryCommandOfTheTableHasARunner) {
  // A table entry stands for a run of ids: first 40250 with count 3 would cover 40250, 40251 and
  // 40252, and each id of the run is asked for.
  for (const MenuCommand& command : menuCommands())
    for (MenuCommandId id = command.first; id < command.first + command.count; ++id)
      EXPECT_TRUE(window->runsCommand(id)) << command.name << " " << id;
}

TEST_F(MenuTest, MenusAreTheWindowsAndSubMenusAreShared) {
  for (QMenu* menu : window->menuState().menus) {
    ASSERT_NE(menu, nullptr);
    // The window is the parent even of sub-menus, so none belongs to the menu that shows it. That
    // is what lets one object hang in several menus.
    EXPECT_EQ(menu->parent(), window.data());
  }
  // One "Add Graphics Object" object in the background menu and both Extras.
  QMenu* add = window->menu(MenuKey::GObjAdd);
  for (MenuKey holder : {MenuKey::Bckgrd, MenuKey::MapExtras, MenuKey::DatWinExtras}) {
    bool held = false;
    // Compares the objects, not the titles: a second menu with the same title would not count as
    // shared.
    for (QAction* action : window->menu(holder)->actions()) held = held || action->menu() == add;
    EXPECT_TRUE(held);
  }
}

TEST_F(MenuTest, FileMenuListsTheRecentFilesBySlot) {
  window->session().settings.recentFiles[0] = "/data/a24";
  window->session().settings.recentFiles[1] = "/data/woa.nc";
  window->session().settings.recentFiles[3] = "/data/r&d";
  aboutToShow(MenuKey::File);
  QMenu* file = window->menu(MenuKey::File);
  // The id follows the slot, 40008 plus its index: slots 0, 1 and 3 give 40008, 40009 and 40011.
  // The empty slot 2 leaves 40010 out instead of moving slot 3 up.
  EXPECT_EQ(ids(file), (std::vector<int>{40001, 40002, 40003, 40005, 40512, 40007, 40006, 40008, 40009, 40011, 40016}));
  EXPECT_EQ(window->menuState().recentMenuCount, 3);
  EXPECT_EQ(text(findAction(file, 40008)->text()), "/data/a24");
  // Qt takes a single "&" in a menu text as the mark of the access key, so one in a path has to be
  // doubled.
  EXPECT_EQ(text(findAction(file, 40011)->text()), "/data/r&&d");  // shown as "r&d"
  const QList<QAction*> actions = file->actions();
  EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());  // between the recent files and Exit

  // Opened again after the list changed: built anew, not appended.
  window->session().settings.recentFiles = {};
  aboutToShow(MenuKey::File);
  EXPECT_EQ(window->menuState().recentMenuCount, 0);
  EXPECT_EQ(ids(file), (std::vector<int>{40001, 40002, 40003, 40005, 40512, 40007, 40006, 40016}));
  EXPECT_EQ(file->actions().size(), 11);  // no second separator after "&Print"
}

TEST_F(MenuTest, WindowPropertiesListsTheWindowsOnlyWhenIdleWithACollection) {
  // Twenty windows in scatter mode and three in any other, so the count shown tells which mode was
  // asked about.
  window->viewHooks().dataWindowCount = [](int viewMode) { return viewMode == kViewScatter ? 20 : 3; };
  QMenu* properties = window->menu(MenuKey::WinPr);
  struct Case {
    int isOpen, runState, viewMode;
    int lastId;
  };
  // Window n has the id 40250 + n, so a last id of 40250 means no window is listed: 20 windows end
  // at 40270, 3 at 40253. In the map case none is listed although the hook would answer 3. The
  // station case has to stay last, as the check after the loop reads its menu.
  const Case cases[] = {{0, kRunIdle, kViewScatter, 40250},          {1, kRunIdle, kViewMap, 40250},
                        {1, kRunLongOperation, kViewScatter, 40250}, {1, kRunLayoutView, kViewScatter, 40250},
                        {1, kRunIdle, kViewScatter, 40270},          {1, kRunIdle, kViewStation, 40253}};
  for (const Case& c : cases) {
    window->session().collection.isOpen = c.isOpen;
    window->session().runStatus.setRunState(c.runState);
    window->session().runStatus.setViewMode(c.viewMode);
    aboutToShow(MenuKey::WinPr);
    const std::vector<int> shown = ids(properties);
    EXPECT_EQ(shown.front(), 40250);
    EXPECT_EQ(shown.back(), c.lastId);
    // With both ends fixed, the count shows gaps or repeats: 40250 to 40270 must be 21 ids.
    EXPECT_EQ(static_cast<int>(shown.size()), c.lastId - 40250 + 1);
  }
  EXPECT_EQ(text(findAction(properties, 40253)->text()), "Window 3");
  window->session().collection.isOpen = 0;
}

// Builds, deletes and builds again, so that a menu surviving a deletion would turn up as a surplus
// child of the window.
TEST_F(MenuTest, RebuildLeavesExactlyOneOfEachMenu) {
  window->deletePopupMenus();
  for (QMenu* menu : window->menuState().menus) EXPECT_EQ(menu, nullptr);
  EXPECT_TRUE(window->menuState().menuBar->actions().isEmpty());
  window->createMenuBar();
  window->deletePopupMenus();
  window->createMenuBar();
  // Direct children suffice, since the window itself is the parent of every menu.
  const QList<QMenu*> live = window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  EXPECT_EQ(live.size(), kPopupMenuCount);
  for (QMenu* menu : window->menuState().menus) EXPECT_TRUE(live.contains(menu));
  EXPECT_EQ(window->menuState().menuBar->actions().size(), 13);  // seven titles, six separators
  aboutToShow(MenuKey::File);
  EXPECT_EQ(dumpMenus(*window).substr(0, 200), goldenMenus().substr(0, 200));
}

TEST_F(MenuTest, ChosenItemsDeliverTheirIdsToTheDispatcher) {
  struct Case {
    MenuKey menu;
    int id;
  };
  // "Multiple Files" of World Ocean Atlas 94, "Single File" of WHP Bottle
  // (both ask for their file), and a context-menu item.
  const Case cases[] = {{importSubMenu(10), 40306}, {importSubMenu(0), 40324}, {MenuKey::Map, 40930}};
  // A hydrographic collection with stations, idle: every one of them may run.
  window->session().collection.isOpen = 1;
  window->session().collection.dataSource = 1;
  window->session().collection.type = "HYD";
  window->session().collection.stationCount = 3;
  writableVariables(window->session().collection).storedVarCount = 3;  // imports need variables to store into
  window->session().collection.writable = 1;        // and a collection that may change
  window->session().runStatus.setRunState(kRunIdle);
  QString dialogShown;
  // The 0 returned is the dialog's rejected result, so the map command ends without a station
  // chosen.
  prompter.onDialog([&](QDialog& dialog) {
    dialogShown = dialog.windowTitle();
    return 0;
  });
  for (const Case& c : cases) {
    QAction* action = findAction(window->menu(c.menu), c.id);
    ASSERT_NE(action, nullptr) << c.id;
    action->trigger();
    EXPECT_EQ(window->menuState().selectedId, kNoCommand);  // dispatched, then reset
  }
  // The imports' file dialogs were cancelled: nothing reached the
  // collection, and nothing of it is drawn or told anew.
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();
  EXPECT_EQ(dialogShown, "Select Station by Number");
  // Stops the test before the two requests are indexed. They come in the order of the cases, while
  // the one dialog seen belongs to the map item.
  ASSERT_EQ(prompter.fileRequests().size(), 2u);
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Select WOA94 File List ...");
  EXPECT_EQ(prompter.fileRequests()[1].caption, "Select WHP Bottle File (exchange format) ...");
  window->session().collection.isOpen = 0;
}

TEST_F(MenuTest, DispatcherIgnoresNoIdAndOpenContextMenus) {
  window->menuState().selectedId = 0;
  window->processMenuItem();
  window->menuState().selectedId = 40201;
  window->menuState().contextMenuActive = 1;
  window->processMenuItem();
  // The id is still there, not reset as after a dispatch, which shows that the call returned
  // before running anything.
  EXPECT_EQ(window->menuState().selectedId, 40201);
  EXPECT_TRUE(prompter.prompts().empty());
  window->menuState().contextMenuActive = 0;
}

TEST_F(MenuTest, ExitClosesTheWindowWithoutDispatching) {
  window->show();
  aboutToShow(MenuKey::File);
  findAction(window->menu(MenuKey::File), cmd::Exit)->trigger();
  EXPECT_TRUE(window->isHidden());
  // The id would have been reset had the dispatcher run. It is read before the closed window is
  // deleted, because the window pointer is null afterwards.
  EXPECT_EQ(window->menuState().selectedId, cmd::Exit);
  EXPECT_TRUE(prompter.prompts().empty());
  deleteClosedWindows();
  EXPECT_TRUE(window.isNull());
}

TEST_F(MenuTest, HoveringShowsHelpAndClosingPutsTheStatusBack) {
  // Puts a known hint on the message label first, as the text that closing a menu has to bring
  // back.
  window->showStateHint(window->statusParts().messageLabel, 1);
  const QString hint = window->statusParts().messageLabel->text();
  QMenu* map = window->menu(MenuKey::Map);
  findAction(map, 40930)->hover();
  EXPECT_EQ(text(window->statusParts().messageLabel->text()),
            "Selects new current station by specifying the internal sequence number.");
  // A sub-menu's title is an action too and can be hovered, but has no help text of its own.
  window->menu(MenuKey::MapExtras)->menuAction()->hover();
  EXPECT_EQ(text(window->statusParts().messageLabel->text()), "No help available on this item.");
  findAction(window->menu(MenuKey::GLay), 40922)->hover();
  EXPECT_EQ(text(window->statusParts().messageLabel->text()), "No help available on this item.");
  aboutToShow(MenuKey::File);
  window->session().settings.recentFiles[2] = "/data/x";
  // Opening the menu again creates the item for slot 2, with the id 40008 + 2 = 40010.
  aboutToShow(MenuKey::File);
  findAction(window->menu(MenuKey::File), 40010)->hover();
  EXPECT_EQ(text(window->statusParts().messageLabel->text()), "Opens specified QEL collection or netCDF file.");
  emit map->aboutToHide();
  EXPECT_EQ(window->statusParts().messageLabel->text(), hint);
  EXPECT_EQ(window->statusParts().lastStatusText, hint);
}

}  // namespace
}  // namespace qel::test
