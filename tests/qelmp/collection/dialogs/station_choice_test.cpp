// The choice among stations drawn on one map pixel: a row per candidate
// with its header, the first row current; OK and a double click choose,
// Cancel or no current row choose nothing. The name dialog lists the
// cruises of the inventory.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/dialogs/multistatselectdlg.h"
#include "qelmp/collection/dialogs/selstatnamedlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {
namespace {

// Sets up a collection of three stations that share one position and one map pixel, and hands
// their numbers to the dialogs through DlgParamBlock. The stations differ just enough to tell the
// rows apart: labels 7, 7 and 8, types B, B and C.
class StationChoiceTest : public CollectionTest {
 protected:
  void SetUp() override {
    resetDlgParamBlock();
    create(c, "choice", {"Depth [m]", "Temperature [C]"});
    RStation st;
    const char* labels[] = {"7", "7", "8"};
    for (int n = 0; n < 3; ++n) {
      fillStation(st, "MOOR1", labels[n], n == 2 ? "C" : "B", 341.25f, -0.5f, {{5.0f, 80.0f, 1500.75f}, {9.0f, 8.0f, 3.0f}});
      // The second station gets month 0, which is no month, for the row that must show "inv".
      st.header.month = static_cast<int16_t>(n == 1 ? 0 : 3);
      st.header.day = 9;
      st.header.year = 2001;
      st.header.deepestDepth = 1500.75f;
      // Station number 0 appends, so the three become stations 1, 2 and 3.
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    ASSERT_TRUE(c.openStationLists());
    // The lists have to be open before stations can be added to them.
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(c.appendValidStation({n, 40, 40, 0, 0}));
    candidates = {1, 2, 3};
    DlgParamBlock.ptr1 = &c;
    DlgParamBlock.ptr2 = &candidates;
    DlgParamBlock.window = 3;
  }
  void TearDown() override { c.close(true); }
  RCollection c{*host, host->currentStation()};
  std::vector<int32_t> candidates;
};

TEST_F(StationChoiceTest, RowsListTheCandidatesWithTheFirstCurrent) {
  multistatselectDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "3 Matching Stations: Select...");
  EXPECT_EQ(std::string(DlgParamBlock.caption), "3 Matching Stations: Select...");
  EXPECT_EQ(DlgParamBlock.result, 0);
  ASSERT_EQ(dialog.ListBox1->count(), 3);
  EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
  // Worked from the fixture: longitude 341.25 is 360 - 341.25 = 18.75 W, latitude -0.5 is 0.5 S,
  // and the depth 1500.75 loses its fraction without rounding up.
  const std::string pad(15, ' ');
  EXPECT_EQ(dialog.ListBox1->item(0)->text().toLatin1().toStdString(),
            "     1: " + pad + "MOOR1 " + std::string(19, ' ') + "7 B  Mar/ 9/2001  18.75\xB0W/0.5\xB0S  1500  3");
  EXPECT_NE(dialog.ListBox1->item(1)->text().toStdString().find("  inv/ 9/2001  "), std::string::npos)
      << "month 0";
  dialog.PB_OK->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  // The candidates are 1, 2 and 3, so the index and the mode both equal the row plus one here.
  EXPECT_EQ(DlgParamBlock.index, 1);
  EXPECT_EQ(DlgParamBlock.mode, 1);
}

TEST_F(StationChoiceTest, ADoubleClickChoosesItsRowAndCancelNothing) {
  {
    multistatselectDlg dialog;
    // The bare signal does not move the current row from 0, so row 2 is set and processOK() called
    // directly; that gives station 3.
    emit dialog.ListBox1->itemDoubleClicked(dialog.ListBox1->item(2));
    dialog.ListBox1->setCurrentRow(2);
    dialog.processOK();
    EXPECT_EQ(DlgParamBlock.result, 1);
    EXPECT_EQ(DlgParamBlock.index, 3);
    EXPECT_EQ(DlgParamBlock.mode, 3);
  }
  {
    multistatselectDlg dialog;
    dialog.PB_Cancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(DlgParamBlock.result, 0);
  }
  {
    multistatselectDlg dialog;
    dialog.ListBox1->setCurrentRow(-1);
    dialog.PB_OK->click();
    EXPECT_EQ(DlgParamBlock.result, 0) << "no current row";
  }
}

TEST_F(StationChoiceTest, TheNameDialogOffersTheInventorysCruises) {
  RStation current;
  fillStation(current, "MOOR1", "8", "C", 341.25f, -0.5f, {{5.0f}});
  // The name dialog expects the current station in ptr2, in place of the fixture's list of
  // candidates.
  DlgParamBlock.ptr2 = &current;
  {
    selstatnameDlg dialog;
    EXPECT_EQ(dialog.ComboBox1->count(), 0) << "no inventory: an empty list";
  }
  // The dialog fills its list from the collection's inventory, and cruiseCount must be set for it
  // to find any entries. Type separates the records, so MOOR1 appears twice; the current station,
  // type C, belongs to the second.
  c.cruiseCount = c.checkInventory(1);
  selstatnameDlg dialog;
  ASSERT_EQ(dialog.ComboBox1->count(), 2);  // MOOR1 B and MOOR1 C
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), 1) << "the last record of the station's cruise";
  EXPECT_EQ(dialog.LineEdit1->text(), "8");
  EXPECT_EQ(dialog.LineEdit2->text(), "C");
}

}  // namespace
}  // namespace qel::test
