// What the window tells when the collection's files fail it: an edit that
// cannot be written (the disk is full) is reported with the file and the
// error and changes nothing, not even the log; a station whose data block
// was damaged is named instead of shown.
#include <QKeyEvent>
#include <QPushButton>
#include <cerrno>
#include <filesystem>

#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/collection/dialogs/editheaderdlg.h"
#include "qelmp/collection/file_steps.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class CollectionDamageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    fs::create_directories(root.file("data"));
    base = root.file("data/a24");
    makeCollection(temp, base, 3);
  }
  void TearDown() override {
    setFileFaultHook(nullptr);
    MainWindowTest::TearDown();
  }
  void open() {
    ASSERT_EQ(window->collection.openFile(base + ".var"), 0);
    ASSERT_EQ(window->collection.validCount, 3);
    window->collection.loadStation(2, 1);  // station 2, its second sample
    ASSERT_EQ(window->currentStation.number, 2);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // Every write to the collection's folder fails as on a full disk.
  void fillTheDisk() {
    const std::string folder = root.file("data");
    setFileFaultHook([folder](const char*, const std::string& path) { return path.rfind(folder, 0) == 0 ? ENOSPC : 0; });
  }
  std::string stationFiles() const { return readFile(base + ".var") + readFile(base + ".hob") + readFile(base + ".dob"); }

  std::string base;
};

TEST_F(CollectionDamageTest, EditsOnAFullDiskAreToldAndChangeNothing) {
  open();
  const std::string before = stationFiles();
  const std::string log = readFile(base + ".log");
  fillTheDisk();

  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editheaderDlg&>(d);
    dlg.LE_station->setText("2A");
    dlg.PB_ok->click();
    return 1;
  });
  dispatch(40969);
  EXPECT_NE(prompter.lastText().find(": No space left on device.\n\nNothing was changed: the collection is as it was "
                                     "before."),
            std::string::npos)
      << prompter.lastText();
  EXPECT_NE(prompter.lastText().find(root.file("data/")), std::string::npos) << "the file is named";

  window->hoverVariable = 2;
  prompter.onDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<editdataDlg&>(d);
    dlg.CheckBox4->click();
    dlg.PushButton1->click();
    return 1;
  });
  const size_t told = prompter.prompts().size();
  dispatch(40970);
  ASSERT_GT(prompter.prompts().size(), told);
  EXPECT_NE(prompter.lastText().find("No space left on device"), std::string::npos) << prompter.lastText();

  setFileFaultHook(nullptr);
  EXPECT_EQ(stationFiles(), before);
  EXPECT_EQ(readFile(base + ".log"), log) << "no edit is logged that did not reach the collection";
  StationHeader h;
  ASSERT_EQ(window->collection.readStationHeader(2, &h, nullptr), 0);
  EXPECT_STREQ(h.station, "2") << "the collection in memory is as before too";
}

// Random bytes over a station's flags: stepping to that station names it as
// damaged, and none of its values reaches the window.
TEST_F(CollectionDamageTest, ADamagedStationIsNamedInsteadOfShown) {
  std::string dob = readFile(base + ".dob");
  ASSERT_EQ(dob.size(), 3u * 30u) << "three stations of six values";
  dob[2 * 30 + 6 * 4 + 1] = '\xFE';  // station 3, the flag of its second value
  writeFile(base + ".dob", dob);
  open();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &right);
  EXPECT_EQ(window->collection.currentIndex, 2) << "the damaged station does not become the current one";
  EXPECT_EQ(prompter.lastText(), "Station 3 of " + base +
                                     " cannot be read: its value 2 has the quality flag 254.\n\nThe collection is "
                                     "damaged.");
  EXPECT_EQ(window->currentStation.count[1], 0) << "nothing of the damaged station is shown";
}

}  // namespace
}  // namespace qel::test
