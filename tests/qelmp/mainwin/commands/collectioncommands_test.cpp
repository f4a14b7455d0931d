// The collection commands run on a session without a main window: a
// station deleted with the map drawn before the next station is made
// current, and a comment written into the collection's log.
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/commands/collectioncommands.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "tests/qelmp/mainwin/commands/command_groups_fixture.h"

namespace qel::test {
namespace {

// Runs the commands on the session, views and ui of the shared fixture. shownFiles is declared
// before commands because the viewer callback passed to commands writes into it.
class CollectionCommandsTest : public CommandGroupsTest {
 protected:
  std::vector<std::string> shownFiles;
  CollectionCommands commands{session,
                              views,
                              viewModel(),
                              ui,
                              [this](const std::string& path) {
                                shownFiles.push_back(path);
                                return 0;
                              },
                              CommandTable()};
};

// The station after the deleted one takes its number: it is current once
// the map, drawn anew, lists the stations left.
TEST_F(CollectionCommandsTest, DeletingTheCurrentStationMakesTheNextOneCurrent) {
  openSample();
  RCollection& c = session.collection;
  // A station from the middle of the selection, so that one with a higher number is likely to
  // follow; the ASSERT_LT below makes sure.
  const int k = c.selection.validCount / 2;
  c.currentStation().select(c, k, 0);
  const int number = session.currentStation.station().number;
  ASSERT_LT(number, c.stationCount);
  StationHeader next;
  // The header has to be read before the deletion. If station 5 is deleted, the old station 6
  // becomes number 5, and its former number no longer leads to it.
  ASSERT_EQ(c.readStationHeader(number + 1, &next, nullptr), 0);
  const int before = c.selection.validCount;

  // The answer is queued first, because the command asks for confirmation while it runs.
  prompter.answer("&Yes");
  EXPECT_EQ(commands.run(cmd::DeleteCurrentStation), std::nullopt) << "drawn before the next station is made current";
  ASSERT_EQ(ui.drawn.size(), 1u);
  EXPECT_TRUE(ui.drawn[0].map);
  EXPECT_EQ(c.selection.validCount, before - 1);
  // The number is unchanged, so it alone would not show that another station is current; the name
  // compared next does.
  EXPECT_EQ(session.currentStation.station().number, number);
  EXPECT_STREQ(session.currentStation.station().header.station, next.station);
}

TEST_F(CollectionCommandsTest, CommentGoesIntoTheCollectionLog) {
  openSample();
  const std::string log = dir.file("P16C.log");
  // The sample's log may already hold lines, so the test counts from here instead of expecting a
  // single line.
  const size_t linesBefore = platform::readTextLines(log).size();
  // Must be set before run, which opens the dialog. The cast to a reference throws if a different
  // dialog appears.
  prompter.onDialog([](QDialog& d) {
    auto& entry = dynamic_cast<smpleditDlg&>(d);
    entry.LineEdit1->setText("bottle 12 leaked");
    entry.PushButton1->click();
    return 1;
  });
  EXPECT_EQ(commands.run(cmd::AddLogComment), std::nullopt);
  const std::vector<std::string> lines = platform::readTextLines(log);
  ASSERT_EQ(lines.size(), linesBefore + 1);
  const std::string comment = " COMMENT bottle 12 leaked";
  // Keeps the subtraction below from wrapping around, and requires some text before the comment.
  // Only the end of the line is compared, so that leading text may vary.
  ASSERT_GT(lines.back().size(), comment.size());
  EXPECT_EQ(lines.back().substr(lines.back().size() - comment.size()), comment) << lines.back();
}

TEST_F(CollectionCommandsTest, CompanionFilesGoToTheViewer) {
  openSample();
  EXPECT_EQ(commands.run(cmd::ViewLogFile), std::nullopt);
  EXPECT_EQ(shownFiles, std::vector<std::string>{dir.file("P16C.log")});
}

}  // namespace
}  // namespace qel::test
