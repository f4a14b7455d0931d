// Removing derived variables: dependants go too, the gap closes and every
// reference to a later variable follows; patch files and their re-linking.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Builds a collection of four stored variables, appends derived ones by hand, deletes some and
// checks what is left. Deletion takes an index among the derived variables, so index 1 is variable
// 5, while inputs, iso-surface variables and patches refer to variable numbers. Removing one
// therefore means finding its dependants, closing the gap and shifting those references together.
// Formula texts sit in a separate slot array reached through param and must shift with their
// owners. Patches are linked again by label, which is why the patch test writes and reads a file
// before it deletes anything.
constexpr int kMacro = static_cast<int>(DerivedKind::MacroFile);
constexpr int kExpression = static_cast<int>(DerivedKind::Expression);
constexpr int kRatio = static_cast<int>(DerivedKind::Ratio);

class DerivedRemoval : public CollectionTest {
 protected:
  // Gives each test a collection without derived variables. The views are attached before any
  // deletion, and the base path gives the patch files their directory.
  DerivedRemoval() : c(*host, host->currentStation()) {
    c.setViews(&views);
    c.paths.setBasePath(base("removal"));
    const char* stored[] = {"Depth [m]", "Temperature [C]", "Salinity [psu]", "Oxygen [umol/kg]"};
    // Both counts start at 4; from then on varCount minus storedVarCount is the number of derived
    // variables, and the first one added gets number 5.
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 4;
    for (int v = 1; v <= 4; ++v) {
      setVariableLabel(writableVariables(c).vars[v], stored[v - 1], 8, 2);
      // Kind -1 marks a stored variable, as opposed to the kinds that add() sets.
      writableVariables(c).vars[v].kind = -1;
      writableVariables(c).vars[v].position = v;
    }
    c.initIsoSurfaceVariables();
  }

  // Appends a derived variable of the kind with these inputs; its number.
  int add(const char* label, int kind, std::initializer_list<int> inputs, int param = 0) {
    // Variables are numbered from 1, so the raised count is itself the number of the new one: 4
    // becomes 5.
    const int v = ++writableVariables(c).varCount;
    VariableDef& def = writableVariables(c).vars[static_cast<size_t>(v)];
    setVariableLabel(def, label, 8, 3);
    def.kind = kind;
    def.param = param;
    def.position = v;
    // Readers must stop at depCount, since the entries of deps behind it are not set here.
    def.depCount = static_cast<int>(inputs.size());
    int k = 0;
    for (int input : inputs) def.deps[k++] = input;
    return v;
  }

  // Puts the text in the next free formula slot and stores that slot in param, the way from a
  // variable to its formula. Macros and expressions draw on the same slots and the same count. The
  // single input is Temperature, number 2.
  int addFormula(const char* label, int kind, const char* text) {
    const int slot = writableVariables(c).macroVarCount++;
    std::strcpy(writableVariables(c).derived.macroTexts[static_cast<size_t>(slot)].data(), text);
    return add(label, kind, {2}, slot);
  }

  std::string labelOf(int v) const { return c.variables().vars[static_cast<size_t>(v)].label; }
  // Goes through param instead of a fixed slot, so a test fails if either the text or the
  // reference to it moves without the other.
  std::string formulaOf(int v) const {
    return c.variables()
        .derived.macroTexts[static_cast<size_t>(c.variables().vars[static_cast<size_t>(v)].param)]
        .data();
  }

  // Declared before c, which was given its address, so that it is destroyed after c.
  RecordingViews views;
  RCollection c;
};

TEST_F(DerivedRemoval, DependantsGoHoweverLongTheChain) {
  const int tpot = add("Tpot-0 [C]", 1, {1, 2, 3});            // derived 1
  add("Ratio Oxygen/Salinity", kRatio, {4, 3});                 // derived 2, independent
  const int a = add("d/dz Tpot-0 [C/km]", 10, {1, tpot});       // derived 3
  add("Ratio d/dz/Depth", kRatio, {a, 1});                      // derived 4
  const int last = add("Ratio Oxygen/Temperature", kRatio, {4, 2});  // derived 5

  std::vector<char> keepDerived, keepIso;
  // Flags are indexed by derived number, with element 0 unused. Derived 1 goes, 3 uses it and 4
  // uses 3, while 2 and 5 rest on stored variables and keep their 1.
  c.findDependants(keepDerived, keepIso, 1);
  EXPECT_EQ(keepDerived, (std::vector<char>{1, 0, 1, 0, 0, 1}));
  EXPECT_EQ(c.variables().varCount, 9) << "finding changes nothing";

  // Three variables go, 5, 7 and 8, but the result counts just those up to the given index, which
  // tells a caller how far its own index has to move.
  EXPECT_EQ(c.deleteDerivedVariable(1), 1) << "only derived 1 lies at or below the index";
  ASSERT_EQ(c.variables().varCount, 6);
  EXPECT_EQ(labelOf(5), "Ratio Oxygen/Salinity");
  EXPECT_EQ(labelOf(6), "Ratio Oxygen/Temperature");
  EXPECT_EQ(c.variables().vars[6].deps[0], 4);
  EXPECT_EQ(c.variables().vars[6].deps[1], 2) << "inputs before the gap keep their numbers";
  for (int v = 1; v <= 6; ++v)
    EXPECT_EQ(c.variables().vars[static_cast<size_t>(v)].position, v) << "positions without gaps";
  (void)last;
}

TEST_F(DerivedRemoval, LaterInputsAndPositionsMoveDown) {
  add("Tpot-0 [C]", 1, {1, 2, 3});                    // 5
  const int b = add("Sigma-0 [kg/m~^3]", 2, {1, 2, 3});  // 6
  add("d/dz Sigma-0 [kg/m~^3/km]", 10, {1, b});       // 7
  // Positions as shown in a list that was reordered by the user.
  writableVariables(c).vars[5].position = 7;
  // The list order is now variable 6, 7, 5. With variable 5 gone from the end of it, the other two
  // keep positions 5 and 6 while their numbers drop to 5 and 6.
  writableVariables(c).vars[6].position = 5;
  writableVariables(c).vars[7].position = 6;
  EXPECT_EQ(c.deleteDerivedVariable(1), 1);
  ASSERT_EQ(c.variables().varCount, 6);
  EXPECT_EQ(c.variables().vars[6].deps[1], 5) << "input 6 became 5";
  EXPECT_EQ(c.variables().vars[5].position, 5);
  EXPECT_EQ(c.variables().vars[6].position, 6);
  // Index 2 now means variable 6, the former 7. Nothing depends on it, so its input 5 stays.
  EXPECT_EQ(c.deleteDerivedVariable(2), 1) << "deleting the last derived variable";
  EXPECT_EQ(c.variables().varCount, 5);
  EXPECT_EQ(c.variables().vars[5].position, 5);
}

TEST_F(DerivedRemoval, FormulaSlotsFollowTheirVariables) {
  const int m1 = addFormula("M1 []", kMacro, "#1 1 +");
  addFormula("E1 []", kExpression, "#1 2 +");
  addFormula("M2 []", kMacro, "#1 3 +");
  addFormula("M3 []", kMacro, "#1 4 +");
  ASSERT_EQ(c.variables().macroVarCount, 4);
  // addFormula returns the variable number, and deletion wants the derived index: 5 - 4 = 1.
  c.deleteDerivedVariable(m1 - c.variables().storedVarCount);
  EXPECT_EQ(c.variables().macroVarCount, 3);
  EXPECT_EQ(formulaOf(5), "#1 2 +") << "the expression keeps its own text";
  EXPECT_EQ(formulaOf(6), "#1 3 +");
  EXPECT_EQ(formulaOf(7), "#1 4 +");
  // M3 had slot 3; with slot 0 freed, texts and param values both move down by one.
  EXPECT_EQ(c.variables().vars[7].param, 2);
  // An expression frees its slot as well, so a new formula never lands on
  // a slot still in use.
  c.deleteDerivedVariable(1);
  EXPECT_EQ(c.variables().macroVarCount, 2);
  EXPECT_EQ(formulaOf(5), "#1 3 +");
  EXPECT_EQ(formulaOf(6), "#1 4 +");
  // The two remaining texts moved to slots 0 and 1, and the slot they left is emptied so that no
  // old formula stays behind.
  EXPECT_EQ(c.variables().derived.macroTexts[2][0], '\0');
}

TEST_F(DerivedRemoval, IsoSurfaceVariablesOnDeletedVariablesGo) {
  const int sigma = add("Sigma-0 [kg/m~^3]", 2, {1, 2, 3});  // 5
  const int tpot = add("Tpot-0 [C]", 1, {1, 2, 3});          // 6
  // Entries 4 and 5 are the last two in use. One refers to Sigma-0 as its surface and the other to
  // Tpot-0 as its variable, so both kinds of reference are covered.
  writableVariables(c).isoVarCount = 6;
  writableVariables(c).isoVars[4] = ISOSURVAR{};
  writableVariables(c).isoVars[4].variable = 2;
  writableVariables(c).isoVars[4].surfaceVariable = sigma;
  writableVariables(c).isoVars[5] = ISOSURVAR{};
  writableVariables(c).isoVars[5].variable = tpot;
  writableVariables(c).isoVars[5].surfaceVariable = 1;
  c.deleteDerivedVariable(1);  // Sigma-0 goes, Tpot-0 becomes 5
  ASSERT_EQ(c.variables().isoVarCount, 5);
  // Entry 4 used Sigma-0 and is dropped, so entry 5 moves into its place and its variable changes
  // from 6 to 5.
  EXPECT_EQ(c.variables().isoVars[4].variable, 5) << "renumbered";
  EXPECT_EQ(c.variables().isoVars[4].surfaceVariable, 1);
  c.deleteDerivedVariable(1);  // the last user-defined iso-surface variable goes
  EXPECT_EQ(c.variables().varCount, 4);
  // The count rises from 5 to 7 although an entry was removed, because the default set replaces
  // the list once no user-defined entry is left.
  EXPECT_EQ(c.variables().isoVarCount, 7) << "the default set is back";
  EXPECT_EQ(c.variables().isoVars[4].variable, 2);
}

TEST_F(DerivedRemoval, AllDifferenceVariablesGoWithTheirDependants) {
  constexpr int kDiff = static_cast<int>(DerivedKind::DifferenceFromReference);
  add("Diff Temperature", kDiff, {1, 2}, 0);
  add("Tpot-0 [C]", 1, {1, 2, 3});
  const int d2 = add("Diff Salinity", kDiff, {1, 3}, 1);
  add("Ratio Diff/Depth", kRatio, {d2, 1});
  // add() does not keep this count, so it is set by hand to match the two difference variables.
  writableVariables(c).differenceVarCount = 2;
  c.removeReferenceDifferences();
  // Variables 5 and 7 are differences and 8 is a ratio built on 7. Only Tpot-0, number 6, is left
  // and moves down to 5.
  ASSERT_EQ(c.variables().varCount, 5);
  EXPECT_EQ(labelOf(5), "Tpot-0 [C]");
  EXPECT_EQ(c.variables().differenceVarCount, 0);
}

TEST_F(DerivedRemoval, PatchFileRoundTripAndRelinkByLabel) {
  const int sigma = add("Sigma-0 [kg/m~^3]", 2, {1, 2, 3});  // 5
  add("Tpot-0 [C]", 1, {1, 2, 3});                            // 6
  const int ratio = add("Ratio Oxygen/Salinity", kRatio, {4, 3});  // 7
  const float x[] = {34.5f, 35.0f, 35.0f, 34.5f};
  const float y[] = {27.0f, 27.0f, 27.5f, 27.0f};
  // Writing reports success with 1, whereas readPatchFile below reports it with 0. The file pads
  // the shorter label to 20 characters, and reading takes the padding off again.
  ASSERT_EQ(writePatchFile(c, c.paths.directory + "water", -ratio, sigma, 4, x, y), 1);
  EXPECT_EQ(readFile(c.paths.directory + "water.ptc"),
            " 7 Ratio Oxygen/Salinity\n 5 Sigma-0 [kg/m~^3]   \n 4\n34.500000 27.000000\n35.000000 27.000000\n"
            "35.000000 27.500000\n34.500000 27.000000\n")
      << "a reversed axis is written with its positive number";

  PatchDefinition& patch = c.patches.entries[0];
  std::strcpy(patch.fileName, "water.ptc");
  ASSERT_EQ(readPatchFile(c.paths, patch), 0);
  EXPECT_EQ(patch.xVar, 7);
  EXPECT_STREQ(patch.xLabel, "Ratio Oxygen/Salinity");
  EXPECT_STREQ(patch.yLabel, "Sigma-0 [kg/m~^3]");
  ASSERT_EQ(patch.pointCount, 4);
  EXPECT_FLOAT_EQ(patch.y[2], 27.5f);

  add("Patches", static_cast<int>(DerivedKind::Patches), {}, 1);  // 8
  // The numbers read from the file go stale here: 7 is now the Patches variable, so keeping xVar
  // as it was would point at the wrong one.
  c.deleteDerivedVariable(2);  // Tpot-0: the ratio becomes 6
  EXPECT_EQ(patch.valid, 1);
  EXPECT_EQ(patch.xVar, 6) << "found again by label";
  EXPECT_EQ(patch.yVar, 5);
  // The ratio is still there, but one missing axis is enough to make the patch invalid.
  c.deleteDerivedVariable(1);  // Sigma-0: the y variable is gone
  EXPECT_EQ(patch.valid, 0);
}

TEST_F(DerivedRemoval, UnsoundPatchFilesAreRefused) {
  PatchDefinition patch;
  std::strcpy(patch.fileName, "missing.ptc");
  EXPECT_EQ(readPatchFile(c.paths, patch), 1);
  // Each text breaks off or goes wrong at another stage: in the points, at the point count, and
  // before the second axis line.
  const char* bad[] = {
      " 1 Depth [m]\n 2 Temperature [C]\n 3\n1.0 2.0\n2.0 3.0\n",  // fewer points than announced
      " 1 Depth [m]\n 2 Temperature [C]\n21\n",                      // more points than a definition holds
      " 1 Depth [m]\n",
  };
  for (const char* text : bad) {
    writeFile(c.paths.directory + "bad.ptc", text);
    std::strcpy(patch.fileName, "bad.ptc");
    EXPECT_EQ(readPatchFile(c.paths, patch), 1) << text;
    // Checked after each bad file, since the same definition is used again: the first text holds
    // two good points, and not even those may be kept.
    EXPECT_EQ(patch.pointCount, 0) << "the definition stays as it was";
  }
}

}  // namespace
}  // namespace qel::test
