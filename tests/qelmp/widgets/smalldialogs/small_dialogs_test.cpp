// The common small dialogs, driven through their slots offscreen.
#include <gtest/gtest.h>

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <cstring>
#include <string>
#include <vector>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/qelversion.h"
#include "qelmp/widgets/smalldialogs/selconversion.h"
#include "qelmp/widgets/smalldialogs/selectavar.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

using test::TempDir;

// Gives the dialogs a small collection in a temporary directory: five variables and three
// iso-surface variables with known labels. The dialogs take their input from the global parameter
// block when they are built and write their answer back there, so the tests set the block first,
// then build the dialog, then read the block.
class SmallDialogs : public ::testing::Test {
 protected:
  // The members are built in the order of their declaration: the host needs the directory's path
  // and the collection needs the host. Changing that order would hand over objects that do not
  // exist yet.
  SmallDialogs() : host(dir.path()), collection(host, host.currentStation()) {
    resetDlgParamBlock();
    const char* labels[] = {"Depth [m]", "Temperature [~^oC]", "Salinity [psu]", "Oxygen [umol/kg]", "SALINITY2 []"};
    writableVariables(collection).storedVarCount = writableVariables(collection).varCount = 5;
    // Variables are numbered from 1, so labels[0] goes to vars[1]; the iso-surface variables below
    // start at 0.
    for (int v = 1; v <= 5; ++v) setVariableLabel(writableVariables(collection).vars[v], labels[v - 1], 8, 2);
    writableVariables(collection).isoVarCount = 3;
    const char* iso[] = {"Longitude", "Temperature at Sigma-0 = 27", "Salinity at bottom"};
    for (int i = 0; i < 3; ++i) std::strcpy(writableVariables(collection).isoVars[i].label, iso[i]);
    // The variable choice finds its collection through ptr1. The conversion test puts its record
    // buffer there instead.
    DlgParamBlock.ptr1 = &collection;
  }

  TempDir dir;
  HeadlessCollectionHost host;
  RCollection collection;
};

// Runs the dialog twice on the same block: Cancel must leave both text and result as they were, OK
// must write the new text and set the result to 1.
TEST_F(SmallDialogs, TextEntryReturnsTheTextOnlyAfterOk) {
  DlgParamBlock.setCaption("Enter Patch Name");
  DlgParamBlock.setText("first");
  {
    smpleditDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Enter Patch Name");
    EXPECT_EQ(dialog.LineEdit1->text().toStdString(), "first");
    EXPECT_EQ(dialog.size(), QSize(419, 113));
    dialog.LineEdit1->setText("changed");
    dialog.PushButton2->click();  // Cancel
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_STREQ(DlgParamBlock.text, "first");
  EXPECT_EQ(DlgParamBlock.result, 0);
  {
    smpleditDlg dialog;
    // The degree sign must come back as the single Latin-1 byte B0. A UTF-8 conversion would give
    // two bytes and fail the comparison below.
    dialog.LineEdit1->setText(QString::fromLatin1("Pot. Temp \xB0" "C"));
    dialog.PushButton1->click();  // OK
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_STREQ(DlgParamBlock.text, "Pot. Temp \xB0" "C");
  EXPECT_EQ(DlgParamBlock.result, 1);
}

// Calls the OK slot directly with 400 characters; 255 of them and the terminating zero fill the
// 256-byte field.
TEST_F(SmallDialogs, TextEntryKeepsLongTextsInsideTheBlock) {
  smpleditDlg dialog;
  dialog.LineEdit1->setText(QString(400, 'x'));
  dialog.processOK();
  EXPECT_EQ(std::strlen(DlgParamBlock.text), 255u);
}

TEST_F(SmallDialogs, ConversionChoiceListsTheRecordNames) {
  // The dialog reads a plain buffer of fixed-size records, each with its name 4 bytes from its
  // start. Filling the buffer with zeros also ends each copied name.
  std::vector<unsigned char> records(3 * kConversionRecordSize, 0);
  const char* names[] = {"day as %m%d", "hours since yyyy-mm-dd hh:mm:ss -> Time [yr]", "year as %Y"};
  for (int i = 0; i < 3; ++i) {
    records[static_cast<size_t>(i * kConversionRecordSize)] = 0x7F;  // the code field is not a name
    std::strcpy(reinterpret_cast<char*>(&records[static_cast<size_t>(i * kConversionRecordSize + 4)]), names[i]);
  }
  DlgParamBlock.setCaption("Conversion time -> Time(time variable)");
  DlgParamBlock.ptr1 = records.data();
  // Here mode carries the number of records and index the 0-based entry to preselect, so entry 1
  // is current when the dialog opens.
  DlgParamBlock.mode = 3;
  DlgParamBlock.index = 1;
  selconversionDlg dialog;
  ASSERT_EQ(dialog.ComboBox1->count(), 3);
  EXPECT_EQ(dialog.ComboBox1->itemText(1).toStdString(), names[1]);
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), 1);
  EXPECT_EQ(DlgParamBlock.result, 0);
  dialog.ComboBox1->setCurrentIndex(2);
  dialog.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.index, 2);
  EXPECT_EQ(DlgParamBlock.result, 1);
}

TEST_F(SmallDialogs, VariableChoicePreselectsByIndexOrText) {
  struct Case {
    int mode;
    int index;
    const char* text;
    int preselected;
  } cases[] = {
      {0, 3, "oxygen", 2},     // a valid index wins over the text
      {0, 0, "SALINITY", 2},   // first label containing the text, any case
      {0, 9, "Oxygen", 3},     // an index beyond the variables is ignored
      {0, -1, "", 0},          // the empty text is in every label
      {0, 0, "nitrate", -1},   // nothing matches
      {1, 2, "salinity", 2},   // iso-surface variables: the index is not used
      {1, -1, "TEMP", 1},
      {2, 1, "", -1},          // other modes list nothing
  };
  // A new dialog is built for each case because the preselection is made from the block during
  // construction. Rows count from 0 and variables from 1, so index 3 selects row 2.
  for (const Case& c : cases) {
    DlgParamBlock.mode = c.mode;
    DlgParamBlock.index = c.index;
    DlgParamBlock.setText(c.text);
    selectavarDlg dialog;
    EXPECT_EQ(dialog.ListBox1->currentRow(), c.preselected) << c.mode << " " << c.index << " " << c.text;
    EXPECT_EQ(dialog.ListBox1->count(), c.mode == 0 ? 5 : c.mode == 1 ? 3 : 0);
  }
  EXPECT_STREQ(DlgParamBlock.text, "");
  DlgParamBlock.mode = 0;
  DlgParamBlock.index = 0;
  // Index 0 names no variable, so the text decides. The dialog lower-cases it in the block itself,
  // but the labels in the list must keep their capitals.
  DlgParamBlock.setText("SALINITY");
  selectavarDlg dialog;
  EXPECT_STREQ(DlgParamBlock.text, "salinity") << "the search text is lower-cased in place";
  EXPECT_EQ(dialog.ListBox1->item(1)->text().toStdString(), "Temperature [~^oC]") << "labels as stored";
}

// OK sets the result to 1 only when the chosen entry differs from the index the block came in
// with.
TEST_F(SmallDialogs, VariableChoiceReportsOnlyAChange) {
  DlgParamBlock.mode = 0;
  // Index 3 preselects row 2, and OK turns that back into 2 + 1 = 3. Nothing has changed, so the
  // result stays 0.
  DlgParamBlock.index = 3;
  {
    selectavarDlg dialog;
    dialog.processOK();  // the entry index already named
  }
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(DlgParamBlock.index, 3);
  {
    selectavarDlg dialog;
    dialog.ListBox1->setCurrentRow(4);
    dialog.processOK();
  }
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(DlgParamBlock.index, 5) << "mode 0 returns the 1-based variable number";

  // No index is given, so the text finds the third label, row 2. Mode 1 returns that row without
  // adding 1, and going from -1 to 2 counts as a change.
  DlgParamBlock.mode = 1;
  DlgParamBlock.index = -1;
  DlgParamBlock.setText("at bottom");
  {
    selectavarDlg dialog;
    dialog.processOK();
  }
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(DlgParamBlock.index, 2) << "mode 1 returns the 0-based iso-surface variable";

  // The result is still 1 from the step before, so the 0 expected below also shows that the dialog
  // clears it.
  DlgParamBlock.mode = 0;
  DlgParamBlock.index = 2;
  DlgParamBlock.setText("nitrate");
  // With no variables the list is empty, so neither the index nor the text can select a row, and
  // OK must leave the index at 2.
  writableVariables(collection).varCount = 0;
  {
    selectavarDlg dialog;
    dialog.processOK();  // no current item
  }
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(DlgParamBlock.index, 2);
}

TEST_F(SmallDialogs, VersionBoxDrawsThePictureWithAShadow) {
  const std::string file = dir.path() + "/logo.png";
  QImage logo(200, 100, QImage::Format_RGB32);
  logo.fill(Qt::white);
  ASSERT_TRUE(logo.save(QString::fromStdString(file)));
  // The version box takes the path of its picture from text2.
  DlgParamBlock.setText2(file);
  qelversionDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "QEL Version");
  UserDrawnWidget* picture = dialog.picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size(), dialog.Frame1->size()) << "the picture covers its frame";
  const QImage shown = picture->grab().toImage();
  // 413 x 240 frame: the picture fits 409 x 236 at 409 x 204, centred.
  const int x = 0, y = (236 - 204) / 2;
  // The scale is the smaller of 409 / 200 = 2.045 and 236 / 100 = 2.36, so 100 rows become 204 and
  // y is 16. The first point, (10, 26), lies inside the white picture; the second, (411, 222),
  // lies just past its lower right corner, in the 4 pixels the frame leaves for the shadow.
  EXPECT_EQ(shown.pixelColor(x + 10, y + 10), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(x + 409 + 2, y + 204 + 2), QColor(Qt::black)) << "shadow right of and below";

  DlgParamBlock.setText2(dir.path() + "/missing.png");
  qelversionDlg empty;
  const QImage blank = empty.picture()->grab().toImage();
  EXPECT_NE(blank.pixelColor(200, 200), QColor(Qt::black)) << "no file, no shadow";
}

}  // namespace
}  // namespace qel
