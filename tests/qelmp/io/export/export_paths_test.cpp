// Declined questions, cancelled choices and aborts of every export: nothing
// is left half-written, and the collection's load flags and criteria are as
// they were.
#include <QDialog>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/collection/current_station.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/exports.h"
#include "tests/qelmp/io/export/export_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

struct ExportCase {
  const char* name;
  Exporter run;
  const char* file;
  std::vector<const char*> written;  // every file the export makes
};

const ExportCase kCases[] = {
    {"spreadsheet", exportSpreadsheet, "x.txt", {"x.txt"}},
    {"q4x", exportQ4xListing, "x.q4x", {"x.q4x"}},
    {"q3x", exportQ3xListing, "x.q3x", {"x.q3x", "x.var"}},
    {"collection", exportToCollection, "x.var", {"x.var", "x.hob", "x.dob", "x.log"}},
};

class ExportPathsTest : public ExportTest, public ::testing::WithParamInterface<ExportCase> {
 protected:
  // The first loop looks for the export's own files, the second for leftovers under other names,
  // such as temporary files. Comparing the stem lets every src file of the fixture pass, whatever
  // its extension.
  void expectNothingWritten() {
    for (const char* f : GetParam().written) EXPECT_FALSE(fs::exists(out(f))) << f;
    // Only the fixture's own collection and temporary folder are left.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_TRUE(entry.path().stem() == "src" || entry.path().filename() == "tmp") << entry.path();
  }
  // A test that changes the criteria itself must renew criteriaBefore before the export runs, as
  // the first test below does.
  void expectCollectionAsBefore() {
    EXPECT_EQ(c.variables().loadFlags, flagsBefore);
    EXPECT_EQ(c.selection.criteria.qualityLimit, criteriaBefore.qualityLimit);
    EXPECT_EQ(c.selection.criteria.validateVar, criteriaBefore.validateVar);
  }
  int run() { return GetParam().run(c, out(GetParam().file), &work); }
};

TEST_P(ExportPathsTest, DecliningTheSampleSelectionQuestionWritesNothing) {
  // A validation variable is what makes the exports ask about the sample selection.
  c.selection.criteria.validateVar = 1;
  c.selection.criteria.validateMax = 1000.0f;
  criteriaBefore = c.selection.criteria;
  for (const char* answer : {"&No", "&Cancel"}) {
    prompts.answer(answer);
    EXPECT_EQ(run(), 0) << answer;
  }
  expectNothingWritten();
  expectCollectionAsBefore();
  // Zero unused answers proves that the question was asked both times. Otherwise a run that
  // returned 0 for another reason would pass.
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
}

TEST_P(ExportPathsTest, CancellingOrChoosingNoVariableWritesNothing) {
  cancelVariables();
  EXPECT_EQ(run(), 0);
  // This time the dialog ends with OK but with nothing selected, which must count as a cancel.
  chooseVariables({});
  EXPECT_EQ(run(), 0);
  expectNothingWritten();
  expectCollectionAsBefore();
}

TEST_P(ExportPathsTest, AbortAnsweredYesRemovesWhatWasWritten) {
  chooseAll();
  prompts.onDialog([](QDialog&) { return 0; });  // the spreadsheet's missing-value string
  abortAtSecondStation("&Yes");
  c.currentStation().cursor().index = 1;
  c.currentStation().cursor().sample = 0;
  // Only the difference matters, as the fixture may already have shown a station.
  const int shownBefore = host->currentStationShown;
  // Stations are exported in the order 3, 1, 2 and the abort comes during the second, so one is
  // counted although its output is deleted.
  EXPECT_EQ(run(), 1);
  expectNothingWritten();
  expectCollectionAsBefore();
  // Position 0 means that the message starts with this text; what follows it is not compared.
  EXPECT_EQ(prompts.prompts().back().text.find("Really Want to Abort and Delete Export"), 0u);
  // The current station was read again after the working station was used.
  EXPECT_EQ(host->currentStationShown, shownBefore + 1);
  EXPECT_FALSE(host->progressRunning);
}

TEST_P(ExportPathsTest, AbortAnsweredNoGoesOn) {
  chooseAll();
  prompts.onDialog([](QDialog&) { return 0; });
  abortAtSecondStation("&No");
  EXPECT_EQ(run(), 3);
  // Answering No must also clear the flag, or the next check would stop the export again.
  EXPECT_FALSE(host->runStatus().abortFlag());
  for (const char* f : GetParam().written) EXPECT_TRUE(fs::exists(out(f))) << f;
  expectCollectionAsBefore();
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Exports, ExportPathsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// An export that opened its target for writing at the start would have lost the earlier text by
// the time of the abort.
TEST_F(ExportTest, AbortedListingLeavesAFileOfThatNameAsItWas) {
  writeFile(out("old.q4x"), "earlier listing\n");
  chooseAll();
  abortAtSecondStation("&Yes");
  EXPECT_EQ(exportQ4xListing(c, out("old.q4x"), &work), 1);
  EXPECT_EQ(readFile(out("old.q4x")), "earlier listing\n");
}

TEST_F(ExportTest, ListingThatCannotBeCreatedGivesZeroWithoutAMessage) {
  chooseAll();
  // The folder does not exist, so the listing fails on creation, before any station is written.
  EXPECT_EQ(exportQ4xListing(c, out("missing_dir/x.q4x"), &work), 0);
  EXPECT_TRUE(prompts.prompts().empty());
  EXPECT_EQ(c.variables().loadFlags, flagsBefore);
}

TEST_F(ExportTest, FileThatCannotReplaceItsTargetIsReportedAndRemoved) {
  struct Case {
    Exporter run;
    const char* file;
  };
  host->runStatus().setBatchMode(2);  // the spreadsheet asks nothing
  for (const Case& k : {Case{exportSpreadsheet, "sheet.txt"}, Case{exportQ4xListing, "list.q4x"}}) {
    SCOPED_TRACE(k.file);
    // A file cannot take the place of a directory, so the failure comes only when the finished
    // output is to be put under its name.
    fs::create_directories(out(k.file));  // a directory is in the way
    chooseAll();
    EXPECT_EQ(k.run(c, out(k.file), &work), 0);
    EXPECT_EQ(lastMessage(), "Could not write " + out(k.file) + "!\n\nIs a directory.") << "with the cause";
    // The output must neither have been moved into the directory nor be left beside it as a .tmp
    // file.
    EXPECT_TRUE(fs::is_empty(out(k.file)));
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    EXPECT_EQ(c.variables().loadFlags, flagsBefore);
  }
}

}  // namespace
}  // namespace qel::test
