// The import commands of the main window: the file dialog of each command,
// the import into the open collection and the inventory afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/process.h"
#include "qelmp/collection/dialogs/selcriteriadlg.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/textfilewindow.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/every_variable_choice.h"
#include "tests/qelmp/mainwin/window/failing_viewer.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class ImportCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    std::filesystem::create_directories(root.file("data"));
    makeCollection(temp, root.file("data/a24"), 3);
    ASSERT_EQ(window->session().collection.openFile(root.file("data/a24.var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // Station n of the open collection as stored.
  RStation stored(int n) {
    RStation st;
    EXPECT_EQ(window->session().collection.readStation(n, &st, 0), 0) << "station " << n;
    return st;
  }
  // The JOA spreadsheet of two stations through its menu item, the options,
  // the boxes shown before the summary (`told`) and the summary answered.
  void importJoaSpreadsheet(const std::vector<std::string>& told = {}) {
    const std::string path = root.file("data/ab12.jos");
    writeFile(path, joaFixture());
    prompter.chooseFileResult(path);
    answerImportOptions(prompter, inOrder);
    for (const std::string& button : told) prompter.answer(button);
    prompter.answer("&OK");
    dispatch(cmd::ImportJoaSpreadsheet);
  }
  std::string captionAsked() const { return prompter.fileRequests().empty() ? "" : prompter.fileRequests()[0].caption; }
  // The collection's variables 1..3 from sources 1..3.
  const std::vector<std::pair<int, int>> inOrder = {{0, 0}, {1, 1}, {2, 2}};
};

TEST_F(ImportCommandTest, JoaSpreadsheetIsImportedFromItsMenuItem) {
  importJoaSpreadsheet();
  EXPECT_EQ(captionAsked(), "Select JOA SpreadSheet File ...");
  ASSERT_EQ(window->session().collection.stationCount, 5);
  const RStation joa = stored(4);
  EXPECT_STREQ(joa.header.cruise, "ab12_3");
  EXPECT_FLOAT_EQ(joa.header.lat, -20.5f);
  EXPECT_FLOAT_EQ(joa.getValue(3, 0, kMiss), 35.1f);
  EXPECT_FLOAT_EQ(joa.getValue(2, 1, kMiss), kMiss);
  EXPECT_EQ(window->session().collection.cruiseCount, 2) << "the inventory is checked afterwards";
}

TEST_F(ImportCommandTest, VersionThreeListingIsImportedWithItsCompanion) {
  const std::string q3x = root.file("data/old.q3x");
  writeFile(root.file("data/old.var"),
            "Collection: old.q3x   Type: HYD  Nvar:   3  Nstat:     0\n-\nNo.\n.\n"
            " 1   Depth [m]                     0.0     1.0     0.0    1.00    1.00  8.2\n"
            " 2   Temperature [~$d~#C]          0.0     1.0     0.0    1.00    1.00  8.2\n"
            " 3   Salinity [psu]                0.0     1.0     0.0    1.00    1.00  8.3\n");
  writeFile(q3x, platform::cformat("# %-10.10s %10.10s %1s %2d/%2d/%4d %7.3f %7.3f %5d %5d %4d %3d\n", "OLD", "9", "B",
                                   3, 2, 1991, -5.0, 12.0, 3000, 20, 2, 3) +
                     "            1            2            3\n           10          4.5        34.75\n"
                     "           20          3.5        34.85\n");
  prompter.chooseFileResult(q3x);
  prompter.chooseFileResult(root.file("data/old.var"));
  answerImportOptions(prompter);
  prompter.answer("&OK");
  dispatch(cmd::ImportQ3xListing);
  EXPECT_EQ(captionAsked(), "Select .q3x Data File ...");
  ASSERT_EQ(window->session().collection.stationCount, 4);
  const RStation old = stored(4);
  EXPECT_STREQ(old.header.cruise, "OLD");
  EXPECT_EQ(old.header.year, 1991);
  EXPECT_FLOAT_EQ(old.header.lon, 355.0f);
  EXPECT_FLOAT_EQ(old.getValue(2, 1, kMiss), 3.5f);
  EXPECT_FLOAT_EQ(old.getValue(3, 0, kMiss), 34.75f);
}

// The domain step of the import: the selection dialog accepted as it opens.
void acceptDomain(ScriptedPrompter& prompter) {
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<selcriteriaDlg&>(d).buttonOk->click();
    return 1;
  });
}

TEST_F(ImportCommandTest, UpperOceanThermalArchiveAndListAreImported) {
  const std::string tgz =
      profileArchive(root.file("data"), "p01_1998.tgz", "p01",
                 {{"a", "5, 50", "meters", "12.5, 99.9", "1, 3", "35.1, 34.9"}, {"b", "10", "meters", "11", "", "35"}});
  prompter.chooseFileResult(tgz);
  answerImportOptions(prompter, inOrder);
  acceptDomain(prompter);
  prompter.answer("&OK");
  dispatch(cmd::ImportWoceUotFile);
  EXPECT_EQ(captionAsked(), "Select WOCE UOT File ...");
  ASSERT_EQ(window->session().collection.stationCount, 5);
  const RStation a = stored(4);
  EXPECT_STREQ(a.header.type, "C");
  EXPECT_EQ(a.header.minute, 45);
  EXPECT_FLOAT_EQ(a.getValue(2, 0, kMiss), 12.5f);
  EXPECT_EQ(a.getFlag(2, 1), kFlagQuestionable);

  const std::string list = root.file("data/uot.lst");
  writeFile(list, tgz + "\n" + tgz + "\n");
  prompter.chooseFileResult(list);
  answerImportOptions(prompter, inOrder);
  acceptDomain(prompter);
  dispatch(cmd::ImportWoceUotList);
  EXPECT_EQ(prompter.fileRequests().back().caption, "Select UOT File List ...");
  EXPECT_EQ(window->session().collection.stationCount, 9) << "each archive of the list, without a summary";
}

TEST_F(ImportCommandTest, ForeignSpreadsheetGoesThroughBothLayoutDialogs) {
  const std::string path = root.file("data/ctd.csv");
  writeFile(path, foreignCsvFixture());
  prompter.chooseFileResult(path);
  answerProperties(prompter, kCommaSeparatorRow, 1, 2);
  answerAssociation(prompter, {{0, 1}, {1, 6}, {2, 5}, {3, 3}, {4, 4}}, "CTD01");
  answerImportOptions(prompter, {{0, 0}, {1, 1}, {2, 2}});
  prompter.answer("&OK");
  dispatch(cmd::ImportSpreadsheet);
  ASSERT_EQ(window->session().collection.stationCount, 5);
  const RStation ctd = stored(4);
  EXPECT_STREQ(ctd.header.cruise, "CTD01");
  EXPECT_STREQ(ctd.header.station, "7");
  EXPECT_FLOAT_EQ(ctd.header.lon, 329.5f);
  EXPECT_EQ(ctd.header.hour, 9);
  EXPECT_FLOAT_EQ(ctd.getValue(1, 1, kMiss), 20.0f);
  EXPECT_FLOAT_EQ(ctd.getValue(2, 0, kMiss), 5.5f);
  EXPECT_FLOAT_EQ(ctd.getValue(3, 1, kMiss), 35.0f);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

// A spreadsheet of the system's own layout whose data columns hold no
// numbers: its station has no values. The summary names it as not imported;
// nothing speaks of a write that failed.
TEST_F(ImportCommandTest, AStationWithoutValuesIsNamedNotTakenForAFailedWrite) {
  const std::string path = root.file("data/garbage.txt");
  const std::string row = "G1\t1\tB\t03/04/1999\t10:00\t-30.5\t-10\t4000\t";
  writeFile(path,
            "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (\xB0" "E)\tLat (\xB0" "N)\tBot. Depth [m]\tDepth [m]\t"
            "Temp [C]\tSal [psu]\n" + row + "x7#\t%%\t?\n" + row + "qq\t!\tz\n");
  prompter.chooseFileResult(path);
  answerImportOptions(prompter, inOrder);
  prompter.answer("&OK");
  dispatch(cmd::ImportSpreadsheet);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text,
            "0 Stations Imported from\n\n" + path +
                "\n\nNothing was read: Station G1  - 1  - B holds no values; not imported.");
  EXPECT_EQ(window->session().collection.stationCount, 3);
}

// A collection opened read-only (another instance holds it for changes)
// takes no import: the Import menu's items are greyed, and its own stations
// as a spreadsheet, opened into it from the File menu, are refused with one
// message before any question; its files stay as they were.
TEST_F(ImportCommandTest, AReadOnlyCollectionRefusesImportsBeforeAnyQuestion) {
  RCollection& c = window->session().collection;
  const std::string sheet = root.file("data/own.txt");
  prompter.chooseFileResult(sheet);
  chooseEveryVariable(prompter);
  dispatch(cmd::ExportSpreadsheet);
  ASSERT_TRUE(std::filesystem::exists(sheet));
  c.close(true);
  const std::string stationFiles = readFile(root.file("data/a24.hob")) + readFile(root.file("data/a24.dob"));
  const int heldElsewhere = ::open(root.file("data/.a24.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::flock(heldElsewhere, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(c.openFile(root.file("data/a24.var")), 0);
  ASSERT_EQ(c.writable, 0);

  window->createMenuBar();
  emit window->menu(MenuKey::Imp)->aboutToShow();
  const std::pair<MenuKey, int> items[] = {{MenuKey::Imp, cmd::ImportSpreadsheet},
                                           {MenuKey::Imp, cmd::ImportQ4xListing},
                                           {importSubMenu(0), cmd::ImportWhpBottleFile}};
  for (const auto& [menu, id] : items) {
    const QAction* action = findAction(window->menu(menu), id);
    ASSERT_NE(action, nullptr) << id;
    EXPECT_FALSE(action->isEnabled()) << id;
  }

  const size_t before = prompter.prompts().size();
  prompter.chooseFileResult(sheet);
  chooseFromMenu(*window, MenuKey::File, cmd::OpenCollection);
  ASSERT_EQ(prompter.prompts().size(), before + 1) << prompter.lastText();
  EXPECT_EQ(prompter.lastText(),
            "Collection\n\n" + root.file("data/a24") + "\n\nis open read-only: its data may not be modified.");
  EXPECT_EQ(c.stationCount, 3);
  EXPECT_EQ(readFile(root.file("data/a24.hob")) + readFile(root.file("data/a24.dob")), stationFiles);
  ::close(heldElsewhere);
}

// An input that cannot be opened is named with the reason, chosen from the
// Import menu as the user does.
TEST_F(ImportCommandTest, AnInputThatCannotBeOpenedIsToldWithItsCause) {
  struct Case {
    std::string path;
    std::string cause;
    std::string advice;  // what the user can do about it
  };
  const Case cases[] = {
      {root.file("data/gone.q3x"), "No such file or directory",
       "Make sure file exists and is currently not used by another application!"},
      {root.file("data/listings.q3x"), "Is a directory", "Choose a file in that folder, not the folder itself."},
      {root.file("data/pipe.q3x"), "Is a FIFO (named pipe), not a regular file",
       "A named pipe hands its data over only once, as it is written: choose a regular file that holds them."}};
  std::filesystem::create_directories(root.file("data/listings.q3x"));
  ASSERT_EQ(::mkfifo(root.file("data/pipe.q3x").c_str(), 0644), 0);
  window->createMenuBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const size_t before = prompter.prompts().size();
    prompter.chooseFileResult(c.path);
    prompter.chooseFileResult(root.file("data/a24.var"));  // the listing's source collection
    chooseFromMenu(*window, MenuKey::Imp, cmd::ImportQ3xListing);
    ASSERT_EQ(prompter.prompts().size(), before + 1);
    EXPECT_EQ(prompter.prompts().back().caption, "Error opening file ...") << "no routine of the program is named";
    EXPECT_EQ(prompter.lastText(), "Could not open file\n\n" + c.path + "\n\n" + c.cause + ".\n\n" + c.advice);
  }
  EXPECT_EQ(window->session().collection.stationCount, 3);
}

// A file of a format the chosen import does not read, chosen from its menu:
// one message names the file and what it is not, before any dialog; nothing
// is imported.
TEST_F(ImportCommandTest, AFileOfAFormatTheImportDoesNotReadIsRefusedBeforeAnyDialog) {
  const std::string record = root.file("data/record.nc"), list = root.file("data/records.lst");
  writeFile(record, "netCDF or not, it is no zip archive\n");
  writeFile(list, record + "\n");
  // A record of a later edition of the World Ocean Database (its first character 'C'), plain and gzip-packed.
  const std::string wod18 = root.file("data/later.osd");
  writeFile(wod18, "C41303567064US5112310011991 8 7 4.5 7-32.5 6-50.0\n");
  writeFile(root.file("data/packed.osd"), readFile(wod18));
  ASSERT_EQ(platform::runProcess({"gzip", "-f", root.file("data/packed.osd")}, "", true).exitCode, 0);
  const std::string wodRefusal = "\n\nis not a World Ocean Database file of the WOD98 or WOD01 edition (the only "
                                 "editions this import reads).\n\nNo station was read from it.";
  const std::string notZip = "\n\nis no .zip archive, the kind of file this import reads.\n\nNothing was imported.";
  struct Case {
    const char* what;
    MenuKey subMenu;
    int id;
    std::string file;
    std::string told;
  };
  std::vector<Case> cases = {
      {"current meter", importSubMenu(3), cmd::ImportWoceCurrentMeterFile, record, "File\n\n" + record + notZip},
      {"SVP", importSubMenu(6), cmd::ImportWoceSvpFile, record, "File\n\n" + record + notZip},
      {"current meter list", importSubMenu(3), cmd::ImportWoceCurrentMeterList, list,
       "The list\n\n" + list +
           "\n\nnames no .zip archive, the kind of file this import reads.\n\nNothing was "
           "imported."},
      {"WOD, later edition", importSubMenu(11), cmd::ImportWodFile, wod18, "File " + wod18 + wodRefusal},
      {"WOD, later edition packed", importSubMenu(11), cmd::ImportWodFile, root.file("data/packed.osd.gz"),
       "File " + root.file("data/packed.osd.gz") + wodRefusal},
  };
  if (const std::string osd = sharedDataFile("wod/ocldb1543698377.11445.OSD.gz"); !osd.empty())
    cases.push_back({"WOD18 as delivered", importSubMenu(11), cmd::ImportWodFile, osd, "File " + osd + wodRefusal});
  std::vector<std::string> dialogs;
  window->createMenuBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.clear();
    prompter.onDialog([&dialogs](QDialog& d) {
      dialogs.push_back(d.metaObject()->className());
      return 0;
    });
    const size_t before = prompter.prompts().size();
    prompter.chooseFileResult(c.file);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(*window, c.subMenu, c.id));
    EXPECT_TRUE(dialogs.empty()) << dialogs.front();
    ASSERT_EQ(prompter.prompts().size(), before + 1);
    EXPECT_EQ(prompter.lastText(), c.told);
    EXPECT_EQ(window->session().collection.stationCount, 3);
  }
}

// An import on a full disk: the user is told once which file could not be
// written and why, and that the collection is as it was; no bare error
// number comes first.
TEST_F(ImportCommandTest, AFullDiskIsToldOnceWithTheFileAndTheError) {
  const std::string folder = root.file("data/");
  const std::string before = readFile(folder + "a24.var") + readFile(folder + "a24.hob") + readFile(folder + "a24.dob");
  setFileFaultHook([folder](const char*, const std::string& p) { return p.rfind(folder, 0) == 0 ? ENOSPC : 0; });
  importJoaSpreadsheet({"OK"});
  setFileFaultHook(nullptr);
  ASSERT_GE(prompter.prompts().size(), 2u);
  const std::string& told = prompter.prompts()[0].text;
  EXPECT_EQ(told.rfind("Writing " + folder, 0), 0u) << told;
  for (const char* own : {".qelnew", ".rebuild", ".swap"})
    EXPECT_EQ(told.find(own), std::string::npos) << "a file the change writes for itself is not named: " << told;
  const std::string cause =
      " failed: No space left on device.\n\nNothing was changed: the collection is as it was before.";
  EXPECT_TRUE(told.size() > cause.size() && told.compare(told.size() - cause.size(), cause.size(), cause) == 0) << told;
  EXPECT_EQ(prompter.prompts()[1].text, "0 Stations Imported from\n\n" + folder + "ab12.jos");
  for (const RecordedPrompt& p : prompter.prompts()) EXPECT_EQ(p.text.find("Write-Error"), std::string::npos) << p.text;
  EXPECT_EQ(readFile(folder + "a24.var") + readFile(folder + "a24.hob") + readFile(folder + "a24.dob"), before);
  EXPECT_EQ(window->session().collection.stationCount, 3);
}

TEST_F(ImportCommandTest, BottleFileListIsImportedIntoTheOpenCollection) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/64PE20050907_hy1.csv");
  const std::string list = root.file("data/bottles.lst");
  writeFile(list, path + "\n");
  prompter.chooseFileResult(list);
  prompter.onDialog([](QDialog&) { return 0; });  // salinity not identified
  prompter.answer("&Yes");                        // labels must match for several files
  prompter.answer("&No");                         // no problem report
  dispatch(cmd::ImportWhpBottleList);
  ASSERT_FALSE(prompter.fileRequests().empty());
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Select WHP Bottle File List ...");
  EXPECT_EQ(window->session().collection.stationCount, 6);
  EXPECT_EQ(window->session().collection.cruiseCount, 2);
}

// A real bottle file imported twice: the second run replaces the stations
// it finds (Yes To All); what is on the disk after each run is what the
// collection shows when it is opened again.
TEST_F(ImportCommandTest, BottleFileImportedAgainReplacesItsStationsAndSurvivesReopening) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/64PE20050907_hy1.csv");
  const std::string list = root.file("data/bottles.lst");
  writeFile(list, path + "\n");
  auto importList = [&](bool again) {
    prompter.chooseFileResult(list);
    prompter.onDialog([](QDialog&) { return 0; });  // salinity not identified
    prompter.answer("&Yes");                        // labels must match for several files
    if (again) prompter.answer("Yes To All");       // replace the stations found
    prompter.answer("&No");                         // no problem report
    dispatch(cmd::ImportWhpBottleList);
  };
  importList(false);
  ASSERT_EQ(window->session().collection.stationCount, 6);
  importList(true);
  EXPECT_EQ(prompter.captionCount("Confirm Station Replace"), 1);
  EXPECT_EQ(window->session().collection.stationCount, 6) << "replaced, not appended";

  ASSERT_EQ(window->session().collection.openFile(root.file("data/a24.var")), 0);
  EXPECT_NE(readFile(root.file("data/a24.var")).find("     Nstat: 6\n"), std::string::npos);
  ASSERT_EQ(window->session().collection.stationCount, 6);
  // Station 45 of the file: bottles at 7, 48 and 117 dbar, as published.
  const RStation st = stored(6);
  EXPECT_STREQ(st.header.station, "45");
  ASSERT_EQ(st.count[1], 3);
  EXPECT_FLOAT_EQ(st.getValue(2, 0, kMiss), 13.271f);
  EXPECT_FLOAT_EQ(st.getValue(2, 1, kMiss), 13.197f);
  EXPECT_FLOAT_EQ(st.getValue(2, 2, kMiss), 11.028f);
  EXPECT_NEAR(st.header.lat, 55.748f, 1e-4);
  // Nothing of the changes is left beside the collection (but its lock, as it is open).
  for (const auto& e : std::filesystem::directory_iterator(root.file("data"))) {
    if (e.path().filename() != ".a24.lock") {
      EXPECT_NE(e.path().filename().string().rfind(".a24.", 0), 0u) << "left beside the collection: " << e.path();
    }
  }
}

// Another instance of the program holds the collection open for changes:
// the window opens it read-only and says why, and an import does not run:
// it asks nothing, not even for its file, and changes nothing.
TEST_F(ImportCommandTest, CollectionOpenInAnotherInstanceIsOpenedReadOnly) {
  window->session().collection.close(true);
  int opened[2], done[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t other = fork();
  if (other == 0) {
    HeadlessCollectionHost host(temp);
    RCollection c(host, host.currentStation());
    char byte = 0;
    const bool held = c.openFile(root.file("data/a24.var")) == 0 && c.writable == 1;
    if (write(opened[1], held ? "h" : "n", 1) != 1 || read(done[0], &byte, 1) != 1) _exit(2);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(opened[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'h');
  ASSERT_EQ(window->session().collection.openFile(root.file("data/a24.var")), 0);
  EXPECT_EQ(window->session().collection.writable, 0);
  EXPECT_NE(prompter.lastText().find("is open for changes in another instance of the program"), std::string::npos)
      << prompter.lastText();
  const std::string before = readFile(root.file("data/a24.dob")) + readFile(root.file("data/a24.hob"));
  const size_t told = prompter.prompts().size();
  dispatch(cmd::ImportJoaSpreadsheet);
  EXPECT_EQ(window->session().collection.stationCount, 3);
  EXPECT_EQ(prompter.prompts().size(), told) << prompter.lastText();
  EXPECT_TRUE(prompter.fileRequests().empty());
  EXPECT_EQ(readFile(root.file("data/a24.dob")) + readFile(root.file("data/a24.hob")), before);
  ASSERT_EQ(write(done[1], "d", 1), 1);
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// An archive whose casts need a password: unzip cannot ask for it (it has
// no terminal and no input), so the import says so, naming the encrypted
// member, at once, and stores nothing.
TEST_F(ImportCommandTest, AnEncryptedCtdArchiveIsReportedWithoutWaiting) {
  QEL_SHARED_DATA_OR_SKIP(cast, "whp-ctd/i08s_33RR20070204_ct1.zip");
  std::filesystem::create_directories(root.file("cast"));
  ASSERT_EQ(platform::runProcess({"unzip", "-q", cast, "00101_ct1.csv", "-d", root.file("cast")}, "", true).exitCode,
            0);
  const std::string archive = root.file("data/locked_ct1.zip");
  ASSERT_EQ(platform::runProcess({"zip", "-q", "-P", "secret", archive, "00101_ct1.csv"}, root.file("cast"), true)
                .exitCode,
            0);
  // Both variables identified before, so that the import goes straight on.
  writeFile(root.file("data/a24.idv"), "Salinity [psu]=3\nOxygen [umol/kg]=2\n");
  prompter.chooseFileResult(archive);
  const auto began = std::chrono::steady_clock::now();
  dispatch(cmd::ImportWhpCtdFile);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  ASSERT_EQ(prompter.captionCount("Unzipping"), 1);
  EXPECT_EQ(prompter.lastText(), "The archive\n\n" + archive +
                                     "\n\nholds \"00101_ct1.csv\", which is encrypted and cannot be read without its "
                                     "password.\n\nArchives with links, devices, encrypted members or members outside "
                                     "their folder are refused: nothing is unpacked from it.");
  EXPECT_EQ(window->session().collection.stationCount, 3);
}

// A file that is no bottle file at all: the summary says why nothing was
// read, without the problem report.
TEST_F(ImportCommandTest, TheSummaryOfAnImportThatReadNothingSaysWhy) {
  const std::string path = root.file("data/picture_hy1.csv");
  writeFile(path, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(500, '\x07'));
  prompter.chooseFileResult(path);
  prompter.answer("&OK");  // the summary
  prompter.answer("&No");  // no problem report
  dispatch(cmd::ImportWhpBottleFile);
  ASSERT_EQ(prompter.captionCount("Importing Station-Data ..."), 1);
  const auto summary = std::find_if(prompter.prompts().begin(), prompter.prompts().end(),
                                    [](const RecordedPrompt& p) { return p.caption == "Importing Station-Data ..."; });
  EXPECT_EQ(summary->text, "0 Stations Imported from\n\n" + path +
                               "\n\nNothing was read: Not a standard WHP bottle exchange data file.");
  EXPECT_EQ(window->session().collection.stationCount, 3);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

// A problem report that cannot be written (a folder holds its name): the
// summary says so, so that the report offered after it is not taken for
// the whole of it; the report's name, a file of the program's own, is not
// told.
TEST_F(ImportCommandTest, TheSummarySaysWhenTheProblemReportCouldNotBeWritten) {
  const std::string path = root.file("data/picture_hy1.csv");
  writeFile(path, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(500, '\x07'));
  const std::string report =
      window->session().collection.host().temporaryDirectory() + window->session().collection.paths.tempPrefix + ".log";
  ASSERT_TRUE(std::filesystem::create_directory(report));
  prompter.chooseFileResult(path);
  prompter.answer("&OK");  // the summary
  prompter.answer("&No");  // no problem report
  dispatch(cmd::ImportWhpBottleFile);
  const auto summary = std::find_if(prompter.prompts().begin(), prompter.prompts().end(),
                                    [](const RecordedPrompt& p) { return p.caption == "Importing Station-Data ..."; });
  ASSERT_NE(summary, prompter.prompts().end());
  EXPECT_EQ(summary->text, "0 Stations Imported from\n\n" + path +
                               "\n\nNothing was read: Not a standard WHP bottle exchange data file."
                               "\n\nThe problem report could not be written in full.");
  EXPECT_EQ(window->session().collection.stationCount, 3);
}

// A bottle file written with lone CR line ends whose second row leaves out
// its last two fields: that row gives the values it has, and the copy read
// in place of the file is gone afterwards.
TEST_F(ImportCommandTest, BottleRowsThatLeaveOutTheirLastFieldsAreRead) {
  const std::string path = root.file("data/short_hy1.csv");
  writeFile(path,
            "BOTTLE,20000101X\r"
            "EXPOCODE,SECT_ID,STNNBR,DATE,TIME,LATITUDE,LONGITUDE,CTDPRS,CTDTMP,SALNTY,SALNTY_FLAG_W\r"
            ",,,,,,,DBAR,ITS-90,PSS-78,\r"
            "E,AB,1,20000101,0930,10.0,-30.0,10,5.0,35.0,2\r"
            "E,AB,1,20000101,0930,10.0,-30.0,20,4.0\r"
            "E,AB,1,20000101,0930,10.0,-30.0,30,3.5,34.9,2\r"
            "END_DATA\r");
  window->installDerivedVariableDialogs();  // salinity is asked for, as in the program
  prompter.chooseFileResult(path);
  prompter.onDialog([](QDialog&) { return 0; });  // salinity not identified
  answerImportOptions(prompter, inOrder);
  prompter.answer("&OK");
  dispatch(cmd::ImportWhpBottleFile);
  setVariableQuestions(nullptr);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  ASSERT_EQ(window->session().collection.stationCount, 4);
  const RStation st = stored(4);
  ASSERT_EQ(st.count[1], 3) << "every row is a sample";
  const float temperatures[] = {5.0f, 4.0f, 3.5f}, salinities[] = {35.0f, kMiss, 34.9f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(st.getValue(2, i, kMiss), temperatures[i]) << i;
    EXPECT_FLOAT_EQ(st.getValue(3, i, kMiss), salinities[i]) << i;
  }
  EXPECT_FALSE(std::filesystem::exists(temp + "QEL_short_hy1.csv"));
  EXPECT_EQ(prompter.captionCount("Import Problems Occurred..."), 0);
}

// "Click 'Yes' to see a problem report" answered Yes where the viewer fails
// only after seconds (xdg-open without any program for text): the program
// notices whenever it fails and shows the report in its own window, with no
// box about the viewer first, titled with the import's file, not with the
// report's own file; the viewer is reaped.
TEST_F(ImportCommandTest, TheProblemReportIsShownByTheProgramWhenTheViewerFailsLate) {
  FailingViewer viewer(root.path(), 4);
  const std::string path = root.file("data/nitrate_hy1.csv");
  writeFile(path,
            "BOTTLE,20000101X\n"
            "EXPOCODE,SECT_ID,STNNBR,DATE,TIME,LATITUDE,LONGITUDE,CTDPRS,CTDTMP,SALNTY,NITRAT\n"
            ",,,,,,,DBAR,ITS-90,PSS-78,UMOL/KG\n"
            "E,AB,1,20000101,0930,10.0,-30.0,10,5.0,35.0,20.5\n"
            "END_DATA\n");
  window->installDerivedVariableDialogs();  // salinity is asked for, as in the program
  prompter.chooseFileResult(path);
  prompter.onDialog([](QDialog&) { return 0; });  // salinity not identified
  answerImportOptions(prompter, inOrder);
  prompter.answer("&OK");   // the summary
  prompter.answer("&Yes");  // the problem report is to be shown
  dispatch(cmd::ImportWhpBottleFile);
  setVariableQuestions(nullptr);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(prompter.captionCount("Import Problems Occurred..."), 1);
  const size_t told = prompter.prompts().size();
  TextFileWindow* shown = FailingViewer::shownWindow();
  ASSERT_NE(shown, nullptr) << "the program's own window shows the report";
  const std::string report =
      window->session().collection.host().temporaryDirectory() + window->session().collection.paths.tempPrefix + ".log";
  EXPECT_EQ(shown->windowTitle().toStdString(), "Import problems of " + path);
  EXPECT_EQ(shown->shownText(), QString::fromLatin1(readFile(report)));
  EXPECT_NE(shown->shownText().indexOf("NITRAT"), -1) << shown->shownText().toStdString();
  EXPECT_EQ(prompter.prompts().size(), told) << "nothing is said of the viewer: " << prompter.lastText();
  EXPECT_TRUE(viewer.ranAndWasReaped());
  shown->close();
}

TEST_F(ImportCommandTest, NoFileChosenImportsNothing) {
  prompter.chooseFileResult("");
  dispatch(cmd::ImportWhpCtdFile);
  ASSERT_FALSE(prompter.fileRequests().empty());
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Select WOCE CTD File ...");
  EXPECT_EQ(window->session().collection.stationCount, 3);
  EXPECT_TRUE(prompter.prompts().empty());
}

}  // namespace
}  // namespace qel::test
