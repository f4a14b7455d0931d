// Macro files as the macro editor reads and writes them, and the editor
// driven through its slots.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "qelmp/collection/dialogs/macroeditor.h"
#include "qelmp/collection/macro_file.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/collection/dialogs/derived_dialogs_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Checks macro files from both sides: as records written and read back, and through the editor
// dialog that works on them. The record tests write a file and compare its text, the record read
// from it, or the variable defined by it. The editor tests set the folder in DlgParamBlock and
// queue the file choice before constructing the dialog, because its constructor already asks for
// the file. sum() supplies the sample record used by several tests.
class MacroEditor : public DerivedDialogTest {
 protected:
  std::string macroDir() const { return dir.path() + "/"; }

  static MacroRecord sum() {
    MacroRecord r;
    r.label = "Sum [units]";
    r.width = 8;
    r.decimals = 3;
    r.inputCount = 2;
    r.inputs[0] = "Temperature";
    r.inputs[1] = "Salinity";
    r.formula = "#1\n#2\n+";
    r.comments = "adds two\nvariables";
    return r;
  }
};

void expectSame(const MacroRecord& a, const MacroRecord& b) {
  EXPECT_EQ(a.label, b.label);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.decimals, b.decimals);
  EXPECT_EQ(a.inputCount, b.inputCount);
  EXPECT_EQ(a.inputs, b.inputs);
  EXPECT_EQ(a.formula, b.formula);
  EXPECT_EQ(a.comments, b.comments);
}

TEST_F(MacroEditor, WrittenFileHasItsColumnsAndReadsBack) {
  const std::string path = macroDir() + "sum.mac";
  ASSERT_TRUE(writeMacroRecord(path, sum()));
  // Label and input names start after five characters and are padded to 60: "Sum [units]" has 11
  // characters and gets 49 blanks, "Salinity" has 8 and gets 52. Width 8 and 3 decimals follow the
  // label as 8.3.
  EXPECT_EQ(readFile(path), "QEL4.0 Macro\nadds two\nvariables\n"
                            ">|--->----------------------------------------------------------|>--|\n"
                            "     Sum [units]" + std::string(49, ' ') + " 8.3\n"
                            "#1   Temperature" + std::string(49, ' ') + "\n"
                            "#2   Salinity" + std::string(52, ' ') + "\n"
                            "\n#1\n#2\n+\n");
  MacroRecord back;
  ASSERT_TRUE(readMacroRecord(path, back));
  expectSame(back, sum());
  // Saving again gives the same file: no line ends pile up.
  ASSERT_TRUE(writeMacroRecord(path + "2", back));
  EXPECT_EQ(readFile(path + "2"), readFile(path));
}

TEST_F(MacroEditor, WrittenFileDefinesAMacroVariable) {
  const std::string path = macroDir() + "sum.mac";
  ASSERT_TRUE(writeMacroRecord(path, sum()));
  VariableDef def;
  // Temperature is answered with variable 2 and Salinity with variable 3.
  questions.answers = {2, 3};
  ASSERT_EQ(loadMacroFile(c, path, def, 0), 0);
  EXPECT_STREQ(def.label, "Sum [units]");
  EXPECT_EQ(def.depCount, 2);
  // The line ends of the formula become blanks, the one after its last line included.
  EXPECT_STREQ(c.variables().derived.macroTexts[0].data(), "#1 #2 + ");
}

TEST_F(MacroEditor, UnreadableFilesAreRefused) {
  const std::string path = macroDir() + "bad.mac";
  // Only a wrong version line is reported to the user; the damaged files further down fail without
  // a message.
  writeFile(path, "QEL3.0 Macro\n>|--->\n");
  MacroRecord r;
  EXPECT_FALSE(readMacroRecord(path, r));
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Opening " + path + " ...");
  EXPECT_EQ(prompts.prompts()[0].text, "Not a valid QEL4.0 macro file!");
  // Each of these passes the version check and fails later: at the missing ruler, at a label line
  // without width and decimals, and at an input number that is not one.
  const std::string silent[] = {
      "QEL4.0 Macro\nno ruler\n",
      "QEL4.0 Macro\n>|--->\n     Label without format\n",
      "QEL4.0 Macro\n>|--->\n     X" + std::string(59, ' ') + " 8.2\n#x   bad number\n",
  };
  for (const std::string& text : silent) {
    writeFile(path, text);
    EXPECT_FALSE(readMacroRecord(path, r)) << text;
  }
  // Still the one message from the wrong version.
  EXPECT_EQ(prompts.prompts().size(), 1u);
  EXPECT_FALSE(readMacroRecord(macroDir() + "missing.mac", r));
}

TEST_F(MacroEditor, CommentLinesBeyondTheLimitAreLeftOut) {
  const std::string path = macroDir() + "long.mac";
  const std::string long1(600, 'a'), long2(450, 'b'), short3(20, 'c');
  writeFile(path, "QEL4.0\n" + long1 + "\n" + long2 + "\n" + short3 + "\n>|--->\n     X" + std::string(59, ' ') +
                      " 8.2\n\n1\n");
  MacroRecord r;
  ASSERT_TRUE(readMacroRecord(path, r));
  // Each line counts with its line end. The second is skipped because 601 + 451 = 1052, yet
  // reading goes on, and the third still fits with 601 + 21 = 622.
  EXPECT_EQ(r.comments, long1 + "\n" + short3) << "601 + 451 would reach 1000";
  EXPECT_EQ(r.formula, "1");
}

TEST_F(MacroEditor, CancelledChoiceStartsANewMacro) {
  // No file answer is queued, so the choice made in the constructor counts as cancelled.
  DlgParamBlock.setText2(macroDir());
  macroeditorDlg editor;
  ASSERT_EQ(prompts.fileRequests().size(), 1u);
  EXPECT_EQ(prompts.fileRequests()[0].caption, "Select QEL macro ...");
  EXPECT_EQ(prompts.fileRequests()[0].directory, macroDir());
  EXPECT_EQ(prompts.fileRequests()[0].filters[0].description, "QEL Macro Files (*.mac)");
  EXPECT_EQ(editor.path(), macroDir() + "NewMacro.mac");
  EXPECT_EQ(editor.windowTitle().toStdString(), "Macro Editor - NewMacro.mac");
  EXPECT_EQ(editor.Label->text().toStdString(), "New Variable [units]");
  EXPECT_EQ(editor.FormatWidth->text().toStdString(), "8");
  EXPECT_EQ(editor.FormatDecimals->text().toStdString(), "2");
  EXPECT_EQ(editor.Expression->toPlainText().toStdString(), "1");
  EXPECT_EQ(editor.Defined->count(), 0);
}

TEST_F(MacroEditor, EditAndSaveAs) {
  ASSERT_TRUE(writeMacroRecord(macroDir() + "sum.mac", sum()));
  DlgParamBlock.setText2(macroDir());
  prompts.chooseFileResult(macroDir() + "sum");  // the extension is added
  macroeditorDlg editor;
  ASSERT_EQ(editor.Defined->count(), 2);
  EXPECT_EQ(editor.Defined->item(1)->text().toStdString(), "#2 Salinity");
  EXPECT_FALSE(editor.AddButton->isEnabled());
  // The blanks around the name are dropped on adding; the saved input is "Oxygen".
  editor.New->setText("  Oxygen ");
  EXPECT_TRUE(editor.AddButton->isEnabled());
  editor.AddButton->click();
  EXPECT_TRUE(editor.New->text().isEmpty());
  // Removing the first input moves the others up, so Salinity becomes #1 and Oxygen #2 in the
  // saved file.
  editor.Defined->setCurrentRow(0);
  editor.RemoveButton->click();
  EXPECT_TRUE(editor.modified());
  editor.FormatWidth->setText("x");
  editor.FormatDecimals->setText("1");
  editor.Expression->setPlainText("#1 #2 *");
  // This second choice is for the save dialog and has to be queued before the click that opens it.
  prompts.chooseFileResult(macroDir() + "product.mac");
  editor.SaveAsButton->click();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_EQ(prompts.fileRequests().back().caption, "Save QEL macro ...");
  // The save dialog proposes the file that was opened, with the extension it was given on opening.
  EXPECT_EQ(prompts.fileRequests().back().fileName, macroDir() + "sum.mac");
  EXPECT_FALSE(editor.modified());
  // Read back from disk, so the checks cover what was written and not just what the widgets hold.
  MacroRecord saved;
  ASSERT_TRUE(readMacroRecord(macroDir() + "product.mac", saved));
  EXPECT_EQ(saved.inputCount, 2);
  EXPECT_EQ(saved.inputs[0], "Salinity");
  EXPECT_EQ(saved.inputs[1], "Oxygen");
  EXPECT_EQ(saved.width, 8) << "a width that is no number stays";
  EXPECT_EQ(saved.decimals, 1);
  EXPECT_EQ(saved.formula, "#1 #2 *");
  // The comments were not touched in the editor and have to survive the save unchanged.
  EXPECT_EQ(saved.comments, "adds two\nvariables");
}

}  // namespace
}  // namespace qel::test
