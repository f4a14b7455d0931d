// Commands that pass over every station, chosen from the menus of the real
// main window, let its events through by the clock and not at every
// station: a timer due at every turn of the event loop fires a few times
// per 100 ms of the command, however many stations it passes; the progress
// bar moves; Escape is still seen at the next turn and Yes stops the
// command; and the user gets the command's result.
//
// The passes read a clock that moves on by a tick at each look: their turns
// come after as much work on any machine, fast or loaded, and the time the
// command took is counted in looks.
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/textfile.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "qelmp/mainwin/windowstate.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"

namespace qel::test {
namespace {

constexpr int kStations = 20000;

// The passes' clock: a tick further at every look.
constexpr std::chrono::microseconds kTick(250);
int64_t looks = 0;
EventPacer::Clock::time_point lookAtWorkClock() { return EventPacer::Clock::time_point(++looks * kTick); }

class EventPacingTest : public UserWindowTest {
 protected:
  void SetUp() override {
    UserWindowTest::SetUp();
    if (IsSkipped()) return;
    setPacingClock(&lookAtWorkClock);
    makeCollection(temp, root.file("many"), kStations, {}, [](int n) {
      return std::pair<float, float>(static_cast<float>(n % 360), static_cast<float>(n % 160) - 80.0f);
    });
    ASSERT_EQ(window->session().collection.openFile(root.file("many.var")), 0);
    ASSERT_EQ(window->session().collection.selection.validCount, kStations);
    QObject::connect(&everyTurn_, &QTimer::timeout, [this] {
      if (window->session().runStatus.runState() != kRunLongOperation) return;
      ++turns_;
      if (atTurn_) atTurn_(turns_);
    });
  }
  void TearDown() override {
    setPacingClock(nullptr);
    UserWindowTest::TearDown();
  }

  // Chooses the item of the menu bar, counting the turns of the event loop
  // while a long operation runs, and expects at most a turn per interval of
  // the time the choice took on the passes' clock (and one more at each
  // end), besides the turns of a map the command draws: one before each
  // layer and each part of its stations' plot, which the passes' clock does
  // not pace.
  void chooseCountingTurns(MenuKey menu, const MenuPath& path) {
    countingTurns([&] { return chooseFromMenuBar(*window, menu, path); });
  }
  // The same, the item of the map's context menu.
  void chooseOnMapCountingTurns(const MenuPath& path) {
    countingTurns([&] { return chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), path); });
  }
  void countingTurns(const std::function<bool()>& choose) {
    constexpr int kMapTurns = 20;  // the default map of the installation takes 16
    turns_ = 0;
    const int64_t looksBefore = looks;
    everyTurn_.start(0);
    ASSERT_TRUE(choose());
    everyTurn_.stop();
    const auto elapsed = (looks - looksBefore) * kTick;
    EXPECT_LE(turns_, elapsed / kWindowEventInterval + 2 + kMapTurns)
        << kStations << " stations in " << elapsed.count() << " us";
  }

  void answerExportDialogs(const std::string& file) {
    prompter.onDialog([](QDialog& d) {
      auto& choice = dynamic_cast<outvarselDlg&>(d);
      choice.processAll();
      choice.processOK();
      return 1;
    });
    prompter.chooseFileResult(file);
  }

  QTimer everyTurn_;
  int turns_ = 0;
  std::function<void(int)> atTurn_;
};

TEST_F(EventPacingTest, TheSpreadsheetExportWritesEveryStationWithEventsByTheClock) {
  const std::string sheet = root.file("many.txt");
  answerExportDialogs(sheet);
  chooseCountingTurns(MenuKey::Exp, {cmd::ExportSpreadsheet});
  EXPECT_GE(turns_, 2) << "the export let events through";
  const std::vector<std::string> lines = platform::readTextLines(sheet);
  ASSERT_EQ(lines.size(), 1u + 2 * kStations);
  // The last station's second sample: depth 20, temperature 4, salinity 34.9.
  std::vector<std::string> cells;
  for (size_t at = 0, tab; at <= lines.back().size(); at = tab + 1) {
    tab = lines.back().find('\t', at);
    if (tab == std::string::npos) tab = lines.back().size();
    cells.push_back(lines.back().substr(at, tab - at));
  }
  ASSERT_EQ(cells.size(), 14u);
  EXPECT_EQ(cells[1], std::to_string(kStations));
  EXPECT_EQ(std::strtod(cells[8].c_str(), nullptr), 20.0);
  EXPECT_EQ(std::strtof(cells[10].c_str(), nullptr), 4.0f);
  EXPECT_EQ(std::strtof(cells[12].c_str(), nullptr), 34.9f);
}

// Escape is asked about before the next turn; No lets the export go on to
// its end, still by the clock.
TEST_F(EventPacingTest, EscapeDuringTheExportIsAskedAboutAtOnceAndNoGoesOn) {
  const std::string sheet = root.file("many.txt");
  answerExportDialogs(sheet);
  prompter.answer("&No");
  size_t promptsWhenPressed = 0;
  std::vector<size_t> promptsAtTurn;
  atTurn_ = [&](int turn) {
    promptsAtTurn.push_back(prompter.prompts().size());
    if (turn != 1) return;
    promptsWhenPressed = prompter.prompts().size();
    QTest::keyClick(window.data(), Qt::Key_Escape);
  };
  chooseCountingTurns(MenuKey::Exp, {cmd::ExportSpreadsheet});
  ASSERT_GE(promptsAtTurn.size(), 2u) << "the export let events through twice at least";
  ASSERT_GT(prompter.prompts().size(), promptsWhenPressed);
  EXPECT_EQ(prompter.prompts()[promptsWhenPressed].text, "Really Want to Abort and Delete Export File?");
  EXPECT_EQ(promptsAtTurn[1], promptsWhenPressed + 1) << "asked before the next turn";
  EXPECT_EQ(platform::readTextLines(sheet).size(), 1u + 2 * kStations);
}

// Escape pressed while the bar moves, answered Yes, stops the export: no
// file of it is left, neither the spreadsheet nor its temporary.
TEST_F(EventPacingTest, EscapeAnsweredYesStopsTheExportAndLeavesNoFile) {
  const auto folder = [this] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root.path())) names.insert(entry.path().string());
    return names;
  };
  const std::set<std::string> before = folder();
  const std::string sheet = root.file("many.txt");
  answerExportDialogs(sheet);
  prompter.answer("&Yes");
  int barWhenPressed = -1;
  atTurn_ = [&](int turn) {
    if (turn != 1) return;
    const QList<QProgressBar*> bars = window->statusParts().progressLabel->findChildren<QProgressBar*>();
    if (!bars.isEmpty()) barWhenPressed = bars.back()->value();
    QTest::keyClick(window.data(), Qt::Key_Escape);
  };
  chooseCountingTurns(MenuKey::Exp, {cmd::ExportSpreadsheet});
  EXPECT_GT(barWhenPressed, 0) << "the bar moved before Escape";
  EXPECT_LT(barWhenPressed, 100);
  ASSERT_FALSE(prompter.prompts().empty());
  EXPECT_EQ(prompter.prompts().back().text, "Really Want to Abort and Delete Export File?");
  EXPECT_EQ(folder(), before);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
}

TEST_F(EventPacingTest, SortAndCondenseAndTheMapLetEventsThroughByTheClock) {
  chooseCountingTurns(MenuKey::Coll, {cmd::SortAndCondense});
  EXPECT_GE(turns_, 2) << "the sort let events through";
  EXPECT_EQ(window->session().collection.stationCount, kStations);
  EXPECT_NE(platform::readTextLines(root.file("many.log")).back().find("SORTCONDENSE"), std::string::npos);
  // The map drawn anew: every station passes through the selection again.
  window->session().collection.clearValidStations();
  chooseOnMapCountingTurns({cmd::Redraw});
  EXPECT_EQ(window->session().collection.selection.validCount, kStations);
}

}  // namespace
}  // namespace qel::test
