// The command dispatcher on a main window: dispatch rules, the commands not
// yet available, menus greyed by the command rules, the File and Collection
// commands on collections made here, and batch command files.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QRect>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "qelmp/io/export/exports.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/configfile.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/status_bar_oracle.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Fixture for tests that run menu commands by their ids. A command asks its questions while it
// runs, so a test queues answers, file choices and dialog handlers in the prompter first,
// dispatches, and then reads what was asked from the prompter's lists. Those lists grow through a
// test, which is why counts are cumulative.
class CommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    // The dialogs' start folders are derived from this path, so the expected values further down
    // repeat it: the Open commands start in qel_local/data/ and the batch command in
    // qel_local/cmd_files. The data folder made next is a different one, under root, and holds the
    // collections the tests make.
    window->session().paths.localDir = home + "qel_local/";
    fs::create_directories(root.file("data"));
  }

  // Path without an extension, the form in which the collection keeps its basePath and the recent
  // files keep their entries. Callers add .var, .hob or .dob themselves, and an empty name yields
  // the data folder with its closing slash.
  std::string collectionBase(const std::string& name) const { return root.file("data/" + name); }

  // A collection of stations, opened in the window.
  void openCollection(const std::string& name, int stations = 3, const std::set<int>& empty = {}) {
    // Making the files comes first because openFile reads them. The numbers in the set name the
    // stations made empty: 3 stations with {2} leave two that hold data. An ASSERT that fails in
    // here returns from this helper and not from the calling test.
    makeCollection(temp, collectionBase(name), stations, empty);
    ASSERT_EQ(window->session().collection.openFile(collectionBase(name) + ".var"), 0);
    ASSERT_EQ(window->session().runStatus.runState(), kRunIdle);
  }

  // Every station of the collection passes the selection, as the station map records it.
  void selectAllStations() {
    // Station numbers count from 1, so the loop includes stationCount itself. The count is known
    // only once a collection is open, hence openCollection has to come before this; without a
    // collection there would be nothing to append.
    for (int n = 1; n <= window->session().collection.stationCount; ++n)
      ASSERT_TRUE(window->session().collection.appendValidStation({n, 0, 0, 0.0f, 0.0f}));
  }

  // Works in two steps, as a menu choice does: the id is recorded, then the recorded command is
  // processed. What remains in selectedId tells the outcome. A command that was let through leaves
  // kNoCommand, even if the user cancelled it, while one refused by the rules leaves its own id.
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> shown;
    for (const RecordedPrompt& p : prompter.prompts()) shown.push_back(p.text);
    return shown;
  }
};

// --- dispatching --------------------------------------------------------------

TEST_F(CommandTest, RefusedCommandKeepsItsIdAndShowsNothing) {
  dispatch(cmd::CloseCollection);  // Close without a collection
  EXPECT_EQ(window->menuState().selectedId, cmd::CloseCollection);
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(CommandTest, ResettingIdentificationsWithoutTheirFileIsRefused) {
  openCollection("a24");
  // Cleared first so that the id found after the dispatch must have been put there by this
  // dispatch and is no leftover from opening the collection.
  window->menuState().selectedId = 0;
  dispatch(cmd::IdentifyKeyVariables);  // the collection has no .idv file
  EXPECT_EQ(window->menuState().selectedId, cmd::IdentifyKeyVariables);
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(CommandTest, ExitDispatchedDoesNothing) {
  dispatch(cmd::Exit);
  // Unlike a refused command, Exit counts as processed, so the id is cleared. The window itself
  // must survive, which the guarded pointer shows by not being null.
  EXPECT_EQ(window->menuState().selectedId, kNoCommand);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_FALSE(window.isNull());
}

TEST_F(CommandTest, ContextIsTheWindowUnderThePointerOnlyWhenItWasOverTheCanvas) {
  openCollection("a24");
  struct Case {
    int hoverKey, hitWindow, hoverVariable;
    bool dispatched;  // Clear Screen needs the background (-1)
  };
  // With hoverKey 2 the context comes from hitWindow, otherwise from hoverVariable. Each row gives
  // the two fields opposite answers, so reading the wrong one flips the result. In {2, 0, -1} the
  // context is 0 and the command is refused although hoverVariable holds the -1 it needs; in {1,
  // 0, -1} the same two values let it run.
  const Case cases[] = {{2, -1, 0, true}, {2, 0, -1, false}, {1, -1, 0, false}, {1, 0, -1, true}};
  for (const Case& c : cases) {
    window->pointer().hoverKey = c.hoverKey;
    window->pointer().hitWindow = c.hitWindow;
    window->pointer().hoverVariable = c.hoverVariable;
    // Set back before each dispatch, since the first case leaves it at 1 and the refused second
    // case must be seen to leave it at 0.
    window->display().canvasCleared = 0;
    dispatch(cmd::ClearScreen);
    EXPECT_EQ(window->menuState().selectedId, c.dispatched ? kNoCommand : cmd::ClearScreen);
    EXPECT_EQ(window->display().canvasCleared, c.dispatched ? 1 : 0) << "Clear Screen ran";
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

// --- menus greyed by the rules ------------------------------------------------

TEST_F(CommandTest, MenusGreyOutWhatMayNotRunWhenTheyOpen) {
  window->createMenuBar();
  struct Case {
    MenuKey menu;
    int id;
    bool withCollection;
    bool enabled;
  };
  const Case cases[] = {
      {MenuKey::Coll, cmd::NewCollection, false, true},
      {MenuKey::Coll, cmd::CloseCollection, false, false},
      {MenuKey::Coll, cmd::CloseCollection, true, true},
      {MenuKey::Coll, cmd::SortAndCondense, true, true},
      {MenuKey::Coll, cmd::DeleteStationSubset, true, true},  // the station map selected every station
      {MenuKey::File, cmd::CloseCollection, false, false},
      {MenuKey::File, cmd::ExecuteBatchFile, false, true},
      {MenuKey::Util, cmd::ViewLogFile, true, true},            // the log of its creation
      {MenuKey::Conf, cmd::IdentifyKeyVariables, true, false},  // no identification file
      {MenuKey::Util, cmd::InventoryTable, true, true},
      {importSubMenu(0), cmd::ImportWhpBottleFile, false, false},
      {importSubMenu(0), cmd::ImportWhpBottleFile, true, true},
      {MenuKey::Bckgrd, cmd::MapMode, true, true},
      {MenuKey::Bckgrd, cmd::StationMode, true,
       false},  // a new collection shows the STATION mode {MenuKey::WinPr, 40250, false, false},
      {MenuKey::WinPr, cmd::WindowProperties, true, true},
  };
  // Remembers whether a collection is open, so that the loop opens or closes one only where
  // withCollection changes from row to row. The order of the table therefore matters for the work
  // done: rows one and two run without, row three opens a24, row six closes it again, and row
  // eight makes and opens it anew.
  bool open = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.withCollection ? " with collection" : " without"));
    if (c.withCollection && !open) {
      openCollection("a24");
      open = true;
    } else if (!c.withCollection && open) {
      window->closeAppFile(true);
      open = false;
    }
    // The enabled state is worked out when a menu is about to open. Qt sends this signal just
    // before it shows a menu, so emitting it by hand runs the same rules without a popup that
    // would wait for a user.
    emit window->menu(c.menu)->aboutToShow();
    QAction* action = findAction(window->menu(c.menu), c.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->isEnabled(), c.enabled);
  }
}

TEST_F(CommandTest, ContextMenusAskWithTheirWindowOrTheSelectedVariable) {
  window->createMenuBar();
  openCollection("a24");
  window->session().runStatus.setViewMode(kViewStation);
  window->session().currentStation.station().count[2] = 2;
  QMenu* background = window->menu(MenuKey::Bckgrd);
  // A context menu takes its context from menuWindow, not from the hover fields a dispatch uses.
  // The value -1 stands for the background, where Clear Screen may run; with 1 it is greyed. The
  // signal has to be emitted again after the change, because the items keep their state until the
  // menu next opens.
  window->pointer().menuWindow = -1;
  emit background->aboutToShow();
  EXPECT_TRUE(findAction(background, cmd::ClearScreen)->isEnabled());  // Clear Screen of the background
  window->pointer().menuWindow = 1;
  emit background->aboutToShow();
  EXPECT_FALSE(findAction(background, cmd::ClearScreen)->isEnabled());

  QMenu* strip = window->menu(MenuKey::TxtWin);
  for (int variable : {0, 2, 3}) {
    // Captured by value, because the hook stays installed after the loop variable of this pass is
    // gone. Variable 0 must grey the item, 2 and 3 must enable it.
    window->viewHooks().selectedStripVariable = [variable] { return variable; };
    emit strip->aboutToShow();
    // Edit Data of a variable the current station holds.
    EXPECT_EQ(findAction(strip, cmd::EditData)->isEnabled(), variable != 0) << variable;
  }
}

// --- File commands ------------------------------------------------------------

// Answers the variable-source question of a new collection with a default list.
class DefaultListDialogs : public CollectionDialogs {
 public:
  int chooseVariableSource(const std::string&) override { return kSourceWoa94; }
  bool defineVariables(RCollection&) override { return false; }
};

TEST_F(CommandTest, NewAppendsVarToTheChosenName) {
  DefaultListDialogs dialogs;
  window->session().collection.setDialogs(&dialogs);
  // The name is chosen without an extension to show that New adds .var. The files on disk then
  // carry MyCol.var and MyCol.hob, while basePath stays the bare data/MyCol.
  prompter.chooseFileResult(root.file("data/MyCol"), 0);
  dispatch(cmd::NewCollection);
  ASSERT_EQ(prompter.fileRequests().size(), 1u);
  const platform::FileDialogRequest& request = prompter.fileRequests()[0];
  EXPECT_EQ(request.mode, platform::FileDialogRequest::Mode::Save);
  EXPECT_EQ(request.caption, "Create New Collection ...");
  EXPECT_EQ(request.fileName, "NewCol");
  EXPECT_EQ(request.directory, home);
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].description, "Collection Files (*.var)");
  EXPECT_TRUE(fs::exists(root.file("data/MyCol.var")));
  EXPECT_TRUE(fs::exists(root.file("data/MyCol.hob")));
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/MyCol"));
  // The collection lives in the fixture's window and outlasts this test's local dialogs object, so
  // the pointer is withdrawn before that object is destroyed.
  window->session().collection.setDialogs(nullptr);
}

TEST_F(CommandTest, NewStartsBesideTheLastFileAndStopsWhenTheOverwriteQuestionIsRefused) {
  makeCollection(temp, collectionBase("a24"), 2);
  // A recent entry is a base path without extension. The dialog starts in its folder, so data/a24
  // yields data/ as the directory, whereas the test above, which sets no recent file, expects the
  // home directory.
  window->session().settings.recentFiles[0] = collectionBase("a24");
  prompter.chooseFileResult(collectionBase("a24.var"), 0);
  prompter.answer("&No");
  dispatch(cmd::NewCollection);
  EXPECT_EQ(prompter.fileRequests()[0].directory, root.file("data/"));
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Confirm Overwrite ...");
  EXPECT_EQ(window->session().collection.isOpen, 0);
  // Answering No to the overwrite question is a normal end of the command, so the id is cleared.
  // That differs from a command the rules refuse, which keeps it.
  EXPECT_EQ(window->menuState().selectedId, kNoCommand);
}

TEST_F(CommandTest, OpenProposesTheLastFileOrStartsInTheUsersDataFolder) {
  struct Case {
    int id;
    std::string recent;
    std::string directory, fileName, firstFilter;
  };
  // Without a recent file the dialog gets a start folder and no name. With one, the whole path
  // goes into fileName and the directory stays empty: /data/a24 gains .var, while /data/woa.nc
  // already has its extension and is passed on as it is. The filter offered first follows the
  // command that was dispatched.
  const Case cases[] = {
      {cmd::OpenCollection, "", home + "qel_local/data/", "", "Collection Files (*.var)"},
      {cmd::OpenNetCdfFile, "", home + "qel_local/data/", "", "netCDF Files (*.nc *.cdf)"},
      {cmd::OpenCollection, "/data/a24", "", "/data/a24.var", "Collection Files (*.var)"},
      {cmd::OpenNetCdfFile, "/data/woa.nc", "", "/data/woa.nc", "netCDF Files (*.nc *.cdf)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    window->session().settings.recentFiles[0] = c.recent;
    prompter.chooseFileResult("");  // cancelled
    dispatch(c.id);
    // The request of this pass is the last one, as the prompter keeps those of the earlier cases
    // too.
    const platform::FileDialogRequest& request = prompter.fileRequests().back();
    EXPECT_EQ(request.caption, "Open Collection ...");
    EXPECT_EQ(request.directory, c.directory);
    EXPECT_EQ(request.fileName, c.fileName);
    ASSERT_EQ(request.filters.size(), 3u);
    EXPECT_EQ(request.filters[0].description, c.firstFilter);
    EXPECT_EQ(window->session().collection.isOpen, 0);
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(CommandTest, RecentItemOpensTheFileOfItsSlotWithoutAsking) {
  makeCollection(temp, collectionBase("a24"), 2);
  makeCollection(temp, collectionBase("s04"), 4);
  // Slots 0, 1 and 3 filled: the menu shows three items, the last with id 40011.
  window->session().settings.recentFiles = {collectionBase("a24"), "/gone/b", "", collectionBase("s04")};
  window->createMenuBar();
  emit window->menu(MenuKey::File)->aboutToShow();
  // The empty slot 2 is left out, and /gone/b is listed although the test makes no such file,
  // which gives three items. The ids follow the slots and not the positions in the menu, so the
  // third item carries RecentFile + 3 and opens s04.
  ASSERT_EQ(window->menuState().recentMenuCount, 3);
  findAction(window->menu(MenuKey::File), cmd::RecentFile + 3)->trigger();
  EXPECT_TRUE(prompter.fileRequests().empty());
  EXPECT_EQ(window->session().collection.paths.basePath, collectionBase("s04"));
  EXPECT_EQ(window->session().collection.stationCount, 4);
  EXPECT_EQ(window->menuState().selectedId, kNoCommand);
  // Opening through the menu also moves the file from slot 3 to the head of the list.
  EXPECT_EQ(window->session().settings.recentFiles[0], collectionBase("s04"));
}

// Every collection opened or created goes to the head of the recent files,
// in the menu and in the settings file, also one that lies in the
// temporary directory (only an unpacked copy stays out).
TEST_F(CommandTest, RecentFilesHoldTheCollectionsOpenedAndCreated) {
  makeCollection(temp, collectionBase("a24"), 2);
  fs::create_directories(temp + "work");
  makeCollection(temp, temp + "work/inside", 2);
  prompter.chooseFileResult(collectionBase("a24.var"));
  dispatch(cmd::OpenCollection);  // Open Collection
  prompter.chooseFileResult(collectionBase("fresh.var"));
  prompter.onDialog([](QDialog& dialog) {
    // The cast to a reference throws std::bad_cast if some other dialog appears, so the handler
    // cannot quietly answer the wrong question. The result 1 equals QDialog::Accepted.
    auto& d = dynamic_cast<colvarsrcDlg&>(dialog);
    d.ComboBox1->setCurrentIndex(3);  // a default list
    d.processOK();
    return 1;
  });
  dispatch(cmd::NewCollection);  // New
  ASSERT_EQ(window->session().collection.paths.basePath, collectionBase("fresh"));
  prompter.chooseFileResult(temp + "work/inside.var");
  dispatch(cmd::OpenCollection);
  ASSERT_EQ(window->session().collection.paths.basePath, temp + "work/inside");
  // Newest first: a24 was opened first, fresh was created next and work/inside was opened last, so
  // the list is the reverse of the order of the commands.
  const std::vector<std::string> expected = {temp + "work/inside", collectionBase("fresh"), collectionBase("a24")};
  EXPECT_EQ(std::vector<std::string>(window->session().settings.recentFiles.begin(), window->session().settings.recentFiles.begin() + 3),
            expected);
  // Read through a separate RConfigFile, so the check covers what has reached the settings file
  // and not merely the list in memory. The keys count from 0: File0 is the newest entry.
  RConfigFile file(QString::fromStdString(home + ".qel_lx"));
  file.setGroup("Recent Files");
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(file.readEntry(QString("File%1").arg(i), "").toStdString(), expected[i]) << i;
  window->createMenuBar();
  emit window->menu(MenuKey::File)->aboutToShow();
  EXPECT_EQ(window->menuState().recentMenuCount, 3);
}

// Opening another collection, or a new one, asks about the configuration
// only when it changed, and then once; going from one layout template to
// the next asks only when the layout was changed after the template.
TEST_F(CommandTest, TheSaveQuestionComesOnlyAfterAChangeAndOnce) {
  const char* kSave = "Saving Configuration As ...";
  makeCollection(temp, collectionBase("s04"), 2);
  openCollection("a24");
  prompter.chooseFileResult(collectionBase("s04.var"));
  dispatch(cmd::OpenCollection);
  ASSERT_EQ(window->session().collection.paths.basePath, collectionBase("s04"));
  EXPECT_EQ(prompter.captionCount(kSave), 0) << "nothing changed";

  // Applying a template does not itself count as a change, so two in a row must not raise the
  // question. The counts below add up over the test: they go from 0 to 1, 2 and 3, one more for
  // each step that starts with an unsaved change.
  dispatch(cmd::TemplateScatter2);  // SCATTER 2 Win
  dispatch(cmd::TemplateSection2);  // SECTION 2 Win
  EXPECT_EQ(prompter.captionCount(kSave), 0) << "only templates applied";
  viewModel().configChange = ConfigChange::Unsaved;  // the layout changed after its template
  prompter.answer("&No");
  dispatch(cmd::TemplateScatter2);
  EXPECT_EQ(prompter.captionCount(kSave), 1);

  viewModel().configChange = ConfigChange::Unsaved;
  prompter.answer("&No");
  prompter.chooseFileResult(collectionBase("a24.var"));
  dispatch(cmd::OpenCollection);
  ASSERT_EQ(window->session().collection.paths.basePath, collectionBase("a24"));
  EXPECT_EQ(prompter.captionCount(kSave), 2) << "asked once";

  viewModel().configChange = ConfigChange::Unsaved;
  prompter.answer("&No");
  prompter.chooseFileResult(collectionBase("other.var"));
  prompter.onDialog([](QDialog& dialog) {
    auto& d = dynamic_cast<colvarsrcDlg&>(dialog);
    d.ComboBox1->setCurrentIndex(3);
    d.processOK();
    return 1;
  });
  dispatch(cmd::NewCollection);  // New
  ASSERT_EQ(window->session().collection.paths.basePath, collectionBase("other"));
  EXPECT_EQ(prompter.captionCount(kSave), 3) << "asked once";
}

TEST_F(CommandTest, CloseShowsTheLogo) {
  openCollection("a24");
  dispatch(cmd::CloseCollection);
  EXPECT_EQ(window->session().collection.isOpen, 0);
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
}

// --- Collection commands ------------------------------------------------------

TEST_F(CommandTest, CopyMakesTheCopyAndReopensTheSource) {
  openCollection("a24");
  // Marked as changed so that a save question would have a reason to appear. The list of prompts
  // must still be empty at the end, since copying ends with the source open again and does not
  // move on to another collection.
  viewModel().configChange = ConfigChange::Unsaved;
  prompter.chooseFileResult(collectionBase("twin.var"));
  dispatch(cmd::CopyCollection);
  const platform::FileDialogRequest& request = prompter.fileRequests()[0];
  EXPECT_EQ(request.caption, "Select Target Collection Name ...");
  EXPECT_EQ(request.fileName, collectionBase("copy_of_a24"));
  EXPECT_EQ(request.directory, "");
  EXPECT_EQ(request.filters[0].description, "Collection Name (*.var)");
  for (const char* ext : {".var", ".hob", ".dob"}) EXPECT_TRUE(fs::exists(collectionBase("twin") + ext)) << ext;
  EXPECT_EQ(readFile(collectionBase("twin.dob")), readFile(collectionBase("a24.dob")));
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.paths.basePath, collectionBase("a24"));
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(CommandTest, CancelledTargetLeavesTheCollectionOpen) {
  openCollection("a24");
  // The second command needs the collection that the first one left open, so a cancelled copy that
  // closed it would show in both passes.
  for (int id : {cmd::CopyCollection, cmd::RenameCollection}) {
    prompter.chooseFileResult("");
    dispatch(id);
    EXPECT_EQ(window->session().collection.isOpen, 1);
    EXPECT_EQ(window->session().collection.paths.basePath, collectionBase("a24"));
  }
}

TEST_F(CommandTest, RenameMovesTheCollection) {
  openCollection("a24");
  prompter.chooseFileResult(collectionBase("a24_1998.var"));
  dispatch(cmd::RenameCollection);
  // Rename proposes the present name of the collection, whereas Copy proposes copy_of_ before it
  // in the same folder.
  EXPECT_EQ(prompter.fileRequests()[0].fileName, collectionBase("a24"));
  EXPECT_FALSE(fs::exists(collectionBase("a24.hob")));
  EXPECT_TRUE(fs::exists(collectionBase("a24_1998.hob")));
  EXPECT_EQ(window->session().collection.paths.basePath, collectionBase("a24_1998"));
  EXPECT_EQ(window->session().collection.stationCount, 3);
}

TEST_F(CommandTest, DeleteAsksFirst) {
  openCollection("a24");
  prompter.answer("&No");
  dispatch(cmd::DeleteCollection);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Confirm Deletion ...");
  EXPECT_EQ(prompter.prompts()[0].text, "Really want to delete current collection?");
  EXPECT_EQ(window->session().collection.isOpen, 1);

  // The same collection serves for the second try, because the refused deletion has to leave it
  // open and its files in place.
  prompter.answer("&Yes");
  dispatch(cmd::DeleteCollection);
  EXPECT_EQ(window->session().collection.isOpen, 0);
  for (const char* ext : {".var", ".hob", ".dob"}) EXPECT_FALSE(fs::exists(collectionBase("a24") + ext)) << ext;
}

TEST_F(CommandTest, DeletingStationsResetsThePickedStations) {
  struct Case {
    int id;
    int left;
    bool criteriaReset;
  };
  // Of three stations, number 2 is empty. Deleting the empty ones leaves 2 and keeps the selection
  // criteria; deleting the subset, with all three selected, leaves 0 and resets the criteria. The
  // picked stations are cleared in both cases.
  const Case cases[] = {{cmd::DeleteEmptyStations, 2, false}, {cmd::DeleteStationSubset, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    openCollection("a24", 3, {2});
    selectAllStations();
    // A station is picked and a cruise pattern set beforehand, since an empty list or a default
    // criterion afterwards would otherwise prove nothing. The pattern is a fixed character array,
    // so snprintf is given its size and ends the text within it.
    ASSERT_TRUE(window->session().currentStation.picked().append({1, 1, 1.0f, 0.0f}));
    std::snprintf(window->session().collection.selection.criteria.cruise,
                  sizeof window->session().collection.selection.criteria.cruise, "B*");
    prompter.answer("&Yes");
    dispatch(c.id);
    EXPECT_EQ(window->session().collection.stationCount, c.left);
    EXPECT_EQ(window->session().currentStation.picked().count(), 0);
    EXPECT_EQ(std::string(window->session().collection.selection.criteria.cruise) == "B*", !c.criteriaReset);
    window->closeAppFile(true);
  }
}

TEST_F(CommandTest, InventoryTableTellsWhereItWentOrThatItCouldNot) {
  openCollection("a24");
  dispatch(cmd::InventoryTable);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Writing Inventory File ...");
  EXPECT_EQ(prompter.prompts()[0].text, "Inventory table written to: " + collectionBase("a24") + ".inv");
  EXPECT_EQ(window->session().collection.cruiseCount, 1);

  window->session().collection.writable = 0;  // a write-protected collection keeps its table
  dispatch(cmd::InventoryTable);
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[1].text, "Inventory table could not be written to: " + collectionBase("a24") + ".inv");
}

// --- batch command files ------------------------------------------------------

// Views that only count: opening in batch mode asks them for the default layout.
class CountingViews : public CollectionViews {
 public:
  explicit CountingViews(RAppWindow& window) : window_(window) {}
  int askSaveSection(RCollection&, int) override { return 0; }
  int askSaveConfiguration(RCollection&) override { return 0; }
  void saveConfigurationList(RCollection&) override {}
  void loadConfigurationList(RCollection&, const std::string&) override { ++interactiveOpens; }
  // Records the mode at the moment of the call, because it is a different one once the file has
  // ended: the test finds 2 in here while the file runs and 1 afterwards. The length of the list
  // also tells how many collections were opened this way.
  void setDefaultViewAndLayout(RCollection&) override { batchModes.push_back(window_.session().runStatus.batchMode()); }
  void resetWindows(RCollection&) override {}
  void resetViewUndo(RCollection&) override {}
  void replotWindows(RCollection&) override {}
  MapDomain mapDomain() const override { return {}; }
  int sectionSampleCount() const override { return 0; }
  void makeIsoSurfaceVarLabel(ISOSURVAR&, const VariableDef*) override {}
  std::vector<int> batchModes;
  int interactiveOpens = 0;

 private:
  RAppWindow& window_;
};

TEST_F(CommandTest, CommandFileOpensInBatchModeAndStopsAtAConfigurationThatDoesNotLoad) {
  makeCollection(temp, collectionBase("a24"), 3);
  makeCollection(temp, collectionBase("s04"), 2);
  CountingViews views(*window);
  window->session().collection.setViews(&views);
  const std::string file = root.file("run.cmd");
  writeFile(file, "open_collection " + collectionBase("a24.var") + "\n" +
                      "load_cfg " + collectionBase("a24.cfg") + "   # there is none\n" +
                      "open_collection " + collectionBase("s04.var") + "\n");
  window->executeCommandFile(QString::fromStdString(file));
  EXPECT_EQ(views.batchModes, std::vector<int>{2});
  EXPECT_EQ(views.interactiveOpens, 0);
  EXPECT_EQ(window->session().runStatus.batchMode(), 1);
  // Nothing asked while the file ran; the user who started it from the menu
  // is told afterwards where and why it stopped.
  EXPECT_EQ(texts(), std::vector<std::string>{"The command file stopped:\n\n" + file + ":2: load_cfg: Configuration file " +
                                              collectionBase("a24") + " not found!"});
  EXPECT_EQ(window->session().collection.paths.basePath, collectionBase("a24"));  // the file stopped before s04
  // Closed while the views still exist, and only then is the pointer taken away, since the views
  // are local to this test and the collection is not.
  window->session().collection.close(true);
  window->session().collection.setViews(nullptr);
}

// The station map (window 0) and the whole layout (-1) at 150 dots per
// inch: each picture is its rectangle on the screen with a margin, scaled
// from the screen's resolution; nothing is asked when the line gives the
// resolution, and a line without one is skipped: it writes nothing and
// shows nothing (its warning goes to standard error).
TEST_F(CommandTest, GraphicsExportsOfACommandFileWriteThePicture) {
  openCollection("a24");
  // As used here pixPerPage is pixels per centimetre, so times 2.54 gives the screen's dots per
  // inch. With 40, the screen has 101.6 dots per inch and the scale is 150 / 101.6, about 1.48;
  // the margin of 0.35 cm is then 14 pixels.
  const float scale = 150.0f / (VX.pixPerPage * 2.54f);
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  struct Case {
    std::string line;
    std::string file;
    int window;
    bool written;
  };
  const Case cases[] = {
      {"export_graphics " + root.file("all.png") + ",-1,150", root.file("all.png"), -1, true},
      {"export_graphics " + root.file("map.png") + ",0,150", root.file("map.png"), 0, true},
      {"export_graphics " + root.file("skip.png") + ",0", root.file("skip.png"), 0, false},  // no resolution
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    writeFile(root.file("run.cmd"), c.line + "\n");
    window->executeCommandFile(QString::fromStdString(root.file("run.cmd")));
    ASSERT_EQ(fs::exists(c.file), c.written);
    if (!c.written) continue;
    // The rectangle grows by the margin on all four sides and is then cut to the canvas, so the
    // whole layout gets no margin beyond the screen area. The sizes are compared with a tolerance
    // of 2 pixels because scaling ends in whole pixels.
    const QRect area = window->layoutOutput()->windowRect(c.window).adjusted(-margin, -margin, margin, margin) & canvas;
    const QImage picture(QString::fromStdString(c.file));
    EXPECT_NEAR(picture.width(), area.width() * scale, 2.0);
    EXPECT_NEAR(picture.height(), area.height() * scale, 2.0);
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(texts().empty()) << texts().front();
}

TEST_F(CommandTest, ExportDataOfACommandFileWritesTheSpreadsheetWithoutAQuestion) {
  openCollection("a24");
  selectAllStations();
  const size_t before = prompter.prompts().size();
  writeFile(root.file("run.cmd"), "export_data " + root.file("sel.txt") + "\n");
  window->executeCommandFile(QString::fromStdString(root.file("run.cmd")));
  EXPECT_EQ(prompter.prompts().size(), before);
  // rfind with start position 0 can match only at the very beginning, so this tests that the file
  // starts with the header.
  EXPECT_EQ(readFile(root.file("sel.txt")).rfind("Cruise\tStation\t", 0), 0u);
}

// export_data failing midway, the disk full after the header and a station,
// or at a station whose values cannot be read: the command file stops at
// that line and says why, and the target is as it was, not there or the old
// file untouched, with nothing of the export beside it.
TEST_F(CommandTest, AnExportThatFailsMidwayLeavesTheTargetAsItWas) {
  openCollection("a24", 4);
  const std::string base = collectionBase("a24");
  const std::string out = root.file("out/"), target = out + "sel.txt", file = root.file("run.cmd");
  writeFile(file, "export_data " + target + "\n");
  // Station 3, the flag of its second value (four stations of six values).
  std::string damaged = readFile(base + ".dob");
  // One station takes 30 bytes: six values of 4 bytes and then six flags of 1 byte. Station 3
  // starts at 2 * 30 = 60, its flags at 84, and the flag of the second value is byte 85. The byte
  // FE written there is the 254 in the expected message.
  ASSERT_EQ(damaged.size(), 4u * 30u);
  damaged[2 * 30 + 6 * 4 + 1] = '\xFE';
  struct Case {
    const char* what;
    bool oldFile;
    bool fullDisk;  // else the damaged station
    std::string reason;
  };
  const std::string noSpace = "Could not write " + target + "! No space left on device.";
  const std::string unreadable =
      "Station 3 of " + base + " cannot be read: its value 2 has the quality flag 254. The collection is damaged.";
  // The full-disk cases must come first. The damaged data file replaces the intact one of the
  // collection and is not restored, so a full-disk case after it would meet the damage as well.
  const Case cases[] = {
      {"full disk, no file before", false, true, noSpace},
      {"full disk, an old file", true, true, noSpace},
      {"damaged station, no file before", false, false, unreadable},
      {"damaged station, an old file", true, false, unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    fs::create_directories(out);
    if (c.oldFile) writeFile(target, "the old export\n");
    if (!c.fullDisk) writeFile(base + ".dob", damaged);
    ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);
    selectAllStations();
    // Declared outside the if because the hook captures it by reference and runs later, during
    // executeCommandFile. It must live until the hook is removed.
    int writes = 0;
    if (c.fullDisk)
      setFileFaultHook([&](const char* step, const std::string& path) {
        // The conditions are tested from left to right, so the counter rises only for write steps
        // on paths in the output folder. Two writes pass and the third reports ENOSPC, which makes
        // the export fail after part of it was written.
        return path.rfind(out, 0) == 0 && std::string(step) == "write" && ++writes > 2 ? ENOSPC : 0;
      });
    const size_t told = prompter.prompts().size();
    window->executeCommandFile(QString::fromStdString(file));
    setFileFaultHook(nullptr);
    // The prompts of earlier cases are still in the list, so a larger count proves that the text
    // checked next belongs to this case.
    ASSERT_GT(prompter.prompts().size(), told);
    EXPECT_EQ(prompter.lastText(), "The command file stopped:\n\n" + file + ":1: export_data: " + c.reason);
    if (c.oldFile)
      EXPECT_EQ(readFile(target), "the old export\n");
    else
      EXPECT_FALSE(fs::exists(target));
    // Counts the entries of the folder, which would also reveal a partial file under another name:
    // 1 when the old export was there, 0 otherwise.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), c.oldFile ? 1 : 0)
        << "nothing of the export is left beside the target";
  }
}

TEST_F(CommandTest, CollectionExportProposesTheNameWithUnderscoresAndKeepsTheChosenDirectory) {
  openCollection("a24");
  selectAllStations();
  // Only the name is changed, the files remain those of a24. The collection export turns the point
  // into an underscore and proposes data_from_a_b, while the listing export in the next test keeps
  // it, as in data_from_a.b.q4x.
  window->session().collection.paths.name = "a.b";  // a collection name with a point
  fs::create_directories(root.file("out"));
  prompter.chooseFileResult(root.file("out/copy.var"));
  prompter.onDialog([](QDialog& dialog) {
    auto& choice = dynamic_cast<outvarselDlg&>(dialog);
    choice.processAll();
    choice.processOK();
    return 1;
  });
  dispatch(cmd::ExportCollection);
  ASSERT_EQ(prompter.fileRequests().size(), 1u);
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Export to QEL Collection ...");
  EXPECT_EQ(prompter.fileRequests()[0].fileName, collectionBase("data_from_a_b"));
  EXPECT_TRUE(fs::exists(root.file("out/copy.hob")));
  // After a completed export the folder of the chosen file is remembered, with its closing slash.
  // The cancelled listing export below leaves the collection's own folder in this slot.
  EXPECT_EQ(window->session().collection.paths.companionPaths[kExportDirectorySlot], root.file("out/"));
}

TEST_F(CommandTest, ListingExportsAskTheirQuestionsBeforeTheFile) {
  openCollection("a24");
  selectAllStations();
  window->session().collection.paths.name = "a.b";
  // Two answers for the first listing: Yes carries it past its first question, and No to the
  // second ends it before a file dialog opens.
  prompter.answer("&Yes");
  prompter.answer("&No");
  dispatch(cmd::ExportQ3xListing);  // q3x: Yes, then No to the selection question
  EXPECT_TRUE(prompter.fileRequests().empty());
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[1].caption, "Exporting data ...");

  prompter.answer("&Yes");
  dispatch(cmd::ExportQ4xListing);  // q4x: the file dialog proposes the name with its extension; cancelled
  ASSERT_EQ(prompter.fileRequests().size(), 1u);
  EXPECT_EQ(prompter.fileRequests()[0].fileName, collectionBase("data_from_a.b.q4x"));
  EXPECT_EQ(window->session().collection.paths.companionPaths[kExportDirectorySlot], collectionBase(""));
}

TEST_F(CommandTest, QuitClosesTheWindowAndEndsTheFile) {
  makeCollection(temp, collectionBase("a24"), 3);
  makeCollection(temp, collectionBase("s04"), 2);
  // A top-level window that was not shown yet already counts as hidden in Qt, so without this the
  // isHidden check below would pass whatever quit did.
  window->show();
  writeFile(root.file("run.cmd"), "open_collection " + collectionBase("a24.var") + "\nquit\nopen_collection " +
                                      collectionBase("s04.var") + "\n");
  window->executeCommandFile(QString::fromStdString(root.file("run.cmd")));
  EXPECT_TRUE(window->isHidden());
  EXPECT_EQ(window->session().collection.isOpen, 0);  // closed as File > Exit does, s04 never opened
  EXPECT_EQ(window->session().settings.recentFiles[0], collectionBase("a24"));
  // Closing hides the window but leaves the object alive, which is what lets the checks above
  // still read its session. It is destroyed here, and the guarded pointer becomes null.
  deleteClosedWindows();
  EXPECT_TRUE(window.isNull());
}

TEST_F(CommandTest, ExecuteBatchFileAsksForTheCommandFile) {
  makeCollection(temp, collectionBase("a24"), 3);
  writeFile(root.file("open.cmd"), "open_collection " + collectionBase("a24.var") + "\n");
  prompter.chooseFileResult(root.file("open.cmd"));
  dispatch(cmd::ExecuteBatchFile);
  const platform::FileDialogRequest& request = prompter.fileRequests()[0];
  EXPECT_EQ(request.mode, platform::FileDialogRequest::Mode::Open);
  EXPECT_EQ(request.caption, "Select QEL Command File...");
  EXPECT_EQ(request.directory, home + "qel_local/cmd_files");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, "QEL Command Files (*.cmd)");
  EXPECT_EQ(request.filters[1].description, "All Files (*.*)");
  // The chosen file is not just asked for but run: its single line has opened a24.
  EXPECT_EQ(window->session().collection.paths.basePath, collectionBase("a24"));
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(statusBarFaults(*window), "");
}

}  // namespace
}  // namespace qel::test
