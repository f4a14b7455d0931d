// A Cancel is the user's choice not to go on: the command ends with nothing
// written and no word of a failure, never with a message that blames the
// disk or the file. Save As cancelled in the PostScript settings or in the
// resolution dialog; File > New cancelled in its spreadsheet template's
// set-up.
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNewCollectionMenuItem = cmd::NewCollection;
constexpr int kSaveAsMenuItem = cmd::SaveAs;

class CancelToldTest : public P16CMenuTest {};

TEST_F(CancelToldTest, SaveAsCancelledInItsSettingsWritesAndSaysNothing) {
  const struct {
    const char* file;
    const char* dialog;  // the class of the dialog the user cancels
  } cases[] = {{"cancel.eps", "qel::pssettingsDlg"}, {"cancel.png", "qel::bmresolutionDlg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const size_t told = prompter.prompts().size();
    prompter.chooseFileResult(root.file(c.file));
    std::string cancelled;
    prompter.onDialog([&cancelled](QDialog& d) {
      cancelled = d.metaObject()->className();
      return 0;
    });
    ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), kSaveAsMenuItem));
    EXPECT_EQ(cancelled, c.dialog);
    EXPECT_EQ(prompter.prompts().size(), told) << prompter.lastText();
    EXPECT_FALSE(fs::exists(root.file(c.file)));
  }
}

TEST_F(CancelToldTest, NewCollectionCancelledInItsTemplatesSetUpSaysNothing) {
  // A spreadsheet of another program's layout: its set-up asks for it.
  const std::string sheet = root.file("foreign.txt");
  writeFile(sheet, "station;depth;temp\n1;10;5.5\n");
  prompter.chooseFileResult(root.file("fresh.var"));
  prompter.onDialog([](QDialog& d) {
    auto& source = dynamic_cast<colvarsrcDlg&>(d);
    source.ComboBox1->setCurrentIndex(source.ComboBox1->findText(".var, .q4x or .txt file as template"));
    source.PushButton2->click();
    return 1;
  });
  prompter.chooseFileResult(sheet);
  std::string cancelled;
  prompter.onDialog([&cancelled](QDialog& d) {
    cancelled = d.metaObject()->className();
    return 0;  // Escape
  });
  const size_t told = prompter.prompts().size();
  const std::string open = window->session().collection.paths.basePath;
  ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), kNewCollectionMenuItem));
  EXPECT_FALSE(cancelled.empty()) << "the template's set-up was asked";
  EXPECT_EQ(prompter.prompts().size(), told) << prompter.lastText();
  EXPECT_FALSE(fs::exists(root.file("fresh.var")));
  EXPECT_EQ(window->session().collection.paths.basePath, open) << "the open collection stays";
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

}  // namespace
}  // namespace qel::test
