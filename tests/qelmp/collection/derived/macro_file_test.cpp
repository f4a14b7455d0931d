// Loading macro files into Macro File variables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/macro_file.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "tests/qelmp/collection/derived/derived_fixture.h"
#include "tests/qelmp/collection/derived/scripted_questions.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

constexpr int kMacroChoice = 20;  // "Macro File"

// The ruler and a label line as the macro editor writes them.
const std::string kRuler = ">|--->----------------------------------------------------------|>--|\n";
// Lays out one label line: five blanks, the label from column 5 under the second '>' of the ruler,
// blanks up to column 65, then the format. The width is right-aligned in two columns, so 8 and 3
// become " 8.3" and 10 and 1 become "10.1". A label of more than 60 characters would be cut by the
// resize.
std::string labelLine(const std::string& label, int width, int decimals) {
  std::string line(5, ' ');
  line += label;
  line.resize(65, ' ');
  // Appended piece by piece: GCC 12 takes a chain of + for overlapping copies (-Wrestrict).
  if (width < 10) line += ' ';
  return line.append(std::to_string(width)).append(".").append(std::to_string(decimals)).append("\n");
}
// With a one-digit number the label starts in column 5, the same column as on the label line.
std::string inputLine(int n, const std::string& label) {
  return std::string(1, '#').append(std::to_string(n)).append("   ").append(label).append("\n");
}

class MacroFileTest : public DerivedTest {
 protected:
  // Loading a macro writes its format into the global table of choices, so the table is reset
  // before and after each test. The identification file maps labels to variable numbers, which
  // lets the loader resolve these three inputs without asking.
  MacroFileTest() {
    resetDerivedVarChoices();
    c.paths.setBasePath(base("coll"));
    writeFile(idFilePath(c.paths), "Temperature [\xB0" "C]=2\nSalinity [psu]=3\nOxygen [umol/kg]=4\n");
  }
  ~MacroFileTest() override { resetDerivedVarChoices(); }
  // Each call overwrites the same file; the return value is the loader's own, 0 for success and 1
  // for failure.
  int load(const std::string& text, VariableDef& def) {
    const std::string path = dir.file("m.mac");
    writeFile(path, text);
    return loadMacroFile(c, path, def, kMacroChoice);
  }
  std::string slotText(int slot) const { return c.variables().derived.macroTexts[slot].data(); }
  ScriptedQuestions questions;
};

TEST_F(MacroFileTest, ReadsLabelFormatInputsAndTheJoinedFormula) {
  // The first blank line ends the input list and starts the formula. Formula lines are trimmed,
  // blank ones dropped, and each remaining line is followed by one blank, so the pieces join to
  // "#1 #2 + 2 * ". The carriage returns must not end up in labels or formula.
  const std::string text = "QEL4.0 Macro\r\nsum of two\r\n" + kRuler + labelLine("Sum [units]", 8, 3) +
                           inputLine(1, "Temperature [\xB0" "C]") + inputLine(2, "Salinity [psu]   ") + "\r\n" +
                           "#1\r\n   #2   \r\n\r\n+ 2\r\n*\r\n";
  VariableDef def;
  ASSERT_EQ(load(text, def), 0);
  EXPECT_STREQ(def.label, "Sum [units]");
  EXPECT_EQ(std::string(def.source), dir.file("m.mac"));
  EXPECT_EQ(def.depCount, 2);
  EXPECT_EQ(def.deps[0], 2);
  EXPECT_EQ(def.deps[1], 3);
  // The param holds the slot of the formula text, and the first macro of an empty collection gets
  // slot 0.
  EXPECT_EQ(def.param, 0);
  EXPECT_EQ(c.variables().macroVarCount, 1);
  EXPECT_EQ(slotText(0), "#1 #2 + 2 * ");
  EXPECT_EQ(DerivedVarChoices[kMacroChoice].width, 8);
  EXPECT_EQ(DerivedVarChoices[kMacroChoice].decimals, 3);
  EXPECT_TRUE(questions.asked.empty()) << "answered by the identification file";
  EXPECT_EQ(host->statusTexts.back(), "Loading Macro " + dir.file("m.mac") + " ...");

  // The next macro takes the next slot.
  VariableDef second;
  ASSERT_EQ(load("QEL4.0\n" + kRuler + labelLine("Twice [x]", 10, 1) + inputLine(1, "Oxygen [umol/kg]") + "\n#1 2 *\n",
                 second),
            0);
  EXPECT_EQ(second.param, 1);
  EXPECT_EQ(slotText(1), "#1 2 * ");
  EXPECT_EQ(slotText(0), "#1 #2 + 2 * ");
  // Both macros share one entry in the table of choices, so the later load replaces the width of
  // 8.
  EXPECT_EQ(DerivedVarChoices[kMacroChoice].width, 10);
}

TEST_F(MacroFileTest, OtherVersionsAreRefusedWithAMessage) {
  VariableDef def;
  EXPECT_EQ(load("QEL3.0 Macro\n" + kRuler + labelLine("X [u]", 8, 2) + "\n1\n", def), 1);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].text, "Not a valid QEL macro!");
  EXPECT_EQ(prompts.prompts()[0].caption, "Loading Macro " + dir.file("m.mac") + " ...");
  EXPECT_EQ(c.variables().macroVarCount, 0);
  // The return value is the same 1 as for a wrong version; what tells the two apart is the
  // message, so the number of prompts stays at one.
  EXPECT_EQ(loadMacroFile(c, dir.file("absent.mac"), def, kMacroChoice), 1);
  EXPECT_EQ(prompts.prompts().size(), 1u) << "a file that does not open fails silently";
}

TEST_F(MacroFileTest, BrokenFilesFailWithoutTakingASlot) {
  const std::string head = "QEL4.0 Macro\n" + kRuler;
  // Apart from the last, these cases fail on the layout or on an input number outside 1 to 10,
  // before any label has to be looked up by asking.
  const std::string cases[] = {
      "QEL4.0 Macro\nno ruler\n",
      head,                                                                    // no label line
      head + "     Label without a format\n",                                  // no format
      head + labelLine("X [u]", 8, 2) + inputLine(1, "Temperature [\xB0" "C]"),  // ends after the inputs
      head + labelLine("X [u]", 8, 2) + "#x   Temperature\n\n1\n",             // no input number
      head + labelLine("X [u]", 8, 2) + inputLine(11, "Temperature") + "\n1\n",
      head + labelLine("X [u]", 8, 2) + "#0   Temperature\n\n1\n",
      head + labelLine("X [u]", 8, 2) + inputLine(1, "Unknown [u]") + "\n1\n",  // identification cancelled
  };
  for (const std::string& text : cases) {
    VariableDef def;
    EXPECT_EQ(load(text, def), 1) << text;
    EXPECT_EQ(c.variables().macroVarCount, 0) << text;
  }
  EXPECT_EQ(DerivedVarChoices[kMacroChoice].width, 8) << "the table keeps its format";
  // The one question comes from the last case, whose label is not in the identification file.
  EXPECT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0].caption, "Loading Macro - Identify Unknown [u]");

  // Setting the count alone is enough to make the slots look taken. The file itself is well
  // formed, since a macro may have no inputs, so the full table is what makes it fail.
  writableVariables(c).macroVarCount = kMacroSlots;
  VariableDef def;
  EXPECT_EQ(load(head + labelLine("X [u]", 8, 2) + "\n1\n", def), 1) << "all slots in use";
}

TEST_F(MacroFileTest, ASecondInputAloneCountsTwoInputs) {
  VariableDef def;
  ASSERT_EQ(load("QEL4.0\n" + kRuler + labelLine("Double [u]", 8, 2) + inputLine(2, "Oxygen [umol/kg]") + "\n#2 2 *\n",
                 def),
            0);
  // The count is the highest input number, not the number of input lines, so that deps[n - 1]
  // belongs to #n even when lower numbers are left out.
  EXPECT_EQ(def.depCount, 2);
  EXPECT_EQ(def.deps[0], 0) << "input 1 stays unset";
  EXPECT_EQ(def.deps[1], 4);
  // Evaluated without reading input 1.
  const int v = ++writableVariables(c).varCount;
  // The loaded definition is copied in by hand, because addDerived starts from an empty definition
  // and would lose the inputs and slot just read.
  writableVariables(c).vars[v] = def;
  writableVariables(c).vars[v].kind = static_cast<int32_t>(DerivedKind::MacroFile);
  writableVariables(c).loadFlags[v] = 1;
  fill({{0, 1}, {1, 2}, {3, 4}, {5, 6}, {7, 8}});
  compute();
  EXPECT_EQ(values(v), (std::vector<float>{10, 12}));
}

TEST_F(MacroFileTest, AFormulaKeepsTheLinesThatFitInFiveHundredCharacters) {
  // With their blanks the lines take 301, 251 and 41 characters. The second would bring the text
  // to 552 and is skipped whole; the third is still tried and gives 342.
  const std::string long1(300, 'a'), long2(250, 'b'), short3(40, 'c');
  VariableDef def;
  ASSERT_EQ(load("QEL4.0\n" + kRuler + labelLine("Long [u]", 8, 2) + "\n" + long1 + "\n" + long2 + "\n" + short3 + "\n",
                 def),
            0);
  EXPECT_EQ(slotText(0), long1 + " " + short3 + " ");
  // After 497 characters a line of two would bring the text to 500 with its
  // blank and is left out; a line of one still fits (499).
  const std::string exact(496, 'd');
  VariableDef other;
  ASSERT_EQ(load("QEL4.0\n" + kRuler + labelLine("Exact [u]", 8, 2) + "\n" + exact + "\nee\nf\n", other), 0);
  EXPECT_EQ(slotText(1), exact + " f ");
}

TEST_F(MacroFileTest, TheInstalledStarterMacrosLoadAndEvaluate) {
  // Replaces the fixture's identification file, so that the labels in the macros point at the
  // columns filled below: oxygen in 2, nitrate in 4 and phosphate in 5.
  writeFile(idFilePath(c.paths), "Nitrate [umol/kg]=4\nPhosphate [umol/kg]=5\nOxygen [umol/kg]=2\n");
  const std::string macros = sourceDir() + "/data/include/macros/";
  // Nitrate 30, phosphate 2, oxygen 200 umol/kg.
  fill({{0}, {200}, {0}, {30}, {2}});
  // Worked by hand, N* is 0.87 * (30 - 32 + 2.9) = 0.783 and PO is 270 + 200 = 470.
  struct Case {
    const char* file;
    const char* label;
    int width, decimals;
    float expected;
  } cases[] = {{"nstar.mac", "N* [umol/kg]", 8, 2, 0.87f * (30 - 16 * 2 + 2.9f)},
               {"po.mac", "PO [umol/kg]", 8, 1, 135 * 2 + 200}};
  for (const Case& k : cases) {
    VariableDef def;
    ASSERT_EQ(loadMacroFile(c, macros + k.file, def, kMacroChoice), 0) << k.file;
    EXPECT_STREQ(def.label, k.label);
    EXPECT_EQ(DerivedVarChoices[kMacroChoice].width, k.width);
    EXPECT_EQ(DerivedVarChoices[kMacroChoice].decimals, k.decimals);
    // Each macro is added behind the previous one, so the second compute evaluates both, each from
    // its own slot.
    const int v = ++writableVariables(c).varCount;
    writableVariables(c).vars[v] = def;
    writableVariables(c).vars[v].kind = static_cast<int32_t>(DerivedKind::MacroFile);
    writableVariables(c).loadFlags[v] = 1;
    compute();
    EXPECT_NEAR(st.getValue(v, 0, kMiss), k.expected, 1e-4f) << k.file;
  }
}

}  // namespace
}  // namespace qel::test
