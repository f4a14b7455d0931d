// File > New and Add/Delete Variables through the main window with its own
// dialogs: the variable source (a default list, a template, a list the user
// edits), the collection that opens, and the rewrite for a changed list.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>

#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCmdNew = 40001;
constexpr int kCmdAddDeleteVariables = 40105;

class NewCollectionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    fs::create_directories(root.file("data"));
    makeCollection(temp, root.file("data/a24"), 3);
    ASSERT_EQ(window->collection.openFile(root.file("data/a24.var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // The source dialog answered with the entry of row (no answer: cancelled).
  void chooseSource(int row) {
    prompter.onDialog([row](QDialog& dialog) {
      auto& d = dynamic_cast<colvarsrcDlg&>(dialog);
      d.ComboBox1->setCurrentIndex(row);
      d.processOK();
      return 1;
    });
  }
  std::vector<std::string> variableLabels() const {
    std::vector<std::string> out;
    for (int v = 1; v <= window->collection.storedVarCount; ++v) out.push_back(window->collection.vars[v].label);
    return out;
  }
};

TEST_F(NewCollectionTest, DefaultListGivesACollectionThatOpens) {
  prompter.chooseFileResult(root.file("data/ctd.var"));
  chooseSource(3);  // WOCE WHP CTD variables
  dispatch(kCmdNew);
  ASSERT_FALSE(prompter.fileRequests().empty());
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Create New Collection ...");
  EXPECT_EQ(window->collection.isOpen, 1);
  EXPECT_EQ(window->collection.basePath, root.file("data/ctd"));
  EXPECT_EQ(window->collection.stationCount, 0);
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"DEPTH [M]",
                                                        "TEMPERATURE [\xB0"
                                                        "C]",
                                                        "SALNTY [PSS-78]", "OXYGEN [UMOL/KG]"}));
  EXPECT_EQ(readFile(root.file("data/ctd.hob")), window->collectionMagic);
  EXPECT_NE(readFile(root.file("data/ctd.log")).find(" CREATE\n"), std::string::npos);
}

TEST_F(NewCollectionTest, SpreadsheetTemplateGivesItsColumns) {
  const std::string sheet = root.file("data/template.txt");
  writeFile(sheet,
            "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (\xB0"
            "E)\tLat (\xB0"
            "N)\tBot. Depth [m]\t"
            "Depth [m]\tQF\tTemp [C]\tQF\n");
  prompter.chooseFileResult(root.file("data/fromsheet.var"));
  chooseSource(1);  // a template file
  prompter.chooseFileResult(sheet);
  dispatch(kCmdNew);
  ASSERT_EQ(prompter.fileRequests().size(), 2u);
  EXPECT_EQ(prompter.fileRequests()[1].caption, "Select Template for " + root.file("data/fromsheet") + " ...");
  EXPECT_EQ(window->collection.basePath, root.file("data/fromsheet"));
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"Depth [m]", "Temp [C]"}));
}

TEST_F(NewCollectionTest, ListTheUserEditsBecomesTheVariables) {
  prompter.chooseFileResult(root.file("data/mine.var"));
  chooseSource(0);  // manually
  std::vector<std::string> offered;
  prompter.onDialog([&offered](QDialog& dialog) {
    auto& d = dynamic_cast<colvardefDlg&>(dialog);
    for (int i = 0; i < d.ListBox1->count(); ++i) offered.push_back(d.ListBox1->item(i)->text().toStdString());
    d.LineEdit1->setText("Oxygen [umol/kg]");
    d.processAdd();
    d.processOK();
    return 1;
  });
  dispatch(kCmdNew);
  EXPECT_EQ(offered, (std::vector<std::string>{"Depth [m]",
                                               "Temperature [\xC2\xB0"
                                               "C]",
                                               "Salinity [psu]"}));
  EXPECT_EQ(window->collection.basePath, root.file("data/mine"));
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"Depth [m]",
                                                        "Temperature [\xB0"
                                                        "C]",
                                                        "Salinity [psu]", "Oxygen [umol/kg]"}));
  EXPECT_EQ(window->collection.vars[3].decimals, 3);
}

TEST_F(NewCollectionTest, CancelledNewKeepsTheOpenCollection) {
  prompter.chooseFileResult(root.file("data/never.var"));
  prompter.onDialog([](QDialog&) { return 0; });
  dispatch(kCmdNew);
  EXPECT_EQ(window->collection.isOpen, 1);
  EXPECT_EQ(window->collection.basePath, root.file("data/a24"));
  EXPECT_EQ(window->collection.stationCount, 3);
  EXPECT_FALSE(fs::exists(root.file("data/never.var")));
  RStation st;
  EXPECT_EQ(window->collection.readStation(2, &st, 0), 0) << "its files are still open";
}

TEST_F(NewCollectionTest, AddDeleteVariablesRewritesEveryStation) {
  prompter.onDialog([](QDialog& dialog) {
    auto& d = dynamic_cast<colvardefDlg&>(dialog);
    d.ListBox1->setCurrentRow(1);
    d.processDelete();
    d.LineEdit1->setText("Oxygen [umol/kg]");
    d.processAdd();
    d.processOK();
    return 1;
  });
  dispatch(kCmdAddDeleteVariables);
  RCollection& c = window->collection;
  EXPECT_EQ(variableLabels(), (std::vector<std::string>{"Depth [m]", "Salinity [psu]", "Oxygen [umol/kg]"}));
  ASSERT_EQ(c.stationCount, 3);
  RStation st;
  ASSERT_EQ(c.readStation(2, &st, 0), 0);
  EXPECT_EQ(st.count[1], 2);
  EXPECT_FLOAT_EQ(st.getValue(1, 1, bromlet::xmiss), 20.0f);
  EXPECT_FLOAT_EQ(st.getValue(2, 0, bromlet::xmiss), 35.0f);
  EXPECT_FLOAT_EQ(st.getValue(2, 1, bromlet::xmiss), 34.9f);
  EXPECT_EQ(st.count[3], 0) << "an added variable has no values yet";
  EXPECT_NE(readFile(root.file("data/a24.log")).find(" CHANGEVARSET\n"), std::string::npos);

  // Cancelled: nothing changes.
  prompter.onDialog([](QDialog& dialog) {
    dynamic_cast<colvardefDlg&>(dialog).processDelete();
    return 0;
  });
  dispatch(kCmdAddDeleteVariables);
  EXPECT_EQ(c.storedVarCount, 3);
}

}  // namespace
}  // namespace qel::test
