// Figures for a paper from the public P16C section, made through the real
// main window as a user makes them: the SECTION layout and one window of it
// written as Encapsulated PostScript from the File menu, the window's
// context menu and a command file, in portrait and landscape, and rendered
// by Ghostscript both cut to the bounding box (as LaTeX and epstopdf take a
// figure) and on an A4 page; frames and grid lines on the screen, in
// pictures and on the page; the Temporal Distribution on the screen and in
// its EPS file; the label of the zero meridian.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/views/temporal/dialogs/tempdistr.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/screen_on_page.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Whole pixels per point, so that the sheet's pixels and the cut-out's
// fall on the same grid.
constexpr int kFigureDpi = 144;
constexpr double kA4Height = 842.0;  // points; Ghostscript's A4 page is 595 x 842

QRect viewportRect(const int pixelBox[4]) { return {QPoint(pixelBox[0], pixelBox[1]), QPoint(pixelBox[2], pixelBox[3])}; }

// Pixels of a rendering in points, and the rendering's pixel of a point.
double inPoints(int pixels, int dpi) { return pixels * 72.0 / dpi; }
int inPixels(double points, int dpi) { return static_cast<int>(std::lround(points * dpi / 72.0)); }

// How heavy the frame and the grid lines inside a viewport are: black runs
// down columns of the viewport, the first the top frame, the later ones
// grid (and other black) lines; the commonest length of each, in pixels.
struct LineWeights {
  int frame = 0, grid = 0;
};
bool isBlack(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }
int commonest(std::vector<int> lengths) {
  if (lengths.empty()) return 0;
  std::sort(lengths.begin(), lengths.end());
  return lengths[lengths.size() / 2];
}
LineWeights lineWeights(const QImage& image, const QRect& viewport) {
  std::vector<int> frames, grids;
  const int reach = std::max(4, viewport.height() / 50);
  for (const double f : {0.13, 0.21, 0.29, 0.37, 0.43, 0.53, 0.61, 0.69, 0.77, 0.86}) {
    const int x = viewport.left() + static_cast<int>(f * viewport.width());
    std::vector<InkRun> runs;
    bool inRun = false;
    for (int y = viewport.top() - reach; y <= viewport.bottom() - reach; ++y) {
      const bool black = isBlack(image.pixel(x, y));
      if (black && !inRun) runs.push_back({y, y});
      if (black) runs.back().last = y;
      inRun = black;
    }
    // A column along a vertical grid line is black all the way.
    if (runs.size() < 2 || runs.front().first > viewport.top() + reach) continue;
    if (runs.front().last - runs.front().first > viewport.height() / 8) continue;
    frames.push_back(runs.front().last - runs.front().first + 1);
    for (size_t k = 1; k < runs.size(); ++k) grids.push_back(runs[k].last - runs[k].first + 1);
  }
  return {commonest(frames), commonest(grids)};
}

class PaperFigureTest : public P16CWindowTest {
 protected:
  void SetUp() override {
    P16CWindowTest::SetUp();
    if (IsSkipped()) return;
    resetPostScriptSettings();
    openP16C("figures");
    window->display().canvasScrollable = 0;
    sectionMode();
  }
  const QImage& canvas() const { return *window->canvas()->pixmap; }
  QRect viewport(int n) const {
    return viewportRect(n == 0 ? viewModel().map.pixelBox
                               : viewModel().window(window->session().runStatus.viewMode(), n).pixelBox);
  }

  // Item id of a menu of the menu bar chosen as a user does: the menu
  // opened under its title, the item made active, Enter pressed.
  void chooseFromMenuBar(MenuKey key, int id) {
    QMenu* menu = window->menu(key);
    QMenuBar* bar = window->menuState().menuBar;
    menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
    QAction* item = findAction(menu, id);
    ASSERT_NE(item, nullptr) << id;
    ASSERT_TRUE(item->isEnabled()) << id;
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
  }
  // Item id of the context menu that a right click at canvas pixel `at`
  // opens, or of its sub-menu sub: opened with the arrow key as a user
  // opens it, the item made active, Enter pressed.
  void chooseFromContextMenu(QPoint at, std::optional<MenuKey> sub, int id) {
    bool chosen = false;
    QTimer::singleShot(0, [&, this] {
      auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(open, nullptr);
      if (sub) {
        open->setActiveAction(window->menu(*sub)->menuAction());
        QTest::keyClick(open, Qt::Key_Right);
        open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(open, window->menu(*sub));
      }
      QAction* item = findAction(open, id);
      ASSERT_NE(item, nullptr) << id;
      open->setActiveAction(item);
      chosen = true;
      QTest::keyClick(open, Qt::Key_Return);
    });
    QTest::mouseClick(window->canvas(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_TRUE(chosen) << id;
  }
  // The PostScript settings answered with an orientation and OK.
  void answerSettings(bool landscape) {
    prompter.onDialog([landscape](QDialog& d) {
      auto& dialog = dynamic_cast<pssettingsDlg&>(d);
      (landscape ? dialog.RadioButton1 : dialog.RadioButton2)->click();
      dialog.PushButton2->click();
      return dialog.result();
    });
  }
  // A command file run from the File menu.
  void runCommands(const std::string& lines) {
    const std::string file = root.file("figure.cmd");
    writeFile(file, lines);
    prompter.chooseFileResult(file);
    chooseFromMenuBar(MenuKey::File, cmd::ExecuteBatchFile);
  }
  void saveLayoutFromFileMenu(const std::string& eps, bool landscape) {
    // On its way to the menu the pointer last crossed no window.
    movePointer(window->canvas(), QPoint(2, 2));
    ASSERT_EQ(window->pointer().hitWindow, -1);
    prompter.chooseFileResult(eps, 2);
    answerSettings(landscape);
    chooseFromMenuBar(MenuKey::File, cmd::SaveAs);
  }
  void saveWindowFromItsMenu(int n, const std::string& eps, bool landscape) {
    prompter.chooseFileResult(eps, 2);
    answerSettings(landscape);
    chooseFromContextMenu(viewport(n).center(), n == 0 ? MenuKey::MapExtras : MenuKey::DatWinExtras, cmd::SaveAs);
  }
};

// --- the pages -------------------------------------------------------------

enum class Source { FileMenu, WindowMenu, CommandFile };

struct FigureCase {
  const char* name;
  Source source;
  bool landscape;
};

class FigurePageTest : public PaperFigureTest, public ::testing::WithParamInterface<FigureCase> {
 protected:
  // The figure of the case written; its file.
  std::string writeFigure() {
    const FigureCase& c = GetParam();
    const std::string eps = root.file(std::string(c.name) + ".eps");
    switch (c.source) {
      case Source::FileMenu: saveLayoutFromFileMenu(eps, c.landscape); break;
      case Source::WindowMenu: saveWindowFromItsMenu(1, eps, c.landscape); break;
      case Source::CommandFile: runCommands("export_graphics " + eps + ",-1,0\n"); break;
    }
    return eps;
  }
  std::vector<int> windowsOnThePage() const {
    if (GetParam().source == Source::WindowMenu) return {1};
    std::vector<int> all{0};
    for (int n = 1; n <= viewModel().windowCounts[kViewSection]; ++n) all.push_back(n);
    return all;
  }
};

// The page is the same cut to its box and on the A4 sheet; the box holds
// every mark of the sheet and reaches no more than a few points beyond the
// outermost one, the collection stamp right below the drawing leaving no
// empty band; each window stands on the page where the screen has it.
TEST_P(FigurePageTest, IsTheSameCutToItsBoxAndOnA4TightAndWhereTheScreenHasIt) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const bool landscape = GetParam().landscape;
  const std::string eps = writeFigure();
  const std::string document = readFile(eps);
  ASSERT_FALSE(document.empty()) << "nothing written";
  EXPECT_NE(document.find(landscape ? "%%PageOrientation: Landscape" : "%%PageOrientation: Portrait"),
            std::string::npos);
  const BoundingBox box = boundingBoxOf(document);
  const QImage cut = renderEncapsulated(eps, kFigureDpi), sheet = renderPostScript(eps, kFigureDpi);
  ASSERT_FALSE(cut.isNull()) << "Ghostscript refused the document";
  ASSERT_FALSE(sheet.isNull());

  // Cut to its box as on the sheet.
  const QPoint corner(inPixels(box.left, kFigureDpi), inPixels(kA4Height - box.top, kFigureDpi));
  int differing = 0;
  for (int y = 0; y < cut.height(); ++y)
    for (int x = 0; x < cut.width(); ++x) {
      const QPoint s = corner + QPoint(x, y);
      const QRgb a = cut.pixel(x, y), b = sheet.rect().contains(s) ? sheet.pixel(s) : qRgb(255, 255, 255);
      differing += std::abs(qRed(a) - qRed(b)) > 60 || std::abs(qGreen(a) - qGreen(b)) > 60 ||
                   std::abs(qBlue(a) - qBlue(b)) > 60;
    }
  EXPECT_LE(differing, cut.width() * cut.height() / 500) << differing << " pixels differ";

  // The box round the sheet's marks.
  RecordProperty("box", std::to_string(box.left) + " " + std::to_string(box.bottom) + " " +
                            std::to_string(box.right) + " " + std::to_string(box.top));
  expectBoxHugsTheMarks(box, sheet, kFigureDpi, 4.0);
  // Along the drawing's height (across the sheet in landscape) no band of
  // white wider than a centimetre.
  const std::vector<InkRun> lines = inkRuns(cut, cut.rect(), !landscape, 1);
  ASSERT_FALSE(lines.empty());
  int widestGap = 0;
  for (size_t k = 1; k < lines.size(); ++k) widestGap = std::max(widestGap, lines[k].first - lines[k - 1].last - 1);
  EXPECT_LE(inPoints(widestGap, kFigureDpi), 28.35) << "an empty band inside the figure";

  const RenderedPage where{postScriptSettings().page, landscape, box, kFigureDpi};
  for (int n : windowsOnThePage()) {
    SCOPED_TRACE("window " + std::to_string(n));
    const int* pixelBox = n == 0 ? viewModel().map.pixelBox : viewModel().window(kViewSection, n).pixelBox;
    expectViewportOnPage(canvas(), cut, where, pixelBox, paletteColour(31));
  }
}

INSTANTIATE_TEST_SUITE_P(Figures, FigurePageTest,
                         ::testing::Values(FigureCase{"LayoutPortrait", Source::FileMenu, false},
                                           FigureCase{"LayoutLandscape", Source::FileMenu, true},
                                           FigureCase{"WindowPortrait", Source::WindowMenu, false},
                                           FigureCase{"WindowLandscape", Source::WindowMenu, true},
                                           FigureCase{"CommandFileLayout", Source::CommandFile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- line weights -----------------------------------------------------------

// Grid lines are thinner than the frame round them on the screen, in
// pictures at 75, 150 and 300 dots per inch and on the page.
TEST_F(PaperFigureTest, GridLinesAreThinnerThanFramesOnScreenInPicturesAndOnThePage) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const WindowSettings& w = viewModel().window(kViewSection, 1);
  ASSERT_EQ(w.gridOn, 1);
  const LineWeights screen = lineWeights(canvas(), viewport(1));
  RecordProperty("screen", std::to_string(screen.frame) + " / " + std::to_string(screen.grid));
  EXPECT_GT(screen.grid, 0);
  EXPECT_LT(screen.grid, screen.frame) << "on the screen";

  const int dpis[] = {75, 150, 300};
  std::string lines;
  for (int dpi : dpis) lines += "export_graphics " + root.file("w" + std::to_string(dpi) + ".png") + ",1," + std::to_string(dpi) + "\n";
  runCommands(lines);
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  const QRect area = window->views().layoutGeometry().windowRect(1).adjusted(-margin, -margin, margin, margin) &
                     QRect(0, 0, VX.pixExtent, VY.pixExtent);
  for (int dpi : dpis) {
    const QImage picture(QString::fromStdString(root.file("w" + std::to_string(dpi) + ".png")));
    ASSERT_FALSE(picture.isNull()) << dpi;
    const double scale = dpi / (VX.pixPerPage * 2.54);
    const auto at = [&](QPoint p) {
      return QPoint(static_cast<int>(p.x() * scale) - static_cast<int>(area.left() * scale),
                    static_cast<int>(p.y() * scale) - static_cast<int>(area.top() * scale));
    };
    const LineWeights weights = lineWeights(picture, QRect(at(viewport(1).topLeft()), at(viewport(1).bottomRight())));
    RecordProperty("picture" + std::to_string(dpi), std::to_string(weights.frame) + " / " + std::to_string(weights.grid));
    EXPECT_GT(weights.grid, 0) << dpi;
    EXPECT_LT(weights.grid, weights.frame) << dpi << " dpi";
  }

  const std::string eps = root.file("weights.eps");
  saveWindowFromItsMenu(1, eps, false);
  constexpr int kPageDpi = 300;
  const QImage page = renderEncapsulated(eps, kPageDpi);
  ASSERT_FALSE(page.isNull());
  const RenderedPage where{postScriptSettings().page, false, boundingBoxOf(readFile(eps)), kPageDpi};
  const LineWeights printed = lineWeights(page, QRect(where.of(viewport(1).topLeft()), where.of(viewport(1).bottomRight())));
  RecordProperty("page300", std::to_string(printed.frame) + " / " + std::to_string(printed.grid));
  EXPECT_GT(printed.grid, 0);
  EXPECT_LT(printed.grid, printed.frame) << "on the page";
  EXPECT_GE(printed.frame, 2 * printed.grid) << "the frame as much heavier as on the screen";
}

// --- the temporal distribution ------------------------------------------------

// The Temporal Distribution of the section: on the screen its month names
// are at least as high as the dialog's capital letters; its EPS file draws
// every title it sets (the collection name over both charts, "Year" under
// the year axis, "No. Stations" beside both y axes) inside its box.
TEST_F(PaperFigureTest, TemporalDistributionIsReadableAndItsEpsHoldsItsTitles) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const std::string eps = root.file("temporal.eps");
  prompter.chooseFileResult(eps);
  int capital = 0, monthNames = 0;
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<tempdistrDlg&>(d);
    capital = QFontMetrics(dialog.font()).capHeight();
    const QImage shown = dialog.picture()->grab().toImage();
    // Below the month axis (17.5 cm up the 30 cm page), the middle half of
    // each month (5.5 cm + i .. + 1 across the 21 cm page), clear of the ticks.
    const double across = shown.width() / 21.0, up = shown.height() / 30.0;
    const int axis = shown.height() - static_cast<int>(17.5 * up);
    for (int i = 0; i < 12; ++i) {
      const QRect under(QPoint(static_cast<int>((5.75 + i) * across), axis + 2),
                        QPoint(static_cast<int>((6.25 + i) * across), axis + static_cast<int>(1.2 * up)));
      monthNames = std::max(monthNames, inkBox(shown, under).height());
    }
    dialog.PBPostScript->click();
    dialog.PBOK->click();
    return 1;
  });
  chooseFromMenuBar(MenuKey::Util, cmd::TemporalDistributionPlot);
  EXPECT_GT(capital, 0);
  EXPECT_GE(monthNames, capital) << "month names on the screen";

  const std::vector<PrintedText> texts = printedTexts(documentText(eps));
  ASSERT_FALSE(texts.empty()) << "no text in " << eps;
  const auto count = [&](const char* text) { return std::count(texts.begin(), texts.end(), QString(text)); };
  EXPECT_EQ(count("Year"), 1);
  EXPECT_EQ(count("No. Stations"), 2);
  EXPECT_EQ(count("figures"), 2) << "the title over each chart";

  const QImage sheet = renderPostScript(eps, 72);
  ASSERT_FALSE(sheet.isNull());
  // Page cm (from the lower left) on the sheet rendered at 72 dpi.
  const auto cm = [&](double x, double y) {
    return QPoint(static_cast<int>(x * 28.35), sheet.height() - 1 - static_cast<int>(y * 28.35));
  };
  const struct {
    const char* title;
    double x0, y0, x1, y1;
  } areas[] = {{"Year", 10.0, 3.0, 13.0, 3.7},
               {"the year chart's title", 10.0, 13.6, 13.0, 14.4},
               {"No. Stations of the year chart", 4.05, 8.0, 4.65, 10.0},
               {"No. Stations of the month chart", 4.05, 21.0, 4.65, 23.0}};
  for (const auto& a : areas)
    EXPECT_FALSE(inkBox(sheet, QRect(cm(a.x0, a.y1), cm(a.x1, a.y0))).isEmpty()) << a.title;
  const BoundingBox box = boundingBoxOf(readFile(eps));
  const QRect marks = paintedBox(sheet, sheet.rect());
  EXPECT_GE(marks.left(), box.left - 1);
  EXPECT_LE(marks.right() + 1, box.right + 1);
  EXPECT_GE(sheet.height() - 1 - marks.bottom(), box.bottom - 1) << "the collection stamp inside the box";
  EXPECT_LE(sheet.height() - marks.top(), box.top + 1);
}

// --- the zero meridian ---------------------------------------------------------

// Global Map from the map's context menu shows the zero meridian; saved as
// EPS from the map's menu, its label reads "0°", no degree sign stands alone.
TEST_F(PaperFigureTest, TheZeroMeridianIsLabelledZeroDegrees) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  chooseFromContextMenu(viewport(0).center(), std::nullopt, cmd::GlobalMap);
  const MapSettings& m = viewModel().map;
  ASSERT_LT(m.lonMin, 0.0f);
  ASSERT_GT(m.lonMax, 0.0f);
  const std::string eps = root.file("globe.eps");
  saveWindowFromItsMenu(0, eps, false);
  const std::vector<PrintedText> texts = printedTexts(documentText(eps));
  const auto shown = [&](const QString& label) { return std::find(texts.begin(), texts.end(), label) != texts.end(); };
  EXPECT_TRUE(shown(QString::fromUtf8("0\u00B0")));
  EXPECT_FALSE(shown(QString::fromUtf8("\u00B0"))) << "a lone degree sign";
}

}  // namespace
}  // namespace qel::test
