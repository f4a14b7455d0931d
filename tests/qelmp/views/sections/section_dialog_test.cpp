// The section characteristics dialog on the section of the view model: the
// bathymetry choices the installation allows, the width shown and previewed,
// the coordinate change that frees the section windows' ranges, and what OK
// stores.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/dialogs/setseccharDlg.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// The tests work on the shared view model and the dialog's parameter block, so the constructor
// puts both into a known state and the destructor clears the model for the next test. A dialog
// from open() takes its entries and texts from the section, reports previews through the callback
// and writes back in processOK(); the tests compare the model around that call.
class SectionDialogTest : public ::testing::Test {
 protected:
  SectionDialogTest() {
    resetViewModel();
    resetDlgParamBlock();
    SectionDefinition& s = viewModel().section;
    std::strcpy(s.name, "P16C");
    s.pointCount = 2;
    s.width = 0.12f;
    s.colour = 8;
    DlgParamBlock.setText("no palette here.pal");
    useGrid(false);
  }
  ~SectionDialogTest() override { resetViewModel(); }
  void useGrid(bool present) {
    // The grid's path reaches the dialog through the second text of the block. The absent case
    // names a file in the temporary directory, where these tests put none.
    DlgParamBlock.setText2(present ? sourceDir() + "/data/include/Etopo.cdt" : dir.file("Etopo.cdt"));
  }
  // A dialog whose previews record the width they were shown with.
  std::unique_ptr<setseccharDlg> open() {
    previews.clear();
    // The callback reads the width from the model while the preview runs, so it records the value
    // the dialog puts there for the moment, not the one that stays stored.
    return std::make_unique<setseccharDlg>(viewModel(), nullptr,
                                           [this] { previews.push_back(viewModel().section.width); });
  }
  static std::vector<std::string> entries(const QComboBox* combo) {
    std::vector<std::string> texts;
    for (int k = 0; k < combo->count(); ++k) texts.push_back(combo->itemText(k).toStdString());
    return texts;
  }

  TempDir dir;
  std::vector<float> previews;
};

TEST_F(SectionDialogTest, BathymetryOffersTheGridOnlyWhenItIsInstalled) {
  SectionDefinition& s = viewModel().section;
  // Sources -1, 0 and 1 stand at the combo entries 0, 1 and 2. Source 1 would be entry 2, which a
  // list of two entries does not have.
  s.bathymetrySource = 1;
  auto dialog = open();
  EXPECT_EQ(entries(dialog->ComboBox1), (std::vector<std::string>{"none", "Station Depths"}));
  EXPECT_EQ(dialog->ComboBox1->currentIndex(), 1) << "a grid source without the grid shows station depths";
  dialog->processOK();
  EXPECT_EQ(s.bathymetrySource, 0);

  useGrid(true);
  dialog = open();
  EXPECT_EQ(entries(dialog->ComboBox1), (std::vector<std::string>{"none", "Station Depths", "ETOPO"}));
  EXPECT_EQ(dialog->ComboBox1->currentIndex(), 1);
  dialog->ComboBox1->setCurrentIndex(2);
  dialog->processOK();
  EXPECT_EQ(s.bathymetrySource, 1);
  s.bathymetrySource = -1;
  EXPECT_EQ(open()->ComboBox1->currentIndex(), 0);
}

TEST_F(SectionDialogTest, WidthIsShownInKilometresAndPreviewedWhileTyped) {
  SectionDefinition& s = viewModel().section;
  auto dialog = open();
  // One unit of width is 1250 km: 0.12 * 1250 = 150, printed with three decimals in twelve
  // columns.
  EXPECT_EQ(dialog->LineEdit2->text().toStdString(), "     150.000");
  ASSERT_EQ(previews.size(), 1u) << "the band is previewed at opening";
  EXPECT_FLOAT_EQ(previews[0], 0.12f);
  // setText() emits textChanged at once, so the preview has run when the next line counts.
  dialog->LineEdit2->setText("0");
  ASSERT_EQ(previews.size(), 2u);
  EXPECT_FLOAT_EQ(previews[1], 0.001f / sectionWidthUnit) << "a zero width previews a band of 1 m";
  EXPECT_FLOAT_EQ(s.width, 0.12f) << "the preview keeps the stored width";
  dialog->LineEdit2->setText("wide");
  EXPECT_EQ(previews.size(), 2u) << "no preview of a text that is no number";
  dialog->processOK();
  EXPECT_FLOAT_EQ(s.width, 0.12f);
  dialog = open();
  // The 1 m band is for the preview; OK stores the typed zero itself.
  dialog->LineEdit2->setText("0");
  dialog->processOK();
  EXPECT_EQ(s.width, 0.0f);
  EXPECT_EQ(DlgParamBlock.result, 1);
}

// The width shown is rounded to metres: OK stores it as read back unless
// that equals the stored width exactly.
TEST_F(SectionDialogTest, OkWithoutEditsKeepsAllButTheRoundedWidth) {
  SectionDefinition& s = viewModel().section;
  // 0.1234567 * 1250 = 154.320875 km, shown as 154.321, which reads back as 0.1234568.
  s.width = 0.1234567f;
  s.coordinateKind = 2;
  s.bathymetrySource = 0;
  auto dialog = open();
  EXPECT_TRUE(dialog->RadioButton3->isChecked());
  EXPECT_FALSE(dialog->RadioButton1->isChecked());
  EXPECT_EQ(dialog->ComboBox2->count(), 32);
  EXPECT_EQ(dialog->ComboBox2->currentIndex(), 8);
  dialog->processOK();
  EXPECT_STREQ(s.name, "P16C");
  EXPECT_EQ(s.coordinateKind, 2);
  EXPECT_EQ(s.bathymetrySource, 0);
  EXPECT_EQ(s.colour, 8);
  EXPECT_FLOAT_EQ(s.width, 154.321f / sectionWidthUnit);
}

TEST_F(SectionDialogTest, AnotherCoordinateFreesTheRangesAlongTheSection) {
  ViewModel& model = viewModel();
  // Variable 0 is the coordinate along the section. One window has it on x and the other on y, so
  // both axes are covered; the references show what OK writes into the model.
  WindowSettings& along = model.window(kViewSection, 1);
  along.xVar = 0;
  along.xMin = 0.0f;
  along.xMax = 4000.0f;
  WindowSettings& property = model.window(kViewSection, 5);
  property.xVar = 2;
  property.yVar = 0;
  property.xMin = 1.0f;
  property.yMin = 0.0f;
  auto dialog = open();
  // click() also emits clicked(), as a user's press does; setChecked() would not.
  dialog->RadioButton2->click();
  EXPECT_TRUE(dialog->RadioButton2->isChecked());
  EXPECT_FALSE(dialog->RadioButton1->isChecked());
  dialog->LineEdit1->setText("P16C by longitude");
  dialog->ComboBox2->setCurrentIndex(3);
  dialog->processOK();
  const SectionDefinition& s = model.section;
  EXPECT_EQ(s.coordinateKind, 1);
  EXPECT_STREQ(s.name, "P16C by longitude");
  EXPECT_EQ(s.colour, 3);
  EXPECT_EQ(along.xMin, kUnsetRange);
  EXPECT_EQ(property.yMin, kUnsetRange);
  EXPECT_EQ(property.xMin, 1.0f) << "an axis of a property keeps its range";
}

}  // namespace
}  // namespace qel::test
