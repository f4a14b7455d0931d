// The Edit Header and Edit Data commands on a collection opened in the main
// window: the dialog's change reaches the station files and the log, or,
// when it cannot, the user is told and nothing changes. And the
// netCDF emulation wizard the window runs when a file needs an emulation,
// also for a file opened over the network.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/process.h"
#include "platform/prompter.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/collection/dialogs/editheaderdlg.h"
#include "qelmp/collection/dialogs/ncemulation.h"
#include "qelmp/collection/dialogs/ncsourcedlg.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class CollectionDialogCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    fs::create_directories(root.file("data"));
    base = root.file("data/a24");
    makeCollection(temp, base, 3);
    ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(window->session().collection.appendValidStation({n, 0, 0, 0.0f, 0.0f}));
    window->session().currentStation.select(window->session().collection, 2, 1);  // station 2, its second sample
    ASSERT_EQ(window->session().currentStation.station().number, 2);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  std::string log() const { return readFile(base + ".log"); }

  std::string base;
};

TEST_F(CollectionDialogCommandTest, EditHeaderWritesLogsAndKeepsAnUnchangedHeader) {
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<editheaderDlg&>(d).PB_ok->click();
    return 1;
  });
  const std::string before = log();
  dispatch(cmd::EditHeader);
  EXPECT_EQ(log(), before) << "nothing changed: nothing logged";

  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editheaderDlg&>(d);
    dlg.LE_station->setText("2A");
    dlg.LE_lon->setText("-20");
    dlg.PB_ok->click();
    return 1;
  });
  dispatch(cmd::EditHeader);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  StationHeader h;
  ASSERT_EQ(window->session().collection.readStationHeader(2, &h, nullptr), 0);
  EXPECT_STREQ(h.station, "2A");
  EXPECT_FLOAT_EQ(h.lon, 340.0f);
  EXPECT_NE(log().find("EDITHEADER <A24 2A B>"), std::string::npos) << log();
}

TEST_F(CollectionDialogCommandTest, EditDataFlagsTheCurrentSampleOnDisk) {
  window->pointer().hoverVariable = 2;
  window->session().collection.selection.criteria.qualityLimit = 0;  // the user sees good values only
  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editdataDlg&>(d);
    EXPECT_EQ(dlg.windowTitle().toStdString().rfind("Edit Data - Temperature", 0), 0u);
    dlg.CheckBox4->click();
    dlg.PushButton1->click();
    return 1;
  });
  dispatch(cmd::EditData);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(window->session().collection.selection.criteria.qualityLimit, 0) << "the user's criteria come back";
  EXPECT_NE(log().find("EDITFLAGS"), std::string::npos) << log();
  window->session().collection.selection.criteria.qualityLimit = 8;
  RStation st;
  ASSERT_EQ(window->session().collection.readStation(2, &st, 0), 0);
  EXPECT_EQ(st.getFlag(2, 1), kFlagBad);
  EXPECT_EQ(st.getFlag(2, 0), kFlagGood);
}

// OK without an edit leaves a value with more digits than the field shows
// (a depth of 20.123 m shown with one decimal) as it was, and writes and
// logs nothing.
TEST_F(CollectionDialogCommandTest, EditDataOkWithoutAnEditKeepsTheStoredValue) {
  RStation st;
  ASSERT_EQ(window->session().collection.readStation(2, &st, 0), 0);
  st.values[static_cast<size_t>(st.start[1] + 1)] = 20.123f;
  ASSERT_EQ(window->session().collection.writeStation(2, &st, 0), 0);
  window->session().currentStation.select(window->session().collection, 2, 1);
  window->pointer().hoverVariable = 1;
  const std::string before = log();
  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editdataDlg&>(d);
    EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "20.1");
    dlg.PushButton1->click();
    return 1;
  });
  dispatch(cmd::EditData);
  EXPECT_EQ(log(), before);
  ASSERT_EQ(window->session().collection.readStation(2, &st, 0), 0);
  EXPECT_EQ(st.getValue(1, 1, 0.0f), 20.123f);
}

// The arrow key moves the selection from the current sample to the first:
// the value typed goes there.
TEST_F(CollectionDialogCommandTest, EditDataEditsTheSampleTheKeyboardMovedTo) {
  window->pointer().hoverVariable = 2;
  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editdataDlg&>(d);
    dlg.show();
    QTest::keyClick(dlg.ListBox1, Qt::Key_Up);
    EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "5");
    dlg.LineEdit1->setText("6.5");
    dlg.PushButton1->click();
    return 1;
  });
  dispatch(cmd::EditData);
  RStation st;
  ASSERT_EQ(window->session().collection.readStation(2, &st, 0), 0);
  EXPECT_FLOAT_EQ(st.getValue(2, 0, 0.0f), 6.5f);
  EXPECT_FLOAT_EQ(st.getValue(2, 1, 0.0f), 4.0f);
  EXPECT_NE(log().find("EDITDATA"), std::string::npos) << log();
}

// What the window tells when the collection's files fail it: an edit that
// cannot be written (the disk is full) is reported with the file and the
// error and changes nothing, not even the log; a station whose data block
// was damaged is named instead of shown.
class CollectionFailureTest : public CollectionDialogCommandTest {
 protected:
  void TearDown() override {
    setFileFaultHook(nullptr);
    CollectionDialogCommandTest::TearDown();
  }
  // Every write to the collection's folder fails as on a full disk.
  void fillTheDisk() {
    const std::string folder = root.file("data");
    setFileFaultHook([folder](const char*, const std::string& path) { return path.rfind(folder, 0) == 0 ? ENOSPC : 0; });
  }
  std::string stationFiles() const { return readFile(base + ".var") + readFile(base + ".hob") + readFile(base + ".dob"); }
};

TEST_F(CollectionFailureTest, EditsOnAFullDiskAreToldAndChangeNothing) {
  const std::string before = stationFiles();
  const std::string log = readFile(base + ".log");
  fillTheDisk();

  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editheaderDlg&>(d);
    dlg.LE_station->setText("2A");
    dlg.PB_ok->click();
    return 1;
  });
  dispatch(cmd::EditHeader);
  EXPECT_NE(prompter.lastText().find(": No space left on device.\n\nNothing was changed: the collection is as it was "
                                     "before."),
            std::string::npos)
      << prompter.lastText();
  EXPECT_NE(prompter.lastText().find(root.file("data/")), std::string::npos) << "the file is named";

  window->pointer().hoverVariable = 2;
  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editdataDlg&>(d);
    dlg.CheckBox4->click();
    dlg.PushButton1->click();
    return 1;
  });
  const size_t told = prompter.prompts().size();
  dispatch(cmd::EditData);
  ASSERT_GT(prompter.prompts().size(), told);
  EXPECT_NE(prompter.lastText().find("No space left on device"), std::string::npos) << prompter.lastText();

  setFileFaultHook(nullptr);
  EXPECT_EQ(stationFiles(), before);
  EXPECT_EQ(readFile(base + ".log"), log) << "no edit is logged that did not reach the collection";
  StationHeader h;
  ASSERT_EQ(window->session().collection.readStationHeader(2, &h, nullptr), 0);
  EXPECT_STREQ(h.station, "2") << "the collection in memory is as before too";
}

// Each deletion command refused by a full disk: the question, then one
// message naming the file and the error; no log line, no inventory rebuilt
// to tell of the same failure again.
TEST_F(CollectionFailureTest, DeletionsOnAFullDiskAreToldOnceAndNotLogged) {
  // Station 2 holds depths only, for Delete Empty Stations.
  base = root.file("data/b24");
  makeCollection(temp, base, 3, {2});
  ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);
  window->createMenuBar();
  const std::string before = stationFiles();
  const std::string logBefore = readFile(base + ".log");
  const std::string inventory = readFile(base + ".inv");
  for (const int command : {cmd::DeleteStationSubset, cmd::DeleteEmptyStations, cmd::DeleteCurrentStation}) {
    SCOPED_TRACE(command);
    window->session().currentStation.select(window->session().collection, 1, 0);
    fillTheDisk();
    const size_t told = prompter.prompts().size();
    prompter.answer("&Yes");
    chooseFromMenu(*window, MenuKey::Coll, command);
    setFileFaultHook(nullptr);
    ASSERT_EQ(prompter.prompts().size(), told + 2) << prompter.lastText();
    EXPECT_NE(prompter.lastText().find(": No space left on device"), std::string::npos) << prompter.lastText();
    EXPECT_NE(prompter.lastText().find("Nothing was changed"), std::string::npos) << prompter.lastText();
    EXPECT_NE(prompter.lastText().find(root.file("data/")), std::string::npos) << "the file is named";
    EXPECT_EQ(stationFiles(), before);
    EXPECT_EQ(readFile(base + ".log"), logBefore) << "a refused deletion writes no log line";
    EXPECT_EQ(readFile(base + ".inv"), inventory);
    EXPECT_EQ(window->session().collection.stationCount, 3);
  }
}

// Random bytes over a station's flags: stepping to that station names it as
// damaged, and none of its values reaches the window.
TEST_F(CollectionFailureTest, ADamagedStationIsNamedInsteadOfShown) {
  std::string dob = readFile(base + ".dob");
  ASSERT_EQ(dob.size(), 3u * 30u) << "three stations of six values";
  dob[2 * 30 + 6 * 4 + 1] = '\xFE';  // station 3, the flag of its second value
  writeFile(base + ".dob", dob);
  ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);
  window->session().currentStation.select(window->session().collection, 2, 1);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &right);
  EXPECT_EQ(window->session().currentStation.cursor().index, 2)
      << "the damaged station does not become the current one";
  EXPECT_EQ(prompter.lastText(), "Station 3 of " + base +
                                     " cannot be read: its value 2 has the quality flag 254.\n\nThe collection is "
                                     "damaged.");
  EXPECT_EQ(window->session().currentStation.station().count[1], 0) << "nothing of the damaged station is shown";
}

// A two-level netCDF file made with ncgen, and the wizard's answers that
// emulate it as one station of variable t over z.
class NetCdfCommandTest : public CollectionDialogCommandTest {
 protected:
  std::string makeNetCdf() {
    const std::string cdl = root.file("data/pair.cdl"), nc = root.file("data/pair.nc");
    writeFile(cdl, "netcdf pair {\ndimensions:\n\tz = 2 ;\nvariables:\n\tfloat z(z) ;\n\tfloat t(z) ;\n"
                   "data:\n z = 5, 15 ;\n t = 1.5, 2.5 ;\n}\n");
    const platform::ProcessResult run = platform::runProcess({"ncgen", "-o", nc, cdl}, "", true);
    EXPECT_TRUE(run.started && run.exitCode == 0);
    return nc;
  }
  void answerWizard() {
    // The file gives its station no date and no position: on with the defaults.
    prompter.answer("&Yes");
    prompter.onDialog([](QDialog& d) {
      auto& wizard = dynamic_cast<ncemulation&>(d);
      wizard.restart();
      wizard.LB_ncdim->item(0)->setSelected(true);
      wizard.lbDimension();
      wizard.next();
      wizard.next();
      wizard.LB_coords->setCurrentRow(0);
      wizard.lbCoordinates();
      wizard.accept();
      return wizard.result();
    });
  }
  void expectEmulatedPair() {
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
    EXPECT_EQ(window->session().collection.dataSource, 2);
    RStation st;
    ASSERT_EQ(window->session().collection.readStation(1, &st, 0), 0);
    EXPECT_EQ(st.count[1], 2);
    EXPECT_FLOAT_EQ(st.getValue(2, 1, 0.0f), 2.5f);
  }
};

TEST_F(NetCdfCommandTest, ANetCdfFileOpensThroughTheWizard) {
  window->closeAppFile(true);
  const std::string nc = makeNetCdf();
  answerWizard();
  ASSERT_EQ(window->session().collection.openFile(nc), 0);
  expectEmulatedPair();
}

// Open netCDF over the network has no menu item and the command rules never
// let its id run; its slot opens the name as typed, from the installation
// folder or beside the last file.
TEST_F(NetCdfCommandTest, OverTheNetworkOpensTheNameAsTyped) {
  window->closeAppFile(true);
  const std::string nc = makeNetCdf();
  window->session().settings.recentFiles[0].clear();
  prompter.chooseFileResult("");
  window->openAppFileNCDODS();
  ASSERT_EQ(prompter.fileRequests().size(), 1u);
  const platform::FileDialogRequest& first = prompter.fileRequests().back();
  EXPECT_EQ(first.caption, "Open Collection ...");
  EXPECT_EQ(first.directory, window->session().paths.installDir);
  EXPECT_EQ(first.fileName, "");
  ASSERT_EQ(first.filters.size(), 1u);
  EXPECT_EQ(first.filters[0].description, "netCDF Files (*.nc *.cdf)");
  EXPECT_EQ(window->session().collection.isOpen, 0);

  window->session().settings.recentFiles[0] = base;
  prompter.chooseFileResult(nc);
  answerWizard();
  window->openAppFileNCDODS();
  EXPECT_EQ(prompter.fileRequests().back().directory, root.file("data/"));
  expectEmulatedPair();
}

// A newly defined emulation is offered for saving when the file closes
// (the wizard removed the earlier configuration): saved, it is what the
// next open offers instead of the wizard.
TEST_F(NetCdfCommandTest, ANewEmulationIsOfferedForSavingAtClose) {
  window->closeAppFile(true);
  const std::string nc = makeNetCdf();
  answerWizard();
  ASSERT_EQ(window->session().collection.openFile(nc), 0);
  ASSERT_EQ(viewModel().configChange, ConfigChange::None) << "only the emulation is new";
  prompter.answer("&Yes");
  prompter.chooseFileResult(root.file("data/pair.cfg"));
  dispatch(cmd::CloseCollection);  // Close
  ASSERT_EQ(prompter.captionCount("Saving Configuration As ..."), 1);
  EXPECT_EQ(window->session().collection.isOpen, 0);
  EXPECT_TRUE(fs::exists(root.file("data/pair.nce")));
  EXPECT_TRUE(fs::exists(root.file("data/pair.cfg")));

  prompter.onDialog([](QDialog& d) {
    auto& source = dynamic_cast<ncsourceDlg&>(d);
    source.ListBox1->setCurrentRow(0);
    source.PushButton2->click();
    return source.result();
  });
  ASSERT_EQ(window->session().collection.openFile(nc), 0);
  expectEmulatedPair();
  dispatch(cmd::CloseCollection);
  EXPECT_EQ(prompter.captionCount("Saving Configuration As ..."), 1) << "nothing new to save";
}

// A gzipped netCDF file is opened from its unpacked copy in the temporary
// directory: the copy is marked, stays out of the recent files, is not
// offered for saving, and goes with the collection.
TEST_F(NetCdfCommandTest, AnUnpackedCopyGoesWhenItsCollectionCloses) {
  const std::string nc = makeNetCdf();
  ASSERT_EQ(platform::runProcess({"gzip", "-f", nc}, "", true).exitCode, 0);
  const auto recent = window->session().settings.recentFiles;
  prompter.chooseFileResult(nc + ".gz");
  answerWizard();
  dispatch(cmd::OpenCollection);  // Open Collection
  expectEmulatedPair();
  RCollection& c = window->session().collection;
  EXPECT_TRUE(c.isTemporaryNetCdfCopy());
  const std::string copy = c.paths.basePath + c.paths.extension;
  EXPECT_EQ(copy, temp + "pair.nc");
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_EQ(window->session().settings.recentFiles, recent) << "an unpacked copy is no recent file";
  dispatch(cmd::CloseCollection);  // Close
  EXPECT_EQ(prompter.captionCount("Saving Configuration As ..."), 0);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(temp + "pair.cfl"));
  EXPECT_TRUE(fs::exists(nc + ".gz")) << "the archive stays";
  EXPECT_FALSE(c.isTemporaryNetCdfCopy());
}

// Files that File > Open cannot read as netCDF: each is told with the name
// the user chose (not the copy an archive is unpacked into) and the netCDF
// library's reason, no listing of it is left behind, and the collection open
// before stays open.
TEST_F(NetCdfCommandTest, AFileThatIsNoNetCdfIsToldWithItsNameAndTheLibrarysReason) {
  std::string randomBytes;
  for (int i = 0; i < 3000; ++i) randomBytes += static_cast<char>((i * 7919 + 13) % 256);
  writeFile(root.file("data/empty.nc"), "");
  writeFile(root.file("data/random.nc"), randomBytes);
  writeFile(root.file("data/packed.nc"), randomBytes);
  ASSERT_EQ(platform::runProcess({"gzip", "-f", root.file("data/packed.nc")}, "", true).exitCode, 0);
  window->createMenuBar();
  const struct {
    std::string file;
    std::string cause;
  } cases[] = {
      {root.file("data/empty.nc"), "NetCDF: Unknown file format: the file is empty."},
      {root.file("data/random.nc"), "NetCDF: Unknown file format."},
      {root.file("data/packed.nc.gz"), "NetCDF: Unknown file format."},
  };
  const int wasOpen = window->session().collection.isOpen;
  const std::string openName = window->session().collection.paths.name;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const size_t told = prompter.prompts().size();
    prompter.chooseFileResult(c.file);
    chooseFromMenu(*window, MenuKey::File, cmd::OpenCollection);  // Open Collection
    ASSERT_EQ(prompter.prompts().size(), told + 1);
    EXPECT_EQ(prompter.prompts().back().caption, "Opening .nc file ...");
    EXPECT_EQ(prompter.lastText(), "Could not open file:\n  " + c.file + "\n\n" + c.cause);
    EXPECT_EQ(window->session().collection.isOpen, wasOpen);
    EXPECT_EQ(window->session().collection.paths.name, openName);
  }
  for (const char* listing : {"empty.info", "random.info", "packed.info"})
    EXPECT_FALSE(fs::exists(root.file("data/") + listing)) << listing;
}

}  // namespace
}  // namespace qel::test
