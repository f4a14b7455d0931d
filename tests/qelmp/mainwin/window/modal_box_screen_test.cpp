// While a command's box is up, every window shows what it showed before
// the command: on the public P16C section in the STATION mode of the real
// main window, the screen grabbed at the moment the box is asked (or its
// dialog runs) equals the screen grabbed before the command, pixel for
// pixel. The commands read other stations on their way: the current
// station's profiles stay drawn over the windows as they were.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "qelmp/collection/dialogs/gvrefleveldlg.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/quality/dialogs/outlier.h"
#include "qelmp/views/quality/dialogs/outlierresult.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/every_variable_choice.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// The pixels in which two images of one size differ outside `left` (an
// area where the command may draw), as their count and the rectangle
// round them; the whole image for images of two sizes.
struct ImageDifference {
  int pixels = 0;
  QRect around;
};
ImageDifference differenceOf(const QImage& a, const QImage& b, const QRect& left) {
  if (a.size() != b.size()) return {a.width() * a.height(), a.rect()};
  ImageDifference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && !left.contains(x, y)) {
        ++d.pixels;
        d.around |= QRect(x, y, 1, 1);
      }
  return d;
}

class ModalBoxScreenTest : public P16CWindowTest {
 protected:
  static constexpr int kStationMode = cmd::StationMode;
  static constexpr int kFindOutliers = cmd::FindOutliers;

  void SetUp() override {
    P16CWindowTest::SetUp();
    if (IsSkipped()) return;
    openP16C("boxes");
    showWholeCanvas(*window);
    dispatch(kStationMode);
  }
  // The screen while the question whose text holds `text` is up, looked at
  // for each of the next `questions` questions.
  void lookWhenAsked(const std::string& text, int questions) {
    for (int k = 0; k < questions; ++k)
      prompter.onAsk([this, text](const RecordedPrompt& p) {
        if (p.text.find(text) != std::string::npos) *during = grabCanvas();
      });
  }
  void expectScreenAsBefore(const QImage& before, const std::string& box, const QRect& left = {}) {
    ASSERT_FALSE(during->isNull()) << "\"" << box << "\" was not asked";
    const ImageDifference d = differenceOf(before, *during, left);
    EXPECT_EQ(d.pixels, 0) << "while \"" << box << "\" is up, in the pixels " << d.around.left() << ".."
                           << d.around.right() << " x " << d.around.top() << ".." << d.around.bottom();
    *during = QImage();
  }

  std::shared_ptr<QImage> during = std::make_shared<QImage>();
};

// The scan reads every station; its result is reported before the list is
// viewed or inspected.
TEST_F(ModalBoxScreenTest, FindOutliersReportsItsCountOverTheScreenAsItWas) {
  const QImage before = grabCanvas();
  prompter.onDialog([](QDialog& d) {
    auto& range = dynamic_cast<outlierDlg&>(d);
    range.ListBox1->setCurrentRow(2);  // SALNTY
    range.LineEdit1->setText("34.6");
    range.LineEdit2->setText("40");
    range.PushButton1->click();
    return 1;
  });
  prompter.onDialog([this](QDialog& d) {
    auto& result = dynamic_cast<outlierresultDlg&>(d);
    *during = grabCanvas();
    result.CBView->setChecked(false);
    result.CBInspect->setChecked(false);
    result.PushButton1->click();
    return 1;
  });
  chooseCommand(*window, MenuKey::Util, kFindOutliers);
  expectScreenAsBefore(before, "outlier(s) found.");
}

// The exports read every station, with every value of the quality filter.
TEST_F(ModalBoxScreenTest, ExportsNoteWhatTheyWroteOverTheScreenAsItWas) {
  const struct Export {
    int id;
    const char* file;
    bool asksFirst;
    const char* notice;
  } exports[] = {
      {cmd::ExportCollection, "copy.var", false, "Stations Exported to Collection"},
      {cmd::ExportSpreadsheet, "sheet.txt", false, "Stations Exported to File"},
      {cmd::ExportQ4xListing, "list.q4x", true, "Stations Exported to .q4x File"},
  };
  for (const Export& e : exports) {
    const QImage before = grabCanvas();
    if (e.asksFirst) prompter.answer("&Yes");  // the listing's note on what it leaves out
    prompter.chooseFileResult(root.file(e.file));
    chooseEveryVariable(prompter);
    lookWhenAsked(e.notice, e.asksFirst ? 2 : 1);
    dispatch(e.id);
    EXPECT_EQ(prompter.unusedAnswers(), 0u) << e.notice;
    expectScreenAsBefore(before, e.notice);
  }
}

// An import reads the file's stations; while its summary is up, only the
// map has changed: a dot for each station stored.
TEST_F(ModalBoxScreenTest, AnImportSummaryLeavesTheDataWindowsAsTheyWere) {
  QEL_SHARED_DATA_OR_SKIP(bottles, "whp-bottle/33RR20080204_mini_hy1.csv");
  const QImage before = grabCanvas();
  prompter.chooseFileResult(bottles);
  answerVariableIdentification(prompter, 2);  // the third variable is the salinity
  answerImportOptions(prompter);
  lookWhenAsked("Stations Imported from", 2);
  dispatch(cmd::ImportWhpBottleFile);
  const int* map = viewModel().map.pixelBox;
  expectScreenAsBefore(before, "Stations Imported from", QRect(QPoint(map[0], map[1]), QPoint(map[2], map[3])));
}

// The geostrophic export takes the current station's marks and strip off
// first; then it reads the section's stations. While it asks for the
// reference level the windows show what they showed after that first step,
// the current station's profile drawn over the property windows; when it
// reports its result, the current station is marked again as before.
TEST_F(ModalBoxScreenTest, TheGeostrophicExportAsksOverTheScreenAsItWas) {
  ASSERT_NO_FATAL_FAILURE(sectionMode());
  const QImage before = grabCanvas();
  window->clearDisplay();
  const QImage cleared = grabCanvas();
  auto whileLevelAsked = std::make_shared<QImage>();
  prompter.chooseFileResult(root.file("pairs.txt"));
  for (const int row : {0, 1, 2}) answerVariableIdentification(prompter, row);  // depth, temperature, salinity
  prompter.onDialog([this, whileLevelAsked](QDialog& d) {
    auto& level = dynamic_cast<gvreflevelDlg&>(d);
    *whileLevelAsked = grabCanvas();
    level.ComboBox1->setCurrentIndex(0);
    level.LineEdit1->setText("1000");
    level.PushButton2->click();
    return 1;
  });
  lookWhenAsked("Geostrophic velocities successfully calculated.", 1);
  prompter.answer("&No");  // no look at the messages, no new session
  dispatch(cmd::GeostrophicFlows);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  expectScreenAsBefore(before, "Geostrophic velocities successfully calculated.");
  *during = *whileLevelAsked;
  expectScreenAsBefore(cleared, "the reference level");
}

}  // namespace
}  // namespace qel::test
