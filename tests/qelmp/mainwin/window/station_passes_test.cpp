// Commands that go through the headers of many stations, run as a user runs
// them in the main window started on the build's installation tree: each
// gives its result and reads the header file in blocks, not with a read
// call per station.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/textfile.h"
#include "qelmp/collection/dialogs/selstatnamedlg.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/temporal/dialogs/tempdistr.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/read_calls.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
// Ends in a slash because SetUp appends "bin_lx/qelmp" directly to it; the same tree goes into the
// settings and into the program path given to the start-up.
const std::string kTree = QEL_INSTALL_TREE_DIR "/";

// Many stations on a grid of 100 columns, 0.3 degrees apart each way;
// three of them hold depths only.
constexpr int kStations = 12000;
// Station numbers, counted from 1. The size of the set gives the expected count after deletion,
// but the "3" in the expected question of Delete Empty Stations is typed out and must change with
// it.
const std::set<int> kHollow = {3, 5000, 11999};
// The remainder picks the column and the quotient the row: station 250 is column 50, row 2, so 315
// E, 49.4 S. Numbers start at 1, so row 0 has 99 stations and station 12000 stands alone in row
// 120.
std::pair<float, float> gridPosition(int n) {
  return {300.0f + 0.3f * static_cast<float>(n % 100), -50.0f + 0.3f * static_cast<float>(n / 100)};
}
// Far fewer read calls than stations: blocks of records, not a call each.
constexpr int64_t kMostReadCalls = kStations / 20;

class StationPassTest : public MainWindowTest {
 protected:
  // The settings must be written before the start-up reads them, and the window must be running
  // before the collection is opened. The valid count includes the three hollow stations, as no
  // selection is set.
  void SetUp() override {
    MainWindowTest::SetUp();
    writeSettings(kTree);
    ASSERT_EQ(runStartup(*window, {"qelmp"}, kTree + "bin_lx/qelmp"), StartupResult::Running);
    fs::create_directories(root.file("data"));
    makeCollection(temp, base(), kStations, kHollow, gridPosition);
    ASSERT_EQ(window->session().collection.openFile(base() + ".var"), 0);
    ASSERT_EQ(window->session().collection.selection.validCount, kStations);
  }
  // The path without an extension, as makeCollection takes it; opening adds ".var".
  std::string base() const { return root.file("data/grid"); }

 public:
  // What the cases of the table below use.
  using MainWindowTest::prompter;
  using MainWindowTest::window;
  using TestUser::root;

  // The item of a menu of the menu bar, from the opened menu.
  void chooseFromMenu(MenuKey key, int id) {
    // The menu is not really popped up, so aboutToShow is emitted by hand to run whatever is
    // connected to it before the item is looked up. A failed assertion here leaves only this
    // helper; the case's check still runs.
    window->enableMenu(key);
    QMenu* menu = window->menu(key);
    emit menu->aboutToShow();
    QAction* action = findAction(menu, id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }
  // The item of the map's context menu, or of its sub-menu Extras, as the
  // keys choose it in the menu a right click on the map opens.
  void chooseFromMapMenu(int id, bool inExtras = false) {
    const MapSettings& m = viewModel().map;
    const QPoint inside((m.pixelBox[0] + m.pixelBox[2]) / 2, (m.pixelBox[1] + m.pixelBox[3]) / 2);
    // A std::function, not a plain lambda, because it calls itself for the sub-menu. Item 0 stands
    // for the Extras entry. An item that is not found closes the menu, so that the click which
    // opened it is not left waiting.
    const std::function<void(QMenu*, int)> choose = [&](QMenu* menu, int item) {
      QAction* action = item == 0 ? window->menu(MenuKey::MapExtras)->menuAction() : findAction(menu, item);
      if (!action) {
        menu->close();
        return;
      }
      menu->setActiveAction(action);
      if (item == 0) {
        // Queued before the key press, so that it fires once Extras is the active popup; the
        // second call then gets the real id and presses Return. It refers to locals of this
        // function, which must still exist when it fires.
        QTimer::singleShot(0, [&] { choose(qobject_cast<QMenu*>(QApplication::activePopupWidget()), id); });
        QTest::keyClick(menu, Qt::Key_Right);
      } else {
        QTest::keyClick(menu, Qt::Key_Return);
      }
    };
    // Set before the click, since the popup runs its own event loop inside mouseClick and nothing
    // after that line would run until the menu closes.
    QTimer::singleShot(0, [&] { choose(qobject_cast<QMenu*>(QApplication::activePopupWidget()), inExtras ? 0 : id); });
    QTest::mouseClick(window->canvas(), Qt::RightButton, Qt::NoModifier, inside);
    EXPECT_EQ(window->menuState().selectedId, kNoCommand) << id << " was not chosen";
  }
};

// The two steps are separate so that only the reads of run are counted; anything check reads
// itself stays out of the figure.
struct PassCase {
  const char* command;
  std::function<void(StationPassTest&)> run;  // answers the command's questions and runs it
  std::function<void(StationPassTest&)> check;
};

// Each run queues its answers before choosing the command, because the dialogs and questions come
// up while the command is still running. Where the result is visible only in the dialog, it is
// tested in the handler and check is empty.
const PassCase kPassCases[] = {
    {"Temporal Distribution",
     [](StationPassTest& t) {
       t.prompter.onDialog([](QDialog& d) {
         auto& dialog = dynamic_cast<tempdistrDlg&>(d);
         EXPECT_EQ(dialog.distribution().monthCounts[6], kStations) << "July";
         EXPECT_EQ(dialog.distribution().yearBins(), 1);
         dialog.PBOK->click();
         return 1;
       });
       t.chooseFromMenu(MenuKey::Util, cmd::TemporalDistributionPlot);
     },
     [](StationPassTest&) {}},
    {"Data Retrieval",
     [](StationPassTest& t) {
       // At 20 m next to station 250, which alone lies in the box.
       const auto [lon, lat] = gridPosition(250);
       // The position comes to 315 and -49.4; the nearest neighbours are 0.3 degrees away, well
       // beyond the 0.1 given here.
       writeFile(t.root.file("data/request.rtv"), platform::cformat("%g %g 20 0.1 0.1 5 2\n", lon, lat));
       t.prompter.chooseFileResult(t.root.file("data/request.rtv"));
       t.chooseFromMenu(MenuKey::Util, cmd::DataRetrieval);
     },
     [](StationPassTest& t) {
       const std::vector<std::string> out = platform::readTextLines(t.root.file("data/request.out"));
       ASSERT_EQ(out.size(), 1u);
       EXPECT_NE(out[0].find("\t4\t+-\t"), std::string::npos) << out[0];
     }},
    {"Select Station by Name, its cruise highlighted",
     [](StationPassTest& t) {
       t.prompter.onDialog([](QDialog& d) {
         auto& dialog = dynamic_cast<selstatnameDlg&>(d);
         EXPECT_EQ(dialog.ComboBox1->currentText(), "A24");
         // Station 11998 is near the end of the file, so a search from the front has to pass
         // nearly all the headers.
         dialog.LineEdit1->setText(QString::number(kStations - 2));
         dialog.PushButton1->click();
         return 1;
       });
       t.chooseFromMapMenu(cmd::SelectStationByName);
     },
     [](StationPassTest& t) { EXPECT_EQ(t.window->session().currentStation.station().number, kStations - 2); }},
    {"Clipboard Copy of the map",
     [](StationPassTest& t) {
       // A known text, so that a copy that does nothing leaves one line instead of 12001 and fails
       // the check.
       QGuiApplication::clipboard()->setText("before");
       t.chooseFromMapMenu(cmd::ClipboardCopy, true);
     },
     [](StationPassTest&) {
       const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
       ASSERT_EQ(lines.size(), kStations + 1);
       // One arg call replaces all three %1, so the line must start with 12000, 12000, A24, 12000,
       // B, separated by tabs.
       EXPECT_TRUE(lines.last().startsWith(QString("%1\t%1\tA24\t%1\tB\t").arg(kStations))) << lines.last().toStdString();
     }},
    {"Delete Empty Stations",
     [](StationPassTest& t) {
       t.prompter.answer("&Yes");
       t.chooseFromMenu(MenuKey::Coll, cmd::DeleteEmptyStations);
     },
     [](StationPassTest& t) {
       EXPECT_EQ(t.window->session().collection.stationCount, kStations - static_cast<int>(kHollow.size()));
       EXPECT_EQ(t.prompter.prompts().at(0).text, "Really want to delete 3 empty stations?");
     }},
};

// Found by GoogleTest through the type's namespace; failures then show the command's name instead
// of the bytes of the struct.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.command; }

// WithParamInterface adds only the parameter, as the fixture already derives from the test class
// through MainWindowTest.
class StationPassCommands : public StationPassTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(StationPassCommands, ReadTheHeadersInBlocks) {
  const PassCase& c = GetParam();
  // Taken after SetUp, so the start-up, making the collection and opening it do not count towards
  // the limit of 600 calls.
  const ReadCalls before = ReadCalls::now();
  if (!before.known()) GTEST_SKIP() << "the kernel keeps no read counts";
  c.run(*this);
  const ReadCalls reads = ReadCalls::now().since(before);
  c.check(*this);
  EXPECT_LT(reads.calls, kMostReadCalls) << c.command << ": " << reads.calls << " read calls for " << kStations
                                         << " stations";
}

INSTANTIATE_TEST_SUITE_P(ManyStations, StationPassCommands, ::testing::ValuesIn(kPassCases),
                         [](const ::testing::TestParamInfo<PassCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so blanks and commas are dropped: "Data Retrieval" becomes
                           // "DataRetrieval". The commands must stay distinct after that, as
                           // duplicate names are rejected.
                           std::string name;
                           for (const char* p = info.param.command; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
}  // namespace qel::test
