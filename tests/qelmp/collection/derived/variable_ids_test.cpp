// Identification files (.idv), the identification question and the
// recognition of time units.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_ids.h"
#include "tests/qelmp/collection/derived/derived_fixture.h"
#include "tests/qelmp/collection/derived/scripted_questions.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Writes small files of key=number lines, calls the functions that read, rewrite or reset them,
// and compares the file text, the returned code and the recorded questions. The fixture derives
// the file path from the collection's base path and installs scripted answers in place of dialogs,
// so an answer must be queued before the call that asks. For kinds that use the file,
// identifyVariable looks there first, asks when the key is absent and writes back an answer that
// names a stored variable. The tests of time units and foreign configurations queue no answers.
class IdFileTest : public DerivedTest {
 protected:
  IdFileTest() {
    // The base path has to be set first, because idFilePath derives the file's location from it.
    c.paths.setBasePath(base("coll"));
    path = idFilePath(c.paths);
  }
  std::string path;
  ScriptedQuestions questions;
};

TEST_F(IdFileTest, TheFirstLineOfAnExactKeyAnswers) {
  EXPECT_EQ(readIdFileKey(path, "Depth [m]"), 0) << "no file";
  // Mixes both line endings and holds the key twice, so the reader must drop a trailing carriage
  // return and stop at the first match: Depth [m] gives 1, not 4.
  writeFile(path, "Salinity [psu]=3\r\nno equals sign\ndepth [m]=9\nDepth [m]=1\nDepth [m]=4\nOxygen=x\n");
  EXPECT_EQ(readIdFileKey(path, "Depth [m]"), 1);
  EXPECT_EQ(readIdFileKey(path, "depth [m]"), 9) << "keys are compared with their case";
  EXPECT_EQ(readIdFileKey(path, "Salinity [psu]"), 3);
  EXPECT_EQ(readIdFileKey(path, "Oxygen"), 0) << "a value that is no number";
  EXPECT_EQ(readIdFileKey(path, "Nitrate"), 0);
  // A line without an equals sign is no key, even when its whole text is asked for.
  EXPECT_EQ(readIdFileKey(path, "no equals sign"), 0);
}

TEST_F(IdFileTest, RewritingReplacesEveryLineOfTheKeyAndKeepsTheOthers) {
  writeFile(path, "Depth [m]=1\nremark without equals\nSalinity [psu]=3=x\nDepth [m]=4\n");
  // Both Depth lines become 2 in place. The duplicate is not merged away, and the value 3=x on the
  // line between them survives untouched.
  EXPECT_EQ(writeIdFileKey(c.paths, path, "Depth [m]", 2), kIdKeyReplaced);
  EXPECT_EQ(readFile(path), "Depth [m]=2\nremark without equals\nSalinity [psu]=3=x\nDepth [m]=2\n");
  // The different case makes this a new key, so it goes to the end and the two Depth [m] lines
  // stay at 2.
  EXPECT_EQ(writeIdFileKey(c.paths, path, "depth [m]", 5), kIdKeyAppended);
  EXPECT_EQ(readFile(path), "Depth [m]=2\nremark without equals\nSalinity [psu]=3=x\nDepth [m]=2\ndepth [m]=5\n");
  EXPECT_FALSE(std::filesystem::exists(c.paths.basePath + ".id")) << "the temporary file was renamed";

  // With the file gone, writing creates it and reports the key as appended.
  std::filesystem::remove(path);
  EXPECT_EQ(writeIdFileKey(c.paths, path, "Oxygen [umol/kg]", 4), kIdKeyAppended);
  EXPECT_EQ(readFile(path), "Oxygen [umol/kg]=4\n");
}

TEST_F(IdFileTest, AFileThatCannotBeWrittenIsReportedAsSuch) {
  writeFile(path, "Depth [m]=1\n");
  RCollection elsewhere(*host, host->currentStation());
  elsewhere.paths.setBasePath(dir.path() + "/missing/coll");  // its temporary file cannot be made
  // The temporary file's place comes from the paths argument and the target from the second one.
  // Only the former lies in a missing folder here, so the failure comes before the good file is
  // replaced.
  EXPECT_EQ(writeIdFileKey(elsewhere.paths, path, "Depth [m]", 2), kIdFileNotWritten);
  EXPECT_EQ(readFile(path), "Depth [m]=1\n") << "the file is left as it was";
}

TEST_F(IdFileTest, IdentifyUsesTheFileAndRemembersStoredVariables) {
  // Variables 6 and 7 become derived ones, which gives the test a valid answer that must not be
  // written to the file.
  writableVariables(c).varCount = 7;  // 5 stored, 2 derived
  int var = -1;
  questions.answer(3);
  ASSERT_EQ(identifyVariable(c, 1, "Potential Temperature", "Salinity [psu]", "Salinity [psu]", var), 1);
  EXPECT_EQ(var, 3);
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0].dialog, "identify");
  EXPECT_EQ(questions.asked[0].caption, "Potential Temperature - Identify Salinity [psu]");
  EXPECT_EQ(questions.asked[0].key, "Salinity [psu]");
  EXPECT_EQ(readIdFileKey(path, "Salinity [psu]"), 3);

  // Answered from the file the second time, without a dialog.
  ASSERT_EQ(identifyVariable(c, 2, "", "Salinity [psu]", "Salinity [psu]", var), 1);
  EXPECT_EQ(var, 3);
  EXPECT_EQ(questions.asked.size(), 1u);

  // A derived variable is not remembered; a cancel gives 0.
  questions.answer(6);
  ASSERT_EQ(identifyVariable(c, 12, "", "Tpot", "Tpot", var), 1);
  EXPECT_EQ(var, 6);
  EXPECT_EQ(questions.asked.back().caption, "") << "no caption given: the dialog keeps its own";
  EXPECT_EQ(readIdFileKey(path, "Tpot"), 0);
  // Tpot was not remembered above, so the question comes up again and takes this cancel.
  questions.answer(0);
  EXPECT_EQ(identifyVariable(c, 12, "", "Tpot", "Tpot", var), 0);
  // A cancel overwrites the 6 left from the previous call, so a caller can't go on with a stale
  // number.
  EXPECT_EQ(var, 0);
}

TEST_F(IdFileTest, SomeKindsAlwaysAsk) {
  // The file has an answer for every key used below. A question therefore shows that the kind
  // passed over the file, not that the key was absent.
  writeFile(path, "Numerator=2\nTime variable...=5\nDepth [m]=1\nVariable=4\n");
  struct Case {
    int kind;
    const char* key;
    // Kind alone does not decide: kind 10 takes Depth [m] from the file but asks for Variable,
    // while kind 6 takes Variable from the file.
    bool fromFile;
  } cases[] = {{9, "Numerator", false},  {48, "Time variable...", false}, {49, "Time variable...", false},
               {10, "Depth [m]", true},  {10, "Variable", false},         {11, "Variable", false},
               {50, "Depth [m]", true},  {6, "Variable", true}};
  const std::string before = readFile(path);
  for (const Case& k : cases) {
    questions.asked.clear();
    // Queued only where a question is expected, since an unused answer would stay in front and be
    // given to a later case.
    if (!k.fromFile) questions.answer(2);
    int var = -1;
    ASSERT_EQ(identifyVariable(c, k.kind, "Caption", k.key, k.key, var), 1);
    EXPECT_EQ(questions.asked.empty(), k.fromFile) << k.kind << " " << k.key;
    // The scripted 2 differs from the file's 5, 1 and 4, though not from Numerator=2, where the
    // recorded question tells the two sources apart.
    EXPECT_EQ(var, k.fromFile ? readIdFileKey(path, k.key) : 2) << k.kind << " " << k.key;
    EXPECT_EQ(readFile(path), before) << "nothing remembered: " << k.kind;
  }
}

TEST_F(IdFileTest, WithoutDialogsEveryQuestionIsCancelled) {
  // Takes away the dialogs the fixture installed; the call must then behave like a cancel and set
  // var to 0.
  setVariableQuestions(nullptr);
  int var = -1;
  EXPECT_EQ(identifyVariable(c, 1, "C", "Depth [m]", "Depth [m]", var), 0);
  EXPECT_EQ(var, 0);
  setVariableQuestions(&questions);
}

TEST_F(IdFileTest, ResettingAsksEveryRememberedQuestionAgain) {
  writeFile(path, "Depth [m]=1\nSalinity [psu]=3\nnot a key\nOxygen=x\n");
  // Depth takes the new number 2, and the cancel for Salinity leaves its 3 in the file. The line
  // without an equals sign and Oxygen=x raise no question, hence two in all.
  questions.answer(2);
  questions.answer(0);
  EXPECT_EQ(resetVariableIds(c), 1);
  ASSERT_EQ(questions.asked.size(), 2u);
  EXPECT_EQ(questions.asked[0].dialog, "choose");
  EXPECT_EQ(questions.asked[0].caption, "Resetting Variable IDs ... - Identify Depth [m]");
  EXPECT_EQ(questions.asked[0].preselected, 1);
  EXPECT_EQ(questions.asked[1].preselected, 3);
  EXPECT_EQ(readIdFileKey(path, "Depth [m]"), 2);
  EXPECT_EQ(readIdFileKey(path, "Salinity [psu]"), 3);
}

// The names of the time conversion table of the Time(time variable) kind.
constexpr std::string_view kTimeConversions[] = {
    "date as YYYYMMDD   -> Time [yr]", "day as %Y%m%d.%f   -> Time [yr]", "day as %Y%m%d      -> Time [yr]",
    "day as %m%d.%f     -> Time [yr]", "day as %m%d        -> Time [yr]", "day as .%f         -> Time [yr]",
    "month as %Y%m.%f   -> Time [yr]", "month as %m.%f     -> Time [yr]", "year as %Y.%f      -> Time [yr]",
    "year as %Y         -> Time [yr]", "year as .%f        -> Time [yr]",
    "days since yyyy-mm-dd hh:mm:ss  -> Time [yr]", "hours since yyyy-mm-dd hh:mm:ss -> Time [yr]",
    "minutes since yyyy-mm-dd hh:mm:ss -> Time [yr]", "seconds since yyyy-mm-dd hh:mm:ss -> Time [yr]"};

TEST(ParseTimeUnits, FindsTheRowOfTheUnitSinceADate) {
  // Both a unit word and since are needed, so Day [days] and Time since launch give -1. The last
  // label contains hour and day, and day is tried first, which gives row 11 rather than 12.
  struct Case {
    const char* label;
    int row;
  } cases[] = {{"Time [days since 1900-1-1 0:0:0]", 11}, {"Time [hours since 2000-01-01]", 12},
               {"t [MINUTES SINCE 1990-1-1]", 13},        {"Elapsed [seconds since 1970-01-01 00:00:00]", 14},
               {"Day [days]", -1},                        {"Time since launch", -1},
               {"Time [yr]", -1},                         {"Hour of day since midnight", 11}};
  // The unit words are tried in the order day, hour, minute, second.
  for (const Case& k : cases) EXPECT_EQ(parseTimeUnits(k.label, kTimeConversions, 15), k.row) << k.label;
  EXPECT_EQ(parseTimeUnits("Time [days since 1900-1-1]", kTimeConversions, 0), -1);
  // Eleven rows end at index 10, just before the first row with since, so the unit is recognised
  // but has no row to return.
  EXPECT_EQ(parseTimeUnits("Time [days since 1900-1-1]", kTimeConversions, 11), -1) << "no row with since";
}

TEST_F(IdFileTest, AConfigurationOfAnotherCollectionDropsTheDerivedVariables) {
  writableVariables(c).varCount = 8;
  writableVariables(c).macroVarCount = 2;
  // Positions run 8 down to 4 and the ranges are 0 to 5, so a reset that skipped either would
  // show.
  for (int v = 1; v <= 5; ++v) {
    writableVariables(c).vars[v].position = 9 - v;
    writableVariables(c).vars[v].rangeMin = 0.0f;
    writableVariables(c).vars[v].rangeMax = 5.0f;
  }
  EXPECT_EQ(resetForForeignConfig(c, "COLL\r\n", 5), 0) << "the same name without case and line end";
  EXPECT_EQ(c.variables().varCount, 8);
  // The name still matches, but 4 is not the number of stored variables, and that alone makes the
  // configuration foreign. The count drops from 8 to the collection's own 5, not to 4.
  EXPECT_EQ(resetForForeignConfig(c, "coll", 4), 1);
  EXPECT_EQ(c.variables().varCount, 5);
  EXPECT_EQ(c.variables().macroVarCount, 0);
  for (int v = 1; v <= 5; ++v) {
    EXPECT_EQ(c.variables().vars[v].position, v);
    // A minimum above the maximum marks the range as not yet set.
    EXPECT_EQ(c.variables().vars[v].rangeMin, 1.0e10f);
    EXPECT_EQ(c.variables().vars[v].rangeMax, -1.0e10f);
  }
  EXPECT_EQ(c.variables().isoVarCount, 8) << "default iso-surface variables";
  EXPECT_EQ(resetForForeignConfig(c, "other", 5), 1);
}

}  // namespace
}  // namespace qel::test
