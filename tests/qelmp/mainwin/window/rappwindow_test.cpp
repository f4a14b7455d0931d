// The main window: what its constructor sets up, its layout, the start logo
// and its close handling.
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QStatusBar>
#include <QString>
#include <QSysInfo>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/collection/collection_views.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/canvaslayout.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/configfile.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {
namespace {

using RAppWindowTest = MainWindowTest;

// Checks the main window from its constructed state through layout, start logo and closing to its
// label and caption texts. The tests share the fixture's window and open no collection files; run
// state, view mode and the open mark are set directly in the session where a test needs them.
// Geometry is compared with the screen metrics and canvas layout that the window itself holds, so
// the expectations follow the desktop and fonts of the host. Painting is judged by sampling pixels
// of the canvas's backing image, since exact glyphs depend on the fonts.
TEST_F(RAppWindowTest, ConstructorState) {
  EXPECT_EQ(gAppWindow, window.data());
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
  EXPECT_EQ(window->session().runStatus.batchMode(), 1);
  EXPECT_EQ(window->menuState().selectedId, 0);
  EXPECT_EQ(window->menuState().contextMenuActive, 0);
  // The pointer members start at the same negative number, which cannot be mistaken for an index
  // counted from 0.
  for (int member : {window->pointer().hitWindow, window->pointer().hitObject, window->pointer().hitPoint,
                     window->pointer().menuWindow})
    EXPECT_EQ(member, -10);
  EXPECT_FALSE(window->display().gazetteerShown);
  EXPECT_EQ(window->objectName(), "main window");
  // With this attribute Qt deletes the window after an accepted close, which the closing test
  // below relies on.
  EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
  for (QMenu* m : window->menuState().menus) EXPECT_EQ(m, nullptr);
  EXPECT_EQ(window->session().paths.homeDir, home);
}

// The expected format strings hold for one byte order only, so the test stops at the first line on
// a big-endian host instead of reporting several misleading failures.
TEST_F(RAppWindowTest, HostMagicAndWordSize) {
  ASSERT_EQ(QSysInfo::ByteOrder, QSysInfo::LittleEndian) << "the checks below are for a little-endian host";
  EXPECT_FALSE(window->session().hostFormat.bigEndian);
  EXPECT_EQ(window->session().hostFormat.collectionMagic, "QEL4.0");
  EXPECT_EQ(window->collectionHost().stationFileMagic(), "QEL4.0");
  EXPECT_EQ(window->session().hostFormat.wordSize, QSysInfo::WordSize);
}

// The reference is the status bar of an untouched QMainWindow, which Qt creates on the first call
// of statusBar(). The product is taken before the division and the result rounded down: 22 pixels
// would give 176 / 10 = 17.
TEST_F(RAppWindowTest, StatusBarIsEightyPercentOfTheDefault) {
  QMainWindow plain;
  const int standard = plain.statusBar()->sizeHint().height();
  EXPECT_EQ(window->screenMetrics().statusBarHeight, standard * 8 / 10);
  EXPECT_EQ(window->statusParts().statusBar->height(), standard * 8 / 10);
  for (QLabel* field :
       {window->statusParts().messageLabel, window->statusParts().progressLabel, window->statusParts().windowLabel}) {
    EXPECT_EQ(field->parentWidget(), window->statusParts().statusBar);
    EXPECT_EQ(field->frameStyle(), QFrame::WinPanel | QFrame::Sunken);
  }
}

// The canvas fills the scroll view the window's size and the text strip's
// font leave it (the page drawn legibly there), whatever the desktop.
TEST_F(RAppWindowTest, CanvasLayoutFollowsTheWindowAndTheTextFont) {
  const QSize desktop = QGuiApplication::primaryScreen()->geometry().size();
  window->resize(1000, 900);
  // Two font sizes show that the text strip's height follows the font and that the canvas gives up
  // exactly that height.
  for (int ptSize : {8, 20}) {
    SCOPED_TRACE(ptSize);
    window->computeCanvasLayout(ptSize);
    const CanvasLayout& l = window->canvasLayout();
    const ScreenMetrics& s = window->screenMetrics();
    const int lineSpacing = QFontMetrics(QFont("courier", ptSize, QFont::Normal)).lineSpacing();
    EXPECT_EQ(s.desktopWidth, desktop.width());
    // Three lines of text and 16 pixels: a line spacing of 12 gives 52.
    EXPECT_EQ(l.txtWinHeight, 3 * lineSpacing + 16);
    EXPECT_EQ(l.txtWinWidth, desktop.width() - l.frameSides);
    // The canvas takes its width from the window, while the text strip above takes its width from
    // the desktop.
    EXPECT_EQ(l.canvasWidth, 1000);
    EXPECT_EQ(l.canvasHeight, 900 - s.frameSide / 2 - l.txtWinHeight - s.statusBarHeight - s.menuBarHeight);
    EXPECT_EQ(l.chromeHeight, s.menuBarHeight + l.frameSides + s.statusBarHeight);
    // The smaller scale wins, so that 29 by 20.2 units fit in both directions. For a canvas of
    // 1000 by 600 the height decides: 600 / 20.2 = 29.7 pixels per unit against 1000 / 29 = 34.5.
    EXPECT_FLOAT_EQ(l.pixelsPerUnitX, std::min(l.canvasWidth / 29.0f, l.canvasHeight / 20.2f));
    // The page is as wide as the canvas even when the height sets the scale: in the example of
    // 1000 by 600 it becomes 1000 / 29.7, about 33.7 units, instead of 29.
    EXPECT_FLOAT_EQ(l.pageWidth * l.pixelsPerUnitX, static_cast<float>(l.canvasWidth));
  }
}

// The backing image must have the size of the canvas widget, as painting goes into the image and
// the widget shows it. It starts white.
TEST_F(RAppWindowTest, CanvasAndTextStripAreCreatedToTheLayout) {
  EXPECT_EQ(window->canvas()->size(), QSize(window->canvasLayout().canvasWidth, window->canvasLayout().canvasHeight));
  EXPECT_EQ(window->canvas()->pixmap->size(), window->canvas()->size());
  EXPECT_EQ(window->canvas()->pixmap->pixelColor(0, 0), QColor(255, 255, 255));
  EXPECT_EQ(window->scrollView()->widget(), window->canvas());
  EXPECT_EQ(window->txtWin()->geometry(),
            QRect(0, window->screenMetrics().menuBarHeight, window->canvasLayout().txtWinWidth,
                  window->canvasLayout().txtWinHeight));
  EXPECT_EQ(window->txtWin()->palette().color(QPalette::Window), QColor(235, 235, 235));
}

TEST_F(RAppWindowTest, ResizeLaysOutTheScrollViewAndTheStatusFields) {
  window->resize(500, 400);
  // The window is shown and its events processed so that the resize has reached the layout code
  // before anything is measured.
  window->show();
  QCoreApplication::processEvents();
  // The size is read back rather than taken as 500 by 400, because the platform may grant another
  // one.
  const QSize size = window->size();
  EXPECT_EQ(window->scrollView()->geometry(),
            scrollViewGeometry(size.width(), size.height(), window->screenMetrics().frameSide,
                               window->canvasLayout().txtWinHeight, window->screenMetrics().menuBarHeight,
                               window->screenMetrics().statusBarHeight));
  const StatusFields fields =
      statusFieldLayout(size.width(), window->screenMetrics().menuBarHeight, window->screenMetrics().statusBarHeight,
                        window->canvasLayout().pixelsPerUnitX);
  EXPECT_EQ(window->statusParts().messageLabel->geometry(), fields.message);
  EXPECT_EQ(window->statusParts().progressLabel->geometry(), fields.progress);
  EXPECT_EQ(window->statusParts().windowLabel->geometry(), fields.window);
  // The canvas has the desktop's size, so a window this small scrolls it.
  EXPECT_EQ(window->display().canvasScrollable, 1);
  // A plain resize must not be recorded as a maximized start.
  EXPECT_EQ(window->session().settings.startMaximized, 0);
}

// Pixels of the logo's area away from where the texts go.
bool sameOutsideTexts(const QImage& canvas, QPoint at, const QImage& logo) {
  // The four points lie near two opposite corners and along the lower edge. Each is given relative
  // to the logo and shifted by at, the logo's top left corner on the canvas; a single differing
  // colour is enough to fail.
  for (const QPoint p : {QPoint(8, 8), QPoint(logo.width() - 8, logo.height() - 8), QPoint(30, logo.height() - 40),
                         QPoint(logo.width() / 2, logo.height() - 20)})
    if (canvas.pixelColor(at + p) != logo.pixelColor(p)) return false;
  return true;
}

// Counts pixels with red, green and blue all below 80, so saturated colours do not pass for dark
// text. QRect's right() and bottom() are the last pixels inside, hence the <= in the loops: left
// 10 and width 5 cover columns 10 to 14.
int darkPixels(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++count;
    }
  return count;
}

TEST_F(RAppWindowTest, LogoIsPaintedIntoTheBackingImage) {
  useInstallationPaths();
  // The run state and both labels get other contents first, so that the checks at the end can tell
  // that showLogo reset them.
  window->session().runStatus.setRunState(kRunIdle);
  window->statusParts().progressLabel->setText("Map");
  window->statusParts().windowLabel->setText("MAP: old");
  window->showLogo();

  const QImage logo(QString::fromStdString(install + "bin_lx/qel.bmp"));
  ASSERT_FALSE(logo.isNull());
  const QImage& canvas = *window->canvas()->pixmap;
  // The logo is centred with whole-number division, which the expected position has to repeat to
  // match to the pixel.
  const QPoint at((canvas.width() - logo.width()) / 2, (canvas.height() - logo.height()) / 2);
  EXPECT_TRUE(sameOutsideTexts(canvas, at, logo));
  // The shadow below and right of the logo, and white canvas beyond it.
  EXPECT_EQ(canvas.pixelColor(at + QPoint(logo.width() + 2, logo.height() + 2)), QColor(0, 0, 0));
  // The shadow is narrower than 6 pixels: 2 pixels beyond the corner it is black, at 6 the canvas
  // is white again.
  EXPECT_EQ(canvas.pixelColor(at + QPoint(logo.width() + 6, logo.height() + 6)), QColor(255, 255, 255));
  // The name is written on the light sky, 0.4 half-heights above the centre.
  const int nameRow = at.y() + logo.height() / 2 - static_cast<int>(0.4 * logo.height() / 2);
  // Searches a band 16 rows high over the middle half of the logo's width. For a logo 300 pixels
  // high the band lies around row 150 - 60 = 90. A minimum count is used because the exact shapes
  // of the letters depend on the font.
  EXPECT_GT(darkPixels(canvas, QRect(at.x() + logo.width() / 4, nameRow - 8, logo.width() / 2, 16)), 20);

  // The widget shows the backing image.
  const QImage shown = window->canvas()->grab(QRect(at, logo.size())).toImage();
  // The grab covers just the logo's rectangle, so its pixel 8/8 is the canvas pixel at the logo's
  // corner plus 8/8.
  EXPECT_EQ(shown.pixelColor(8, 8), canvas.pixelColor(at + QPoint(8, 8)));

  // showLogo also leaves the logo as a PNG in the temporary folder. Its size must be that of the
  // logo alone, without the canvas around it.
  const QImage copy(QString::fromStdString(temp + "QELmplogo.png"));
  EXPECT_EQ(copy.size(), logo.size());
  EXPECT_EQ(copy.pixelColor(8, 8), logo.pixelColor(8, 8));

  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
  EXPECT_EQ(window->display().canvasCleared, 1);
  // The message is kept in lastStatusText as well as in the label, and both must agree.
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Choose File>Open to open or File>New to create a collection.");
  EXPECT_EQ(window->statusParts().lastStatusText, window->statusParts().messageLabel->text());
  EXPECT_EQ(window->statusParts().progressLabel->text(), "");
  EXPECT_EQ(window->statusParts().windowLabel->text(), "");
}

// Without the bitmap the texts are still written around the middle of the canvas, the rest stays
// white and no PNG copy appears.
TEST_F(RAppWindowTest, MissingLogoStillWritesTheTextsAtTheCanvasCentre) {
  window->session().paths.tempDir = temp;  // no program folder: nothing to load
  window->showLogo();
  const QImage& canvas = *window->canvas()->pixmap;
  const QPoint centre(canvas.width() / 2, canvas.height() / 2);
  // The area is 120 by 24 pixels with the canvas's centre in its middle.
  EXPECT_GT(darkPixels(canvas, QRect(centre - QPoint(60, 12), QSize(120, 24))), 20);
  EXPECT_EQ(canvas.pixelColor(5, 5), QColor(255, 255, 255));
  EXPECT_FALSE(std::filesystem::exists(temp + "QELmplogo.png"));
}

// A configuration whose save question the user cancels, or answers.
class CancellingViews : public CollectionViews {
 public:
  int answer = 1;  // 1 cancelled
  // Answering 0 lets the closing go on past the sections, so the configuration question alone
  // decides whether it is cancelled.
  int askSaveSection(RCollection&, int) override { return 0; }
  // Read at each question, so the test can change the answer between two attempts to close.
  int askSaveConfiguration(RCollection&) override { return answer; }
  void saveConfigurationList(RCollection&) override {}
  void loadConfigurationList(RCollection&, const std::string&) override {}
  void setDefaultViewAndLayout(RCollection&) override {}
  void resetWindows(RCollection&) override {}
  void resetViewUndo(RCollection&) override {}
  void replotWindows(RCollection&) override {}
  MapDomain mapDomain() const override { return {}; }
  int sectionSampleCount() const override { return 0; }
  void makeIsoSurfaceVarLabel(ISOSURVAR&, const VariableDef*) override {}
};

// Closes twice: the cancelled attempt must leave window, collection and settings file untouched,
// the second must go through completely.
TEST_F(RAppWindowTest, CancelledSaveQuestionKeepsTheWindowOpen) {
  useInstallationPaths();
  CancellingViews views;
  window->session().collection.setViews(&views);
  // Marks the collection as open without any files, which is enough for the save question to be
  // asked.
  window->session().collection.isOpen = 1;
  window->show();
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->session().collection.isOpen, 1);
  // The settings file must not exist yet, otherwise the check after the second close would prove
  // nothing.
  EXPECT_FALSE(std::filesystem::exists(home + ".qel_lx"));

  views.answer = 0;
  EXPECT_TRUE(window->close());
  EXPECT_EQ(window->session().collection.isOpen, 0);
  // The views object lives in this test only, so the collection is detached from it before it goes
  // out of scope.
  window->session().collection.setViews(nullptr);
  // Closed once: the settings were written and the logo shown again.
  RConfigFile settings(QString::fromStdString(home + ".qel_lx"));
  settings.setGroup("Geometry");
  // The default of -1 cannot equal a real width, so a missing entry fails the comparison.
  EXPECT_EQ(settings.readNumEntry("Width", -1), window->geometry().width());
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
  // Deletion on close is deferred, which is why the window could still be queried above. Once the
  // deletion is carried out the guarded pointer becomes null.
  deleteClosedWindows();
  EXPECT_TRUE(window.isNull());
}

// The label joins the name of the view mode to the last part of the configuration's path, so the
// folders /data/cfg are left out. It is refreshed by an explicit call after each change.
TEST_F(RAppWindowTest, CollectionLabelShowsTheModeAndTheConfigurationsFileName) {
  window->session().runStatus.setViewMode(kViewStation);
  viewModel().configuration = "/data/cfg/a24_sections";
  window->updateCollectionLabel();
  EXPECT_EQ(window->statusParts().windowLabel->text(), "STATION: a24_sections");
  window->session().runStatus.setViewMode(kViewMap);
  window->updateCollectionLabel();
  EXPECT_EQ(window->statusParts().windowLabel->text(), "MAP: a24_sections");
}

// The caption keeps the whole path of the collection, unlike the label. An empty name must also
// remove the dash between the two parts.
TEST_F(RAppWindowTest, CaptionNamesTheCollection) {
  window->collectionHost().setCollectionCaption("/data/a24");
  EXPECT_EQ(window->windowTitle(), "Quelmar - /data/a24");
  window->collectionHost().setCollectionCaption("");
  EXPECT_EQ(window->windowTitle(), "Quelmar");
}

}  // namespace
}  // namespace qel::test
