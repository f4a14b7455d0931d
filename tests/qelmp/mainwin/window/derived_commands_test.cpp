// The Derived Variables command on a collection opened in the main window.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Each test starts with a freshly made collection of three variables open in the window, which the
// counts in the tests build on: one added variable makes four.
class DerivedCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    std::filesystem::create_directories(temp + "data");
    makeCollection(temp, temp + "data/derived", 2);
    ASSERT_EQ(window->session().collection.openFile(temp + "data/derived.var"), 0);
    // Cleared last, so that a change found by a test comes from the command it dispatches and not
    // from opening the collection.
    viewModel().configChange = ConfigChange::None;
  }

  // Takes the way of a menu choice: the id is noted first, then processed. Dialogs open inside the
  // second call, so their answers must be queued in the prompter beforehand.
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }

  // The index in DerivedVarChoices serves as the row of the dialog's Choices list, so both must
  // keep the same order. An unknown label gives -1, which leaves the list without a current row.
  static int rowOf(const char* label) {
    for (int r = 0; r < kDerivedVarChoiceCount; ++r)
      if (std::string(label) == DerivedVarChoices[static_cast<size_t>(r)].label) return r;
    return -1;
  }
};

TEST_F(DerivedCommandTest, AddingMarksTheConfigurationChanged) {
  prompter.onDialog([](QDialog& dialog) {
    auto& overview = dynamic_cast<defdrvvarDlg&>(dialog);
    EXPECT_EQ(overview.Defined->count(), 0);
    overview.Choices->setCurrentRow(rowOf("Station Number"));
    overview.AddButton->click();
    overview.OKButton->click();
    return overview.result();
  });
  dispatch(cmd::DerivedVariables);
  EXPECT_EQ(window->menuState().selectedId, kNoCommand);
  // Variables count from 1, so the one added to the three is vars[4].
  ASSERT_EQ(window->session().collection.variables().varCount, 4);
  EXPECT_STREQ(window->session().collection.variables().vars[4].label, "Station Number []");
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(DerivedCommandTest, NothingChangedLeavesTheConfiguration) {
  prompter.onDialog([](QDialog& dialog) {
    dynamic_cast<defdrvvarDlg&>(dialog).OKButton->click();
    return 1;
  });
  dispatch(cmd::DerivedVariables);
  EXPECT_EQ(window->session().collection.variables().varCount, 3);
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);
}

TEST_F(DerivedCommandTest, IdentifyKeyVariablesAsksEveryRememberedRoleAgain) {
  const std::string idFile = temp + "data/derived.idv";
  // The file numbers variables from 1 while the list rows count from 0: Salinity=2 opens the
  // question on row 1, and choosing row 2 writes 3. Depth keeps its 1.
  writeFile(idFile, "Depth [m]=1\nSalinity [psu]=2\n");
  prompter.onDialog([](QDialog& dialog) {
    auto& choice = dynamic_cast<identifyvarDlg&>(dialog);
    EXPECT_EQ(choice.windowTitle().toStdString(), "Resetting Variable IDs ... - Identify Depth [m]");
    choice.PushButton2->click();  // Cancel: the answer stays
    return 0;
  });
  prompter.onDialog([](QDialog& dialog) {
    auto& choice = dynamic_cast<identifyvarDlg&>(dialog);
    EXPECT_EQ(choice.ListBox1->currentRow(), 1);
    choice.ListBox1->setCurrentRow(2);
    choice.PushButton1->click();
    return 1;
  });
  window->installDerivedVariableDialogs();
  dispatch(cmd::IdentifyKeyVariables);
  EXPECT_EQ(window->menuState().selectedId, kNoCommand);
  EXPECT_EQ(readFile(idFile), "Depth [m]=1\nSalinity [psu]=3\n");
  // The questions are set by a free function, not on the window, so they are taken back before the
  // test's window goes.
  setVariableQuestions(nullptr);
}

}  // namespace
}  // namespace qel::test
