// Contour labels of a gridded SECTION window of the public P16C section as a
// user makes the figure, through the real menus of the started main window:
// in pictures of 75, 150 and 300 dots per inch and in Encapsulated
// PostScript, no two labels overlap, none touches the frame or the colour
// bar, and no contour line runs through one.
//
// The labels are found in the outputs themselves. A label's ink is what a
// picture with labels has darker than the same picture with "No Labels"; a
// line through a label shows as ink right round the label's text where the
// picture without contour lines has none. The document is judged by
// Ghostscript's renders of it, as written and with its contour labels and
// lines left out, its labels' size by the text Ghostscript finds in the
// window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointF>
#include <QPushButton>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QSpinBox>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/bmresolution.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/dialogs/doptproperties.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "qelmp/views/sections/section_controller.h"
#include "tests/qelmp/mainwin/window/gridding_dialogs.h"
#include "tests/qelmp/mainwin/window/label_ink.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// What one output shows of the window's labels.
struct LabelCounts {
  int labels = 0;
  int overlapping = 0;  // labels drawn on or touching other labels
  int onFrame = 0;      // labels on the frame or the colour bar
  int crossed = 0;      // labels a line runs through
};

void report(const std::string& output, const LabelCounts& c) {
  std::printf("contour labels, %s: %d labels, %d overlapping, %d on the frame or colour bar, %d crossed by lines\n",
              output.c_str(), c.labels, c.overlapping, c.onFrame, c.crossed);
}

// Helvetica and its metric twins: digits 0.556 em wide, the point 0.278 em.
constexpr double kDigitWidth = 0.556, kPointWidth = 0.278;

bool saturated(QRgb c) {
  return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 80;
}

// The frame of a window in a picture without contours: the dark lines round
// the viewport near `guess`, as the rectangle inside them.
QRect insideFrame(const QImage& picture, QRect guess) {
  const auto darkColumn = [&](int x) {
    int dark = 0, rows = 0;
    for (int y = guess.top() + guess.height() / 10; y < guess.bottom() - guess.height() / 10; ++y, ++rows)
      dark += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
    return dark * 10 >= rows * 9;
  };
  const auto darkRow = [&](int y) {
    int dark = 0, columns = 0;
    for (int x = guess.left() + guess.width() / 10; x < guess.right() - guess.width() / 10; ++x, ++columns)
      dark += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
    return dark * 10 >= columns * 9;
  };
  QRect r = guess;
  constexpr int kReach = 8;
  for (int x = guess.left() - kReach; x <= guess.left() + kReach; ++x)
    if (darkColumn(x)) r.setLeft(x + 1);
  for (int x = guess.right() + kReach; x >= guess.right() - kReach; --x)
    if (darkColumn(x)) r.setRight(x - 1);
  for (int y = guess.top() - kReach; y <= guess.top() + kReach; ++y)
    if (darkRow(y)) r.setTop(y + 1);
  for (int y = guess.bottom() + kReach; y >= guess.bottom() - kReach; --y)
    if (darkRow(y)) r.setBottom(y - 1);
  return r;
}

// The colour bar right of the frame: its coloured pixels' box.
QRect colourBar(const QImage& picture, const QRect& inside) {
  QRect bar;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = inside.right() + 4; x < picture.width(); ++x)
      if (saturated(picture.pixel(x, y))) bar |= QRect(x, y, 1, 1);
  return bar;
}

// Replaces `from` by `to` within every object of the document named `object`.
void replaceWithin(std::string& document, const std::string& object, const std::string& from, const std::string& to) {
  const std::string begin = "%%PS-OBJECT: " + object + " begin", end = "%%PS-OBJECT: " + object + " end";
  for (size_t at = document.find(begin); at != std::string::npos; at = document.find(begin, at + 1)) {
    size_t stop = document.find(end, at);
    for (size_t s = document.find(from, at); s < stop; s = document.find(from, s + to.size())) {
      document.replace(s, from.size(), to);
      stop = stop - from.size() + to.size();
    }
  }
}

// Ghostscript's renders of a document: as written, without its contour
// labels (drawn nowhere) and without its contour lines too; where window 1's
// viewport lies on them, and the size of the labels' text as Ghostscript
// finds it in the window, in pixels.
struct DocumentRenders {
  double em = 0;
  QRect viewport;
  QImage labelled, unlabelled, bare;
};
DocumentRenders renderDocument(const std::string& eps, int dpi) {
  DocumentRenders r;
  const std::string document = readFile(eps);
  const std::vector<float> u = userSystemOfWindow(document, 1);
  EXPECT_EQ(u.size(), 8u);
  if (u.size() != 8) return r;
  std::string unlabelled = document;
  const size_t prolog = unlabelled.find("%%EndProlog\n");
  EXPECT_NE(prolog, std::string::npos);
  if (prolog == std::string::npos) return r;
  unlabelled.insert(prolog + 12, "/hiddenText { gsave nulldevice rotatedText grestore } bind def\n");
  replaceWithin(unlabelled, "ContourLabels", " rotatedText\n", " hiddenText\n");
  std::string bare = unlabelled;
  replaceWithin(bare, "ContourLines", "\nstroke\n", "\nnewpath\n");
  writeFile(eps + ".unlabelled.ps", unlabelled);
  writeFile(eps + ".bare.ps", bare);
  const auto render = [dpi](const std::string& path) {
    return renderPostScript(path, dpi).convertToFormat(QImage::Format_RGB32);
  };
  r.labelled = render(eps);
  r.unlabelled = render(eps + ".unlabelled.ps");
  r.bare = render(eps + ".bare.ps");
  if (r.labelled.isNull()) return r;
  // The viewport of the window's user system on the page.
  const double k = 28.3464567 * documentNumber(document, "/scalefak ") * dpi / 72.0;
  const int h = r.labelled.height();
  r.viewport = QRect(QPoint(static_cast<int>(u[3] * k), h - static_cast<int>((u[7] + u[6]) * k)),
                     QPoint(static_cast<int>((u[3] + u[2]) * k), h - static_cast<int>(u[7] * k)));
  const QRectF inPoints(QPointF(r.viewport.left(), r.viewport.top()) * 72.0 / dpi,
                        QPointF(r.viewport.right(), r.viewport.bottom()) * 72.0 / dpi);
  for (const TextRun& run : documentText(eps))
    if (inPoints.contains(run.start)) r.em = std::max(r.em, run.size * dpi / 72.0);
  return r;
}

class ContourLabelTest : public P16CWindowTest {
 protected:
  // Chooses the item with the mouse from the menu, opened as a popup.
  void choose(MenuKey key, int id) {
    QMenu* menu = window->menu(key);
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* action = findAction(menu, id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    QCoreApplication::processEvents();
  }
  // The pointer moved over the middle of data window 1.
  void pointAtWindow1() {
    const int* box = viewModel().window(window->session().runStatus.viewMode(), 1).pixelBox;
    QTest::mouseMove(window->canvas(), QPoint((box[0] + box[2]) / 2, (box[1] + box[3]) / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->pointer().hitWindow, 1);
  }

  // The temperature section of P16C in SECTION 2 Win, window 1 gridded and
  // contoured at the levels its properties offer.
  void showContouredSection() {
    prompter.chooseFileResult(copyP16C("labels"));
    choose(MenuKey::File, cmd::OpenCollection);  // Open Collection
    ASSERT_GT(window->session().collection.selection.validCount, 30);
    choose(MenuKey::Template, cmd::TemplateSection2);  // SECTION 2 Win
    ASSERT_EQ(window->session().runStatus.viewMode(), kViewSection);
    const std::string section = root.file("p16c.sec");
    writeFile(section, ">P16C\n0 0.32 2 0 8\n-152 -20 \n-152 20 \n");
    prompter.chooseFileResult(section);
    choose(MenuKey::Sect, cmd::LoadSection);  // Load Section
    ASSERT_TRUE(window->views().sections().ready());
    editLevels([this](doptpropertiesDlg& properties) {
      labelSize = properties.SpinBox1->value();
      properties.PushButton4->click();  // "<<": the levels offered
    });
    const GriddingProperties& g = viewModel().griddingOf(kViewSection, 1);
    ASSERT_EQ(g.contourLines, 1);
    ASSERT_EQ(g.colorShading, 1) << "shaded, with its colour bar";
    ASSERT_GT(g.levelCount, 8);
    ASSERT_GT(labelSize, 0);
  }
  // Window Properties of window 1, VG gridded, its contour properties edited.
  void editLevels(const std::function<void(doptpropertiesDlg&)>& edit) {
    answerGriddedWindowProperties(prompter);
    prompter.onDialog([edit](QDialog& d) {
      auto& properties = dynamic_cast<doptpropertiesDlg&>(d);
      edit(properties);
      properties.PushButton1->click();
      return 1;
    });
    choose(MenuKey::WinPr, cmd::WindowProperties + 1);
    ASSERT_EQ(prompter.unusedAnswers(), 0u);
  }
  // The levels offered again, without labels.
  void removeLabels() {
    editLevels([](doptpropertiesDlg& properties) {
      properties.ComboBox3->setCurrentIndex(0);  // "No Labels"
      properties.PushButton4->click();
    });
  }
  void removeContours() {
    editLevels([](doptpropertiesDlg& properties) { properties.CheckBox2->setChecked(false); });
  }

  // Extras > Save Single As of window 1: a picture at dpi, or a document.
  QImage savePicture(const std::string& name, int dpi) {
    pointAtWindow1();
    prompter.chooseFileResult(root.file(name), 0);
    prompter.onDialog([dpi](QDialog& d) {
      auto& dialog = dynamic_cast<bmresolutionDlg&>(d);
      dialog.CheckBox1->setChecked(false);
      dialog.SpinBox1->setValue(dpi);
      dialog.processOK();
      return 1;
    });
    choose(MenuKey::DatWinExtras, cmd::SaveAs);
    return QImage(QString::fromStdString(root.file(name))).convertToFormat(QImage::Format_RGB32);
  }
  std::string saveDocument(const std::string& name) {
    pointAtWindow1();
    prompter.chooseFileResult(root.file(name), 2);
    prompter.onDialog([](QDialog& d) {
      dynamic_cast<pssettingsDlg&>(d).processOK();
      return 1;
    });
    choose(MenuKey::DatWinExtras, cmd::SaveAs);
    return root.file(name);
  }

  // Where window 1's viewport lies in its picture at dpi: the canvas's
  // rectangle scaled to the dpi, less the picture's margin.
  QRect viewportInPicture(int dpi) const {
    const float scale = static_cast<float>(dpi) / (VX.pixPerPage * 2.54f);
    const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
    const QRect area = window->views().layoutGeometry().windowRect(1).adjusted(-margin, -margin, margin, margin) &
                       QRect(0, 0, VX.pixExtent, VY.pixExtent);
    const int* box = viewModel().window(kViewSection, 1).pixelBox;
    const auto at = [&](int x, int y) {
      return QPoint(static_cast<int>(static_cast<float>(x) * scale) - static_cast<int>(area.left() * scale),
                    static_cast<int>(static_cast<float>(y) * scale) - static_cast<int>(area.top() * scale));
    };
    return {at(box[0], box[1]), at(box[2], box[3])};
  }

  int labelSize = 0;
};

// The labels of a picture drawn with labels, without labels and without
// contours, whose window's viewport lies about at `viewport` and whose label
// text is em pixels high.
LabelCounts measureLabels(const QImage& labelled, const QImage& unlabelled, const QImage& bare, QRect viewport,
                          double em) {
  EXPECT_GT(em, 3);
  const QRect inside = insideFrame(bare, viewport);
  const QRect bar = colourBar(bare, inside);
  EXPECT_FALSE(bar.isEmpty()) << "no colour bar";
  const int w = labelled.width();
  const std::vector<char> labelInk = labelMask(labelled, unlabelled);
  const std::vector<char> otherInk = differences(labelled, bare, labelInk);
  LabelCounts c;
  std::vector<TurnedRect> rects;
  for (const std::vector<QPoint>& ink : groups(labelInk, w, std::max(1, static_cast<int>(0.4 * em)))) {
    const TurnedRect r = smallestTurnedRect(ink);
    if (r.length() < 0.3 * em) continue;  // a speck, not text
    ++c.labels;
    rects.push_back(r);
    // One label is one line of at most "12.5".
    if (r.height() > 1.0 * em || r.length() > (3 * kDigitWidth + kPointWidth + 0.3) * em) ++c.overlapping;
    bool touches = false;
    for (const QPoint& p : ink)
      touches = touches || !inside.adjusted(1, 1, -1, -1).contains(p) || bar.adjusted(-1, -1, 1, 1).contains(p);
    c.onFrame += touches ? 1 : 0;
    // Line ink right round the text.
    c.crossed += pixelsAround(otherInk, w, r, std::max(2.0, 0.15 * em), 1.0) > 0 ? 1 : 0;
  }
  for (size_t a = 0; a < rects.size(); ++a)
    for (size_t b = a + 1; b < rects.size(); ++b) c.overlapping += overlap(rects[a], rects[b]) ? 1 : 0;
  return c;
}

void expectClear(const std::string& output, const LabelCounts& c) {
  report(output, c);
  EXPECT_GE(c.labels, 5) << output << ": labels on the lines with room for them";
  EXPECT_EQ(c.overlapping, 0) << output;
  EXPECT_EQ(c.onFrame, 0) << output;
  EXPECT_EQ(c.crossed, 0) << output;
}

TEST_F(ContourLabelTest, TheTemperatureSectionsLabelsStandClearInPicturesAndTheDocument) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  window->display().canvasScrollable = 0;
  showContouredSection();
  constexpr int kDpis[3] = {75, 150, 300};
  QImage labelled[3], unlabelled[3], bare[3];
  for (int k = 0; k < 3; ++k) labelled[k] = savePicture("labelled" + std::to_string(kDpis[k]) + ".png", kDpis[k]);
  const std::string eps = saveDocument("labelled.eps");
  removeLabels();
  for (int k = 0; k < 3; ++k) unlabelled[k] = savePicture("unlabelled" + std::to_string(kDpis[k]) + ".png", kDpis[k]);
  removeContours();
  for (int k = 0; k < 3; ++k) bare[k] = savePicture("bare" + std::to_string(kDpis[k]) + ".png", kDpis[k]);

  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kDpis[k]);
    ASSERT_FALSE(labelled[k].isNull());
    ASSERT_EQ(unlabelled[k].size(), labelled[k].size());
    ASSERT_EQ(bare[k].size(), labelled[k].size());
    expectClear(
        std::to_string(kDpis[k]) + " dpi",
        measureLabels(labelled[k], unlabelled[k], bare[k], viewportInPicture(kDpis[k]), labelSize * kDpis[k] / 72.0));
  }
  const DocumentRenders page = renderDocument(eps, 150);
  ASSERT_FALSE(page.labelled.isNull()) << "Ghostscript refused the document";
  expectClear("EPS", measureLabels(page.labelled, page.unlabelled, page.bare, page.viewport, page.em));
}

}  // namespace
}  // namespace qel::test
