// File > New and Add/Delete Variables through the main window with its own
// dialogs: the variable source (a default list, a template, a list the user
// edits), the collection that opens, and the rewrite for a changed list.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Runs the commands that create a collection or change its variable list, and checks the result in
// memory and on disk. A test first queues the answers the command will ask for (file names, then
// actions on its dialogs) and then triggers the command, which uses them up as it runs. The
// fixture opens a collection of three stations before a test begins, so base path and station
// count tell whether a command replaced it or left it alone. Stored variables are numbered from 1
// and derived ones follow them, so a change to the stored list shifts the derived numbers too.
constexpr int kCmdNew = cmd::NewCollection;
constexpr int kCmdAddDeleteVariables = cmd::AddDeleteVariables;

// The collection opened here has depth, temperature and salinity as variables 1, 2 and 3. The
// numbers written out in the tests and in the identification file of addDerived rest on that
// order.
class NewCollectionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->createMenuBar();
    fs::create_directories(root.file("data"));
    makeCollection(temp, root.file("data/a24"), 3);
    // openFile gives 0 on success. A fatal failure here makes the framework skip the test body, so
    // no test runs against a collection that did not open.
    ASSERT_EQ(window->session().collection.openFile(root.file("data/a24.var")), 0);
  }
  // Skips the menu itself: the first call hands the window the id and the second, which takes no
  // argument, acts on it, so the two must stay in this order. The helper choose goes through the
  // menu entry instead.
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  void choose(MenuKey menu, int id) { chooseFromMenu(*window, menu, id); }
  // The source dialog answered with the entry of row (no answer: cancelled).
  void chooseSource(int row) {
    // The row is copied into the handler because the handler runs later, when the command opens
    // its dialog. The value it returns stands for the dialog's result: 1 for OK here, 0 where a
    // test cancels.
    prompter.onDialog([row](QDialog& dialog) {
      auto& d = dynamic_cast<colvarsrcDlg&>(dialog);
      d.ComboBox1->setCurrentIndex(row);
      d.processOK();
      return 1;
    });
  }
  // The derived variables of these choices, their inputs taken from the
  // identification file: depth 1, temperature 2, salinity 3.
  void addDerived(std::vector<std::string> labels) {
    writeFile(root.file("data/a24.idv"), "Depth [m]=1\nTemperature [C]=2\nSalinity [psu]=3\n");
    // The handler keeps its own copy of the labels, so their number can still be used after the
    // command for the final count. A label that matches no choice adds nothing and is noticed only
    // by that count.
    prompter.onDialog([labels](QDialog& dialog) {
      auto& overview = dynamic_cast<defdrvvarDlg&>(dialog);
      for (const std::string& label : labels)
        for (int r = 0; r < kDerivedVarChoiceCount; ++r)
          if (label == DerivedVarChoices[static_cast<size_t>(r)].label) {
            overview.Choices->setCurrentRow(r);
            overview.AddButton->click();
          }
      overview.OKButton->click();
      return 1;
    });
    dispatch(cmd::DerivedVariables);
    // Three stored variables plus one for each label: two labels must give 5. A fatal failure here
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(window->session().collection.variables().varCount, 3 + static_cast<int>(labels.size()));
  }
  // Add/Delete Variables with the list edited by edit and OK.
  void changeVariables(std::function<void(colvardefDlg&)> edit) {
    prompter.onDialog([edit](QDialog& dialog) {
      auto& d = dynamic_cast<colvardefDlg&>(dialog);
      // The edit comes before processOK, so the list that is accepted already holds the changes.
      // Callers therefore pass only the editing steps and must not press OK themselves.
      edit(d);
      d.processOK();
      return 1;
    });
    dispatch(kCmdAddDeleteVariables);
  }
  // Every derived value of station n, samples in order.
  std::vector<float> derivedValues(int n) {
    RCollection& c = window->session().collection;
    c.setVariablesToLoad(0, nullptr, nullptr);
    RStation st;
    // This check cannot be a fatal one, since the framework allows those only in functions that
    // return nothing. If reading fails, the test is marked as failed and the function still
    // returns what it collects.
    EXPECT_EQ(c.readStation(n, &st, 1), 0);
    std::vector<float> values;
    // Derived variables start right after the stored ones: with 3 stored and 5 in all, the loop
    // takes 4 and 5. Samples count from 0, and their number is taken from variable 1, so the
    // result holds one value per derived variable and sample.
    for (int v = c.variables().storedVarCount + 1; v <= c.variables().varCount; ++v)
      for (int i = 0; i < st.count[1]; ++i) values.push_back(st.getValue(v, i, bromlet::xmiss));
    return values;
  }
  std::vector<std::string> variableLabels() const {
    std::vector<std::string> out;
    // Stops at storedVarCount, so derived variables never appear in the list and a test can
    // compare it with just the stored ones.
    for (int v = 1; v <= window->session().collection.variables().storedVarCount; ++v)
      out.push_back(window->session().collection.variables().vars[v].label);
    return out;
  }
};

TEST_F(NewCollectionTest, DefaultListGivesACollectionThatOpens) {
  prompter.chooseFileResult(root.file("data/ctd.var"));
  chooseSource(3);  // WOCE WHP CTD variables
  dispatch(kCmdNew);
  ASSERT_FALSE(prompter.fileRequests().empty());
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Create New Collection ...");
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/ctd"));
  EXPECT_EQ(window->session().collection.stationCount, 0);
  // The degree sign is the single byte B0 in stored labels. The literal is split after it because
  // C is itself a hexadecimal digit and would otherwise be read as part of the escape.
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"DEPTH [M]",
                                                        "TEMPERATURE [\xB0"
                                                        "C]",
                                                        "SALNTY [PSS-78]", "OXYGEN [UMOL/KG]"}));
  // With no stations stored, this file holds the format's magic string and nothing else.
  EXPECT_EQ(readFile(root.file("data/ctd.hob")), window->session().hostFormat.collectionMagic);
  EXPECT_NE(readFile(root.file("data/ctd.log")).find(" CREATE\n"), std::string::npos);
}

TEST_F(NewCollectionTest, SpreadsheetTemplateGivesItsColumns) {
  const std::string sheet = root.file("data/template.txt");
  // A header row alone is enough for a template. The first eight columns describe the station and
  // the QF columns accompany a variable, so of the twelve columns two remain as variables.
  writeFile(sheet,
            "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (\xB0"
            "E)\tLat (\xB0"
            "N)\tBot. Depth [m]\t"
            "Depth [m]\tQF\tTemp [C]\tQF\n");
  // File answers are used in the order they are queued: the first names the new collection, the
  // second is the template. Swapped, the sheet would be taken as the name of the collection to
  // create.
  prompter.chooseFileResult(root.file("data/fromsheet.var"));
  chooseSource(1);  // a template file
  prompter.chooseFileResult(sheet);
  dispatch(kCmdNew);
  ASSERT_EQ(prompter.fileRequests().size(), 2u);
  EXPECT_EQ(prompter.fileRequests()[1].caption, "Select Template for " + root.file("data/fromsheet") + " ...");
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/fromsheet"));
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"Depth [m]", "Temp [C]"}));
}

// A template that names no variables (a file of a kind no template is read
// from, a collection without variables) is refused with a message: no
// collection of no variables is made, and the open one stays.
TEST_F(NewCollectionTest, ATemplateWithoutVariablesIsRefused) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"data/profiles.tsv", "Depth\tTemp\n10\t5.5\n"},
      {"data/none.var", "QEL4.0\nCollection: none\n      Type: HYD\n     Nstat: 0\n Variables: 0\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string templateFile = root.file(c.file);
    writeFile(templateFile, c.text);
    // Prompts add up over the cases, so the number is noted before each command and exactly one
    // more is expected after it.
    const size_t before = prompter.prompts().size();
    prompter.chooseFileResult(root.file("data/fromtemplate.var"));
    chooseSource(1);  // a template file
    prompter.chooseFileResult(templateFile);
    choose(MenuKey::File, kCmdNew);
    ASSERT_EQ(prompter.prompts().size(), before + 1);
    EXPECT_EQ(prompter.prompts().back().caption, "Template usage failed ...");
    EXPECT_EQ(prompter.lastText(), "The template\n\n" + templateFile +
                                       "\n\ngives no variables, and a collection needs at least one.\n\nChoose a "
                                       "collection (.var), a spreadsheet (.txt) or a listing (.q4x) whose header "
                                       "names the variables.\n\nThe collection is not created.");
    // Both cases ask for the same collection name, so a file left by the first would show up in
    // the second as well.
    for (const char* ext : {".var", ".hob", ".dob"}) EXPECT_FALSE(fs::exists(root.file("data/fromtemplate") + ext));
    EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/a24"));
    EXPECT_EQ(window->session().collection.stationCount, 3);
  }
}

// A collection without variables (made before they were refused) takes no
// import: the user is told so before anything is read, by the import
// command before it asks for the file, and by File > Open of a spreadsheet.
TEST_F(NewCollectionTest, AnImportIntoACollectionWithoutVariablesIsRefusedBeforeReading) {
  const std::string none = root.file("data/none");
  // The New command refuses an empty variable list, so the three files are written by hand: a
  // header with zero variables and zero stations, a file with only the magic string, and an empty
  // one.
  writeFile(none + ".var", "QEL4.0\nCollection: none\n      Type: HYD\n     Nstat: 0\n Variables: 0\n\n");
  writeFile(none + ".hob", window->session().hostFormat.collectionMagic);
  writeFile(none + ".dob", "");
  prompter.chooseFileResult(none + ".var");
  choose(MenuKey::File, cmd::OpenCollection);
  ASSERT_EQ(window->session().collection.paths.basePath, none);
  const std::string refused = "Collection\n\n" + none +
                              "\n\nhas no variables: nothing can be imported into it.\n\nGive it its variables "
                              "first (Collection > Add/Delete Variables).";
  const std::string sheet = root.file("data/sheet.txt");
  // The sheet has a complete data row for one station, so a station count of 0 at the end shows
  // that the import was refused and not that there was nothing to import.
  writeFile(sheet, "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (\xB0" "E)\tLat (\xB0" "N)\tBot. Depth [m]\t"
                   "Depth [m]\nX\t1\tB\t01/02/2000\t00:00\t10\t10\t100\t5\n");
  // Opening the collection has already asked for one file, so the import is measured against this
  // count and not against zero.
  const size_t files = prompter.fileRequests().size();
  choose(MenuKey::Imp, cmd::ImportSpreadsheet);  // QEL SpreadSheet
  EXPECT_EQ(prompter.lastText(), refused);
  EXPECT_EQ(prompter.fileRequests().size(), files) << "no file is asked for";

  const size_t before = prompter.prompts().size();
  prompter.chooseFileResult(sheet);
  choose(MenuKey::File, cmd::OpenCollection);
  ASSERT_EQ(prompter.prompts().size(), before + 1);
  EXPECT_EQ(prompter.lastText(), refused);
  EXPECT_EQ(window->session().collection.stationCount, 0);
  // The six bytes are the magic string written above; a stored station would have made the file
  // longer.
  EXPECT_EQ(readFile(none + ".hob").size(), 6u) << "nothing was stored";
}

TEST_F(NewCollectionTest, ListTheUserEditsBecomesTheVariables) {
  prompter.chooseFileResult(root.file("data/mine.var"));
  chooseSource(0);  // manually
  std::vector<std::string> offered;
  // The list is captured by reference, which is sound because the handler runs inside the dispatch
  // below, while the local variable still exists.
  prompter.onDialog([&offered](QDialog& dialog) {
    auto& d = dynamic_cast<colvardefDlg&>(dialog);
    for (int i = 0; i < d.ListBox1->count(); ++i) offered.push_back(d.ListBox1->item(i)->text().toStdString());
    d.LineEdit1->setText("Oxygen [umol/kg]");
    d.processAdd();
    d.processOK();
    return 1;
  });
  dispatch(kCmdNew);
  // The dialog's text is converted to UTF-8, where the degree sign takes the two bytes C2 B0. The
  // stored label checked below has the single byte B0, so the two lists differ in that entry.
  EXPECT_EQ(offered, (std::vector<std::string>{"Depth [m]",
                                               "Temperature [\xC2\xB0"
                                               "C]",
                                               "Salinity [psu]"}));
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/mine"));
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"Depth [m]",
                                                        "Temperature [\xB0"
                                                        "C]",
                                                        "Salinity [psu]", "Oxygen [umol/kg]"}));
  EXPECT_EQ(window->session().collection.variables().vars[3].decimals, 3);
}

TEST_F(NewCollectionTest, CancelledNewKeepsTheOpenCollection) {
  prompter.chooseFileResult(root.file("data/never.var"));
  // The file name has been chosen by now, but the source dialog ends with 0. The checks below show
  // that a name alone neither creates a file nor closes the open collection.
  prompter.onDialog([](QDialog&) { return 0; });
  dispatch(kCmdNew);
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/a24"));
  EXPECT_EQ(window->session().collection.stationCount, 3);
  EXPECT_FALSE(fs::exists(root.file("data/never.var")));
  RStation st;
  EXPECT_EQ(window->session().collection.readStation(2, &st, 0), 0) << "its files are still open";
}

TEST_F(NewCollectionTest, AddDeleteVariablesRewritesEveryStation) {
  prompter.onDialog([](QDialog& dialog) {
    auto& d = dynamic_cast<colvardefDlg&>(dialog);
    // List rows count from 0 and variables from 1, so row 1 is temperature, variable 2. Once it is
    // deleted, salinity moves from number 3 to 2, and the oxygen added last becomes 3.
    d.ListBox1->setCurrentRow(1);
    d.processDelete();
    d.LineEdit1->setText("Oxygen [umol/kg]");
    d.processAdd();
    d.processOK();
    return 1;
  });
  dispatch(kCmdAddDeleteVariables);
  RCollection& c = window->session().collection;
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"Depth [m]", "Salinity [psu]", "Oxygen [umol/kg]"}));
  ASSERT_EQ(c.stationCount, 3);
  RStation st;
  ASSERT_EQ(c.readStation(2, &st, 0), 0);
  EXPECT_EQ(st.count[1], 2);
  // Depth keeps number 1, while the salinities 35.0 and 34.9 are now read under number 2. This
  // shows that the values moved together with their labels.
  EXPECT_FLOAT_EQ(st.getValue(1, 1, bromlet::xmiss), 20.0f);
  EXPECT_FLOAT_EQ(st.getValue(2, 0, bromlet::xmiss), 35.0f);
  EXPECT_FLOAT_EQ(st.getValue(2, 1, bromlet::xmiss), 34.9f);
  EXPECT_EQ(st.count[3], 0) << "an added variable has no values yet";
  EXPECT_NE(readFile(root.file("data/a24.log")).find(" CHANGEVARSET\n"), std::string::npos);

  // Cancelled: nothing changes.
  prompter.onDialog([](QDialog& dialog) {
    // The deletion changes only the list in the dialog; as the result is 0, the collection keeps
    // its three stored variables.
    dynamic_cast<colvardefDlg&>(dialog).processDelete();
    return 0;
  });
  dispatch(kCmdAddDeleteVariables);
  EXPECT_EQ(c.variables().storedVarCount, 3);
}

// Salinity moved above temperature and oxygen added: the derived variables
// find their inputs at their new numbers and compute what they did.
TEST_F(NewCollectionTest, DerivedVariablesFollowTheirInputsToTheirNewNumbers) {
  addDerived({"Sound Speed", "Freezing Temperature"});
  RCollection& c = window->session().collection;
  const std::vector<float> before = derivedValues(2);
  // Without this check, two sets of missing values would compare as equal further down and the
  // test would prove nothing.
  ASSERT_EQ(std::count(before.begin(), before.end(), bromlet::xmiss), 0);
  changeVariables([](colvardefDlg& d) {
    // Row 2 is salinity; moving it up swaps it with temperature, so salinity becomes variable 2
    // and temperature 3. Oxygen goes to the end as 4, which puts the two derived variables at 5
    // and 6.
    d.ListBox1->setCurrentRow(2);
    d.processUp();
    d.LineEdit1->setText("Oxygen [umol/kg]");
    d.processAdd();
  });
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"Depth [m]", "Salinity [psu]",
                                                        "Temperature [~$d~#C]", "Oxygen [umol/kg]"}));
  ASSERT_EQ(c.variables().varCount, 6);
  EXPECT_EQ(std::string(c.variables().vars[5].label).rfind("Sound Speed", 0), 0u);
  // The inputs keep their order of depth, temperature, salinity. Only their numbers change, from
  // 1, 2, 3 to 1, 3, 2.
  EXPECT_EQ(std::vector<int>(c.variables().vars[5].deps, c.variables().vars[5].deps + 3), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(std::string(c.variables().vars[6].label).rfind("Freezing Temperature", 0), 0u);
  EXPECT_EQ(derivedValues(2), before);
  EXPECT_EQ(prompter.captionCount("Changing collection variable set ..."), 0);
}

// Salinity deleted: the derived variables computed from it go, and the
// message names them; one without inputs stays.
TEST_F(NewCollectionTest, DerivedVariablesWithoutTheirInputsAreDroppedByName) {
  addDerived({"Sound Speed", "Station Number", "Freezing Temperature"});
  RCollection& c = window->session().collection;
  // The names are copied before the change because the entries at these numbers are replaced by
  // it. Variable 5, the station number, lies between the two that will go.
  const std::string sound = c.variables().vars[4].plainLabel, freezing = c.variables().vars[6].plainLabel;
  changeVariables([](colvardefDlg& d) {
    d.ListBox1->setCurrentRow(2);
    d.processDelete();
  });
  ASSERT_EQ(c.variables().storedVarCount, 2);
  // Two stored variables and one derived remain, so the station number moves from 5 to 3.
  ASSERT_EQ(c.variables().varCount, 3);
  EXPECT_STREQ(c.variables().vars[3].label, "Station Number []");
  ASSERT_EQ(prompter.captionCount("Changing collection variable set ..."), 1);
  const std::string message = prompter.lastText();
  EXPECT_NE(message.find(sound), std::string::npos) << message;
  EXPECT_NE(message.find(freezing), std::string::npos) << message;
  EXPECT_EQ(message.find("Station Number"), std::string::npos) << message;
  EXPECT_EQ(derivedValues(1).size(), 2u) << "the station number at both samples";
}

// A configuration saved before salinity gave way to oxygen (the number of
// variables unchanged) would give its derived variable oxygen as input: it
// is refused; one saved afterwards loads.
TEST_F(NewCollectionTest, AConfigurationOfTheFormerVariablesIsRefused) {
  addDerived({"Sound Speed"});
  RCollection& c = window->session().collection;
  prompter.chooseFileResult(root.file("data/before.cfg"));
  dispatch(cmd::SaveConfigurationAs);  // Save Configuration As
  ASSERT_TRUE(fs::exists(root.file("data/before.cfg")));
  changeVariables([](colvardefDlg& d) {
    // Deleting row 2 and adding oxygen leaves three stored variables, with oxygen at salinity's
    // former number 3. A comparison of the counts alone could not tell the two lists apart.
    d.ListBox1->setCurrentRow(2);
    d.processDelete();
    d.LineEdit1->setText("Oxygen [umol/kg]");
    d.processAdd();
  });
  ASSERT_EQ(c.variables().storedVarCount, 3);
  ASSERT_EQ(c.variables().varCount, 3) << "the sound speed lost its salinity";
  prompter.answer("&No");  // the changed configuration is not saved
  prompter.chooseFileResult(root.file("data/before.cfg"));
  dispatch(cmd::LoadConfiguration);  // Load Configuration
  EXPECT_EQ(prompter.lastText(),
            "Configuration file  " + root.file("data/before") + "  was saved for other variables of the collection!");
  EXPECT_EQ(c.variables().varCount, 3) << "no sound speed of oxygen";

  prompter.chooseFileResult(root.file("data/after.cfg"));
  dispatch(cmd::SaveConfigurationAs);
  prompter.chooseFileResult(root.file("data/after.cfg"));
  // Counted after saving and before loading, so that only a prompt from the load itself would make
  // the numbers differ.
  const size_t asked = prompter.prompts().size();
  dispatch(cmd::LoadConfiguration);
  EXPECT_EQ(prompter.prompts().size(), asked) << "loaded without a word";
  EXPECT_EQ(viewModel().configuration, root.file("data/after"));
}

}  // namespace
}  // namespace qel::test
