// Adding derived variables: the questions each kind asks, the labels and
// inputs of the new variable, and every refusal leaving the count as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "bromlet/dates.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/add_derived_variable.h"
#include "qelmp/collection/time_conversions.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/selconversion.h"
#include "tests/qelmp/collection/dialogs/derived_dialogs_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Calls addDerivedVariable with a row of the choice table and checks the variable it appends, or
// that the count is unchanged after a cancel or refusal. The fixture starts with six variables, so
// a first success gives number 7. Identification answers, number entries, file choices and dialog
// handlers must be queued before the call, as it runs through all its questions before returning.
// Answers are also remembered in the .idv file, so tests that expect the same question twice
// remove that file in between. The final test checks the conversion tables and the date parsing
// directly.
class AddDerived : public DerivedDialogTest {};

TEST_F(AddDerived, LabelsAndInputsPerKind) {
  // The degree sign's literal is closed before the C because C is a hex digit, and the escape
  // would otherwise swallow it.
  struct Case {
    const char* choice;
    // Question order and input order differ: the vertical derivative asks for the variable and
    // then depth, {2, 1}, but stores depth first, {1, 2}. Freezing Temperature asks two questions
    // yet stores three inputs.
    std::vector<int> answers;  // identification answers in question order
    const char* number;        // text of the one-line entry, nullptr: none asked
    const char* label;
    std::vector<int> inputs;
    // The value as typed, while the label shows only its whole part: 1000.7 is kept in full but
    // gives Tpot-1000, and -0.5 gives Tpot-0 without a sign.
    float parameter;
  } cases[] = {
      {"Potential Temperature", {1, 2, 3}, "1000.7", "Tpot-1000 [\xB0" "C]", {1, 2, 3}, 1000.7f},
      {"Potential Temperature", {1, 2, 3}, "-0.5", "Tpot-0 [\xB0" "C]", {1, 2, 3}, -0.5f},
      {"Potential Density", {1, 2, 3}, "2000", "Sigma-2000 [kg/m~^3]", {1, 2, 3}, 2000.0f},
      {"Dynamic Height", {1, 2, 3}, "0", "Dyn.Ht.-0 [dyn m]", {1, 2, 3}, 0.0f},
      {"Ratio", {4, 5}, "0.01", "Ratio Oxygen/Phosphate", {4, 5}, 0.01f},
      {"Vertical Derivative", {2, 1}, nullptr, "d/dz Temperature [\xB0" "C/km]", {1, 2}, 0.0f},
      {"Vertical Derivative (2nd)", {4, 1}, nullptr, "d~^2/dz~^2 Oxygen [umol/kg/km~^2]", {1, 4}, 0.0f},
      {"Vertical Integral", {4, 1}, "100", "~$\xF2~#Oxygen dz [umol/kg*km]", {1, 4}, 100.0f},
      {"Oxygen Saturation", {4, 1, 2, 3}, nullptr, "Oxygen Saturation [%]", {1, 2, 3, 4}, 0.0f},
      {"Freezing Temperature", {1, 3}, nullptr, "Freezing Temperature [\xB0" "C]", {1, 2, 3}, 0.0f},
      {"Pressure(Depth)", {1}, nullptr, "Pressure(Depth) [db]", {1}, 0.0f},
      {"Depth(Press)", {1}, nullptr, "Depth(Press) [m]", {1}, 0.0f},
      {"Station Number", {}, nullptr, "Station Number []", {}, 0.0f},
      {"Latitude", {}, nullptr, "Latitude [\xB0]", {}, 0.0f},
      {"pH(TCO2,TALK)", {1, 2, 3, 4, 5}, nullptr, "pH(TCO2,TALK) []", {1, 2, 3, 4, 5}, 0.0f},
  };
  for (const Case& k : cases) {
    // Without this the answers remembered from an earlier case would be used, and the questions
    // counted below would not appear.
    std::filesystem::remove(c.paths.basePath + ".idv");
    questions.answers.assign(k.answers.begin(), k.answers.end());
    questions.captions.clear();
    // Queued only for kinds that ask for a number; a text left over would make the check for
    // unused answers fail.
    if (k.number) answerText(k.number);
    const int before = c.variables().varCount;
    const int row = rowOf(k.choice);
    addDerivedVariable(c, row);
    ASSERT_EQ(c.variables().varCount, before + 1) << k.choice;
    const VariableDef& def = c.variables().vars[static_cast<size_t>(c.variables().varCount)];
    const DerivedVarChoice& choice = DerivedVarChoices[static_cast<size_t>(row)];
    EXPECT_STREQ(def.label, k.label) << k.choice;
    EXPECT_EQ(def.kind, choice.kind) << k.choice;
    EXPECT_EQ(std::vector<int>(def.deps, def.deps + def.depCount), k.inputs) << k.choice;
    EXPECT_FLOAT_EQ(def.refValue, k.parameter) << k.choice;
    EXPECT_EQ(def.width, choice.width);
    EXPECT_EQ(def.decimals, choice.decimals);
    EXPECT_EQ(def.position, c.variables().varCount);
    EXPECT_EQ(def.rangeMin, 1.0e10f);
    // The range starts inverted, minimum above maximum, because no values have been looked at yet.
    EXPECT_EQ(def.rangeMax, -1.0e10f);
    EXPECT_STREQ(def.source, "built-in");
    EXPECT_EQ(questions.captions.size(), k.answers.size()) << k.choice << ": every question asked once";
    EXPECT_TRUE(questions.answers.empty()) << k.choice;
    EXPECT_EQ(prompts.unusedAnswers(), 0u) << k.choice;
    // Takes the new variable off again by count alone. The next case overwrites its entry, so each
    // one starts from the same variables.
    writableVariables(c).varCount = before;
  }
}

TEST_F(AddDerived, QuestionsCarryTheRowAndRoleAndAreRemembered) {
  // In question order: oxygen, then depth, temperature and salinity. The file below lists its
  // lines in that same order.
  questions.answers = {4, 1, 2, 3};
  addDerivedVariable(c, rowOf("Oxygen Saturation"));
  ASSERT_EQ(c.variables().varCount, 7);
  EXPECT_EQ(questions.captions,
            (std::vector<std::string>{"Oxygen Saturation - Identify Oxygen [umol/kg]",
                                      "Oxygen Saturation - Identify Depth [m]",
                                      "Oxygen Saturation - Identify Temperature [C]",
                                      "Oxygen Saturation - Identify Salinity [psu]"}));
  EXPECT_EQ(readFile(c.paths.basePath + ".idv"),
            "Oxygen [umol/kg]=4\nDepth [m]=1\nTemperature [C]=2\nSalinity [psu]=3\n");
  questions.captions.clear();
  // Sound Speed has no answers queued, so it can only succeed if its inputs were found under the
  // keys that Oxygen Saturation left in the file.
  addDerivedVariable(c, rowOf("Sound Speed"));
  EXPECT_EQ(c.variables().varCount, 8);
  EXPECT_TRUE(questions.captions.empty()) << "answers come from the identification file";
  // A ratio always asks.
  questions.answers = {4, 5};
  answerText("0");
  // The second caption already contains the name of the chosen numerator, so the denominator's
  // question can't be put together before the first answer is in.
  addDerivedVariable(c, rowOf("Ratio"));
  EXPECT_EQ(questions.captions, (std::vector<std::string>{"Ratio - Identify Numerator",
                                                          "Ratio Oxygen/.. - Identify Denominator"}));
  EXPECT_EQ(questions.keys.back(), "Oxygen [umol/kg]") << "the numerator's plain label is the text shown";
}

TEST_F(AddDerived, LongLabelsAreCutAtSixtyCharacters) {
  setVariableLabel(writableVariables(c).vars[5], "A very long variable name that goes on and on and on [units]", 8, 2);
  questions.answers = {5, 1};
  addDerivedVariable(c, rowOf("Vertical Derivative"));
  ASSERT_EQ(c.variables().varCount, 7);
  // The prefix takes 5 of the 60 characters, which leaves 55 for the name. The cut falls inside
  // the units, and the /km that would follow them is lost.
  EXPECT_EQ(std::string(c.variables().vars[7].label), "d/dz A very long variable name that goes on and on and on [u");
}

TEST_F(AddDerived, CancelAndRefusalAddNothing) {
  // A cancelled identification.
  questions.answers = {1, 2};
  addDerivedVariable(c, rowOf("Potential Temperature"));
  EXPECT_EQ(c.variables().varCount, 6);
  // A cancelled or unreadable number.
  for (const char* text : {"", "abc"}) {
    // Earlier rounds may have remembered their answers, and those queued below would then stay
    // unused and reach a later question.
    std::filesystem::remove(c.paths.basePath + ".idv");
    questions.answers = {1, 2, 3};
    answerText(text);
    addDerivedVariable(c, rowOf("Potential Temperature"));
    EXPECT_EQ(c.variables().varCount, 6) << text;
  }
  questions.answers = {1, 2, 3};
  std::filesystem::remove(c.paths.basePath + ".idv");
  // Cancels the number entry, after all three identifications have been answered.
  cancelDialog();
  addDerivedVariable(c, rowOf("Dynamic Height"));
  EXPECT_EQ(c.variables().varCount, 6);
  // Backing out is the user's own choice and stays silent, unlike the refusals in the tests that
  // follow.
  EXPECT_TRUE(prompts.prompts().empty()) << "no message";
}

TEST_F(AddDerived, TracerWithoutHistoryIsRefusedBeforeAnyQuestion) {
  // The history file is looked for below the first folder, as the message shows; the second is the
  // macro folder.
  setDerivedVariableFolders({"/opt/qel/include/", "/home/u/macros/"});
  // Left untouched by the refused call, and used up by the second one, which does ask.
  questions.answers = {4, 1, 2, 3};
  addDerivedVariable(c, rowOf("CFC-113 Saturation"));
  EXPECT_EQ(c.variables().varCount, 6);
  EXPECT_TRUE(questions.captions.empty());
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "CFC-113 Saturation");
  EXPECT_EQ(prompts.prompts()[0].text, "ERROR. File:\n/opt/qel/include/atmhist/atmcfc113.his missing.");
  // One entry is enough for the tracer's history to count as loaded, so the same row is accepted
  // without any file on disk.
  writableVariables(c).derived.atmHistories[3].count = 1;
  addDerivedVariable(c, rowOf("CFC-113 Saturation"));
  EXPECT_EQ(c.variables().varCount, 7);
  EXPECT_EQ(std::vector<int>(c.variables().vars[7].deps, c.variables().vars[7].deps + 4),
            (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AddDerived, NeutralDensityNeedsItsTables) {
  questions.answers = {1, 2, 3};
  addDerivedVariable(c, rowOf("Neutral Density"));
  EXPECT_EQ(c.variables().varCount, 6);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].text, "You should install the <gamma_n> optional package!");
}

TEST_F(AddDerived, FormulaKindsStopAtTenSlots) {
  // Expressions and macro files share one count, so ten of either kind block both.
  writableVariables(c).macroVarCount = 10;
  for (const char* choice : {"Expression", "Macro File"}) {
    addDerivedVariable(c, rowOf(choice));
    EXPECT_EQ(c.variables().varCount, 6) << choice;
  }
  ASSERT_EQ(prompts.prompts().size(), 2u);
  EXPECT_EQ(prompts.prompts()[1].caption, "Can not add derived variable!");
  EXPECT_EQ(prompts.prompts()[1].text, "Maximum number of 'Macro' variables reached.");
  // The limit is checked before the file selection opens, so nobody picks a file in vain.
  EXPECT_TRUE(prompts.fileRequests().empty());
  // Difference variables have a separate count and limit, and the message names the kind that is
  // full.
  writableVariables(c).differenceVarCount = 10;
  addDerivedVariable(c, rowOf("Difference from Reference"));
  EXPECT_EQ(prompts.prompts().back().text, "Maximum number of 'Difference from Reference' variables reached.");
}

TEST_F(AddDerived, MacroFileDefinesItsVariable) {
  const std::string macro = dir.path() + "/sum.mac";
  // The third line holds the label in a field of 60 characters after five blanks, followed by 9.4,
  // which is read as width 9 and 4 decimals. Then come the inputs, one per line, a blank line and
  // the formula.
  writeFile(macro, "QEL4.0 Macro\n>|--->----|>--|\n     Sum [units]" + std::string(49, ' ') + " 9.4\n"
                   "#1   Temperature [\xB0" "C]\n#2   Salinity [psu]\n\n#1 #2 +\n");
  setDerivedVariableFolders({"/opt/qel/include/", dir.path() + "/"});
  // An empty path stands for a cancelled file selection, which ends the call without a message.
  prompts.chooseFileResult("");
  addDerivedVariable(c, rowOf("Macro File"));
  EXPECT_EQ(c.variables().varCount, 6) << "no file chosen";
  ASSERT_EQ(prompts.fileRequests().size(), 1u);
  EXPECT_EQ(prompts.fileRequests()[0].caption, "Select Macro File ...");
  EXPECT_EQ(prompts.fileRequests()[0].directory, dir.path() + "/");
  // One answer for each input line of the macro, in file order: #1 is Temperature, number 2, and
  // #2 is Salinity, number 3.
  questions.answers = {2, 3};
  prompts.chooseFileResult(macro);
  addDerivedVariable(c, rowOf("Macro File"));
  ASSERT_EQ(c.variables().varCount, 7);
  const VariableDef& def = c.variables().vars[7];
  EXPECT_STREQ(def.label, "Sum [units]");
  EXPECT_EQ(def.kind, static_cast<int>(DerivedKind::MacroFile));
  EXPECT_EQ(def.width, 9);
  EXPECT_EQ(def.decimals, 4);
  EXPECT_STREQ(def.source, macro.c_str());
  EXPECT_EQ(std::vector<int>(def.deps, def.deps + def.depCount), (std::vector<int>{2, 3}));
  // The formula slot, counted from 0, so the first macro has slot 0 while the count becomes 1.
  EXPECT_EQ(def.param, 0);
  EXPECT_EQ(c.variables().macroVarCount, 1);
}

TEST_F(AddDerived, TimeVariablesTakeTheirUnitsFromTheLabel) {
  questions.answers = {6};
  addDerivedVariable(c, rowOf("Time(time variable)"));
  ASSERT_EQ(c.variables().varCount, 7) << "the label names its units: no conversion question";
  // 31 is the conversion code for days since a date and not the row, which is 11.
  EXPECT_EQ(c.variables().vars[7].param, 31);
  EXPECT_EQ(std::vector<int>(c.variables().vars[7].deps, c.variables().vars[7].deps + c.variables().vars[7].depCount),
            (std::vector<int>{6}));
  // Reference dates are indexed by the number of the new variable, not by that of its input.
  const ReferenceDate& date = c.variables().derived.timeReferences[7];
  EXPECT_EQ(date.year, 1950);
  EXPECT_EQ(date.hour, 12);
  // Twelve o'clock adds half a day to the day number of 1 January 1950.
  EXPECT_DOUBLE_EQ(date.instant, bromlet::julday(1, 1, 1950) + 0.5);

  // A label without units: the conversion is chosen from the list.
  setVariableLabel(writableVariables(c).vars[6], "Date [yyyymmdd]", 8, 0);
  questions.answers = {6};
  // Has to be set before the call, because the dialog is answered while addDerivedVariable is
  // still running.
  prompts.onDialog([](QDialog& dialog) {
    auto& choice = dynamic_cast<selconversionDlg&>(dialog);
    EXPECT_EQ(choice.windowTitle().toStdString(), "Conversion Date [yyyymmdd] -> Day of Year(time variable)");
    EXPECT_EQ(choice.ComboBox1->count(), 15);
    EXPECT_EQ(choice.ComboBox1->itemText(9).toStdString(), "year as %Y         -> Day of Year [days]");
    choice.ComboBox1->setCurrentIndex(9);
    choice.PushButton1->click();
    return 1;
  });
  addDerivedVariable(c, rowOf("Day of Year(time variable)"));
  ASSERT_EQ(c.variables().varCount, 8);
  // Row 9 was picked and its code is 10; param holds the code, so a reordered table would not
  // change what an existing variable means.
  EXPECT_EQ(c.variables().vars[8].param, 10);
  questions.answers = {6};
  // Ends the conversion dialog, which still comes up because variable 6 keeps its new label.
  cancelDialog();
  addDerivedVariable(c, rowOf("Time(time variable)"));
  EXPECT_EQ(c.variables().varCount, 8) << "cancelled conversion";
}

TEST_F(AddDerived, TimeConversionTables) {
  const auto& years = timeConversionTable(false);
  EXPECT_STREQ(years[0].name, "date as YYYYMMDD   -> Time [yr]");
  EXPECT_STREQ(years[14].name, "seconds since yyyy-mm-dd hh:mm:ss -> Time [yr]");
  // Codes are not row numbers: rows 0 and 2 share code 2, and the four rows with since jump to 31
  // to 34. Both tables must agree, as they differ just in the target named.
  const int codes[] = {2, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 31, 32, 33, 34};
  for (int i = 0; i < kTimeConversionRows; ++i) {
    EXPECT_EQ(years[static_cast<size_t>(i)].code, codes[i]);
    EXPECT_EQ(timeConversionTable(true)[static_cast<size_t>(i)].code, codes[i]);
  }
  EXPECT_STREQ(timeConversionTable(true)[11].name, "days since yyyy-mm-dd hh:mm:ss  -> Day of Year [days]");
  // A label without a time of day means midnight, so the instant equals the plain day number.
  EXPECT_EQ(referenceDateFromLabel("Time [hours since 2000-01-01]", 32).instant, bromlet::julday(1, 1, 2000));
  EXPECT_EQ(referenceDateFromLabel("Time [hours since 2000-01-01]", 10).year, 0) << "only the 'since' codes";
  // The code asks for a date but the label holds none, and year 0 reports that.
  EXPECT_EQ(referenceDateFromLabel("Day [days]", 31).year, 0);
}

}  // namespace
}  // namespace qel::test
