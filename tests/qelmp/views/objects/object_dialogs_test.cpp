// The property dialogs of the graphics objects and the PostScript settings,
// driven without exec(): what each shows of a body, and what OK stores.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <gtest/gtest.h>
#include <tuple>

#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/dialogs/gopannotationdlg.h"
#include "qelmp/views/objects/dialogs/goplegenddlg.h"
#include "qelmp/views/objects/dialogs/goppathdlg.h"
#include "qelmp/views/objects/dialogs/gopsymboldlg.h"
#include "qelmp/views/objects/dialogs/gopsymbolsetdlg.h"
#include "qelmp/views/objects/dialogs/gopuarrowdlg.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/views/objects/objects_fixture.h"

namespace qel::test {
namespace {

// Tests the property dialogs by calling their slots directly, with no event loop. hand() puts a
// pointer to the body into the global DlgParamBlock, the dialog's constructor fills its widgets
// from there, and processOK() writes the widgets back into the same body and sets result to 1. So
// hand() must come before the dialog is built, and the body must outlive the dialog.
class ObjectDialogsTest : public ObjectsTest {
 protected:
  // The parameter block of a dialog on body.
  template <typename Body>
  void hand(Body& body, int index = 0) {
    // Reset first, so that nothing a previous dialog left in the shared block reaches the next
    // one.
    resetDlgParamBlock();
    DlgParamBlock.ptr1 = &body;
    DlgParamBlock.index = index;
    // The same name the base fixture loads, which leaves the built-in palette in place.
    DlgParamBlock.setText2("no palette here");
  }
};

TEST_F(ObjectDialogsTest, AnnotationAlignmentReadsAsTwoChoices) {
  GOAnnotation a;
  a.textAlign = 7;
  a.x = 1.5f;
  std::strcpy(a.Text, "old");
  hand(a);
  gopannotationDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Annotation - Properties");
  EXPECT_EQ(dialog.CBXAlign->currentText().toStdString(), "right");
  EXPECT_EQ(dialog.CBYAlign->currentText().toStdString(), "center");
  EXPECT_EQ(dialog.LineEdit1->text().toStdString(), "old");
  dialog.CBXAlign->setCurrentIndex(0);
  dialog.CBYAlign->setCurrentIndex(2);
  // Text that is no number does not stop OK: the position is skipped, the other fields are stored
  // and result is still 1.
  dialog.LEXPos->setText("east");
  dialog.LineEdit1->setText("new");
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(a.textAlign, 6);
  EXPECT_FLOAT_EQ(a.x, 1.5f) << "a position that does not read stays";
  EXPECT_STREQ(a.Text, "new");
  // Every code maps back to the choices it came from; others to left, top.
  for (int code = 0; code <= 8; ++code) {
    int h = -1, v = -1;
    annotationAlignmentItems(code, h, v);
    EXPECT_EQ(annotationAlignment(h, v), code);
  }
  // Starting from -1 shows that the function sets both values: untouched they would add up to -2,
  // and as item indices are not negative, a sum of 0 means both are 0.
  int h = -1, v = -1;
  annotationAlignmentItems(9, h, v);
  EXPECT_EQ(h + v, 0);
}

TEST_F(ObjectDialogsTest, ColourChoosersOfferNoneWhereTheFieldAllowsIt) {
  GOSymbol s;
  s.FillColor = -1;
  s.BorderColor = 3;
  s.isFixed = 1;
  s.iOrder = 0;
  s.x = 2.0f;
  hand(s);
  gopsymbolDlg dialog;
  EXPECT_EQ(dialog.BackgroundColor->currentText().toStdString(), "none");
  // The 32 colours plus "none" as item 0, so here an item index is the colour plus one: -1 shows
  // as item 0, and item 1 chosen below is stored as colour 0. The frame list has no such entry,
  // and its index is the colour itself.
  EXPECT_EQ(dialog.BackgroundColor->count(), 33);
  EXPECT_EQ(dialog.FrameColor->count(), 32) << "a border has a colour";
  EXPECT_EQ(dialog.FrameColor->currentIndex(), 3);
  EXPECT_FALSE(dialog.CheckBox3->isChecked()) << "a fixed symbol cannot be dragged";
  EXPECT_TRUE(dialog.CheckBox1->isChecked()) << "drawn before the data";
  dialog.BackgroundColor->setCurrentIndex(1);
  // The box is the inverse of isFixed: checked means it can be dragged, stored as 0. CheckBox1 is
  // inverse to iOrder in the same way.
  dialog.CheckBox3->setChecked(true);
  dialog.CheckBox1->setChecked(false);
  dialog.LEXPos->setText("x2");
  dialog.processOK();
  EXPECT_EQ(s.FillColor, 0);
  EXPECT_EQ(s.isFixed, 0);
  EXPECT_EQ(s.iOrder, 1);
  EXPECT_FLOAT_EQ(s.x, 2.0f);
  EXPECT_EQ(DlgParamBlock.result, 1);
}

TEST_F(ObjectDialogsTest, UnitArrowsAndLegendsShareTheirBoxAndTextFields) {
  GOUnitArrow u;
  u.BorderWidth = 0;
  u.TextSize = 10;
  hand(u);
  {
    // The inner scope ends this dialog before hand() resets the block for the legend.
    gopuarrowDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Unit Arrow - Properties");
    EXPECT_EQ(dialog.BorderWidth->currentText().toStdString(), "none");
    dialog.TextSize->setText("14");
    dialog.BackgroundColor->setCurrentIndex(0);
    dialog.processOK();
  }
  EXPECT_EQ(u.TextSize, 14);
  EXPECT_EQ(u.BackgroundColor, -1);
  GOLegendSet l;
  l.TextSize = 10;
  hand(l);
  goplegendDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Legends - Properties");
  EXPECT_EQ(dialog.TextSize->text().toStdString(), "10");
  // A number with text after it does not count as a number, so the size is not set to 12.
  dialog.TextSize->setText("12pt");
  dialog.processOK();
  EXPECT_EQ(l.TextSize, 10) << "a size that does not read stays";
}

TEST_F(ObjectDialogsTest, PathPointsChangeOnlyAfterAnUpdate) {
  GOPath p;
  // One third has no exact decimal text, so this value tells whether the points went through the
  // text of the list.
  p.x = {1.0f / 3.0f, 2.0f, 3.0f};
  p.y = {4.0f, 5.0f, 6.0f};
  p.nPts = 3;
  p.FillColor = -1;
  hand(p);
  {
    goppathDlg dialog;
    ASSERT_EQ(dialog.XYCoords->count(), 3);
    EXPECT_EQ(dialog.XYCoords->item(1)->text().toStdString(), "2  5");
    EXPECT_EQ(dialog.FillColor->currentText().toStdString(), "none");
    EXPECT_FALSE(dialog.PBUpdate->isEnabled());
    // Item 0 is "none", so item 4 stands for colour 3.
    dialog.FillColor->setCurrentIndex(4);
    dialog.processOK();
  }
  EXPECT_EQ(p.FillColor, 3);
  EXPECT_FLOAT_EQ(p.x[0], 1.0f / 3.0f) << "no update: the points as they were";
  hand(p);
  goppathDlg dialog;
  dialog.XYCoords->setCurrentRow(1);
  // Called by hand in place of the click; the selection is what enables the update button.
  dialog.processSelXY();
  EXPECT_TRUE(dialog.PBUpdate->isEnabled());
  dialog.LineEdit->setText("10.5  20.25");
  dialog.processUpdate();
  EXPECT_FALSE(dialog.PBUpdate->isEnabled());
  dialog.processOK();
  EXPECT_FLOAT_EQ(p.x[1], 10.5f);
  EXPECT_FLOAT_EQ(p.y[1], 20.25f);
  // After an update OK reads all points from the list, where one third stands with six digits. The
  // two values differ by about 11 float steps, more than the 4 that EXPECT_FLOAT_EQ lets pass, so
  // this check and the one before the update cannot both hold by rounding.
  EXPECT_FLOAT_EQ(p.x[0], 0.333333f) << "the other points as the list shows them";
}

TEST_F(ObjectDialogsTest, LeavingTheLegendsRebuildsThem) {
  GObject& o = create(GO_SYMBOLSET, 1, 1, 1);
  gobjectTable().rebuildLegendSets();
  auto& s = std::get<GOSymbolSet>(o.body);
  // A reference into the table, so the count read after OK is that of the same legend set, rebuilt
  // in place.
  const auto& legend = std::get<GOLegendSet>(gobjectTable().at(1).body);
  ASSERT_EQ(legend.entryCount, 1);
  hand(s);
  gopsymbolsetDlg dialog;
  EXPECT_TRUE(dialog.CheckBox4->isChecked());
  dialog.LegendText->setText("stations");
  dialog.CheckBox4->setChecked(false);
  // OK runs the rebuild itself: the test does not call rebuildLegendSets() again, yet the entry is
  // gone.
  dialog.processOK();
  EXPECT_STREQ(s.Text, "stations");
  EXPECT_EQ(s.addToLegends, 0);
  EXPECT_EQ(legend.entryCount, 0);
}

// The orientation follows the buttons at once; the other options only OK.
TEST_F(ObjectDialogsTest, PostScriptSettingsChangeTheOrientationAtOnce) {
  // The settings are shared by the whole program, so the test resets them before and after.
  resetPostScriptSettings();
  postScriptSettings().showMap = 0;
  {
    pssettingsDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "PostScript Settings");
    EXPECT_TRUE(dialog.RadioButton2->isChecked());
    EXPECT_FALSE(dialog.CheckBox2->isChecked());
    // click() acts like the user and emits clicked(), which setChecked() would not.
    dialog.RadioButton1->click();
    dialog.CheckBox2->setChecked(true);
    dialog.reject();
  }
  EXPECT_EQ(postScriptSettings().landscape, 1);
  EXPECT_EQ(postScriptSettings().showMap, 0) << "Cancel keeps the options";
  EXPECT_EQ(DlgParamBlock.result, 0);
  // A new dialog takes its buttons from the stored settings, so the orientation outlived the
  // Cancel.
  pssettingsDlg dialog;
  EXPECT_TRUE(dialog.RadioButton1->isChecked());
  dialog.CheckBox1->setChecked(false);
  dialog.processOK();
  EXPECT_EQ(postScriptSettings().fitToPage, 0);
  EXPECT_EQ(DlgParamBlock.result, 1);
  resetPostScriptSettings();
}

}  // namespace
}  // namespace qel::test
