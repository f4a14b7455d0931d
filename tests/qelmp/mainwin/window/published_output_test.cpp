// What a scientist takes away from the program, through the real main
// window with the public P16C section: the Encapsulated PostScript page of
// each layout template (every window in its block, rendered by Ghostscript
// where the screen has it, in the program's fonts with Latin-1 text),
// pictures whose text grows with the resolution, a command file's pictures
// equal to Save As, the fonts of the settings file and of General Settings,
// objects outside every window, and a printed page whose axis titles keep
// clear of the tick labels.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSpinBox>
#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bromlet/bathymetry.h"
#include "bromlet/fonts.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/defisovardlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/dialogs/bmresolution.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/station_picker.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/screen_on_page.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPageDpi = 100;
constexpr char kP16C[] = "whp-bottle/p16c_31WTTUNES_3_example_hy1.csv";

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The text between "(" and ")" after key in the page set-up.
std::string documentName(const std::string& document, const std::string& key) {
  const size_t at = document.rfind(key + " (");
  if (at == std::string::npos) return {};
  const size_t start = at + key.size() + 2;
  return document.substr(start, document.find(')', start) - start);
}

// The automatic axis title of window n: owner 0 the x title, 1 the y
// title, 2 the colour variable's label.
const GObject* axisTitle(int n, int owner) {
  for (int i = 0; i < gobjectTable().count(); ++i) {
    const GObject& o = gobjectTable().at(i);
    if (o.type != GO_ANNOTATION || getGObjectProperty(o, GOPROP_PARENT) != n) continue;
    if (std::get<GOAnnotation>(o.body).owner == owner) return &o;
  }
  return nullptr;
}
QRect savedRect(const GObject& o) { return {o.savedX, o.savedY, o.savedW, o.savedH}; }

class PublishedOutputTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    prepareWindow();
    fs::copy_file(sourceDir() + "/data/bin_lx/PSGraph.ps", install + "bin_lx/PSGraph.ps");
    resetPostScriptSettings();
  }
  // What the start-up gives the window besides its construction.
  void prepareWindow() {
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    window->createMenuBar();
  }

  bool openP16C() {
    const std::string path = sharedDataFile(kP16C);
    if (path.empty()) return false;
    importP16CCollection(temp, root.file("p16c"), path, prompter);
    if (window->session().collection.openFile(root.file("p16c.var")) != 0) return false;
    window->display().canvasScrollable = 0;
    return true;
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  const QImage& canvas() const { return *window->canvas()->pixmap; }
  float screenDpi() const { return VX.pixPerPage * 2.54f; }

  // File > Save As as the user runs it: the pointer crossed window 1 on its
  // way to the menu; the document's settings accepted as they open.
  void saveLayoutFromFileMenu(const std::string& file) {
    const QRect w1 = window->views().layoutGeometry().windowRect(1);
    if (!w1.isEmpty()) window->hitTestCanvas(w1.center().x(), w1.center().y());
    QMenu* menu = window->menu(MenuKey::File);
    emit menu->aboutToShow();
    prompter.chooseFileResult(file, 2);
    prompter.onDialog([](QDialog& d) {
      dynamic_cast<pssettingsDlg&>(d).processOK();
      return 1;
    });
    findAction(menu, cmd::SaveAs)->trigger();
  }

  // The stations picked in the STATION mode, as a user clicks them.
  void pickStations(std::initializer_list<int> numbers) {
    RCollection& c = window->session().collection;
    for (int k : numbers) {
      c.currentStation().select(c, k, 0);
      window->views().picker().addCurrentStationToSelList(0, 0);
    }
    window->views().replot(0);
  }

  // The map domain round the stations, a few degrees wider.
  void domainAroundStations() {
    RCollection& c = window->session().collection;
    float lonMin = 360, lonMax = -360, latMin = 90, latMax = -90;
    for (int k = 1; k <= c.selection.validCount; ++k) {
      StationListEntry e;
      if (!c.readValidStation(k, e)) continue;
      lonMin = std::min(lonMin, e.lon);
      lonMax = std::max(lonMax, e.lon);
      latMin = std::min(latMin, e.lat);
      latMax = std::max(latMax, e.lat);
    }
    clampMapDomain(viewModel(), c, lonMin - 10, latMin - 3, lonMax + 10, latMax + 3);
  }

  // The SECTION 2 Win layout on a section along 150 W, its windows gridded.
  void griddedSection() {
    clampMapDomain(viewModel(), window->session().collection, -165.0f, -25.0f, -135.0f, 25.0f);
    dispatch(cmd::TemplateSection2);
    const std::string path = root.file("p16c_150w.sec");
    writeFile(path, ">P16C 150W\n0 1.5 2 0 8\n-150.0 -20.0 \n-150.0 20.0 \n");
    prompter.chooseFileResult(path);
    dispatch(cmd::LoadSection);  // Load Section
    for (int n = 1; n <= viewModel().windowCounts[kViewSection]; ++n) {
      viewModel().window(kViewSection, n).plotMode = 1;
      viewModel().window(kViewSection, n).redraw = 1;
    }
    window->views().replot(0);
  }

  // Where a canvas pixel lies on the portrait EPS page rendered at dpi and
  // cut to its bounding box.
  QPoint onPage(QPoint canvasPixel, const BoundingBox& box, int dpi) const {
    return RenderedPage{postScriptSettings().page, false, box, dpi}.of(canvasPixel);
  }
};

// --- the layout document of every template -------------------------------------

struct TemplateCase {
  const char* name;
  int mode;
};

class LayoutDocumentTest : public PublishedOutputTest, public ::testing::WithParamInterface<TemplateCase> {
 protected:
  // The template of the case shown on the screen with its data.
  void showTemplate() {
    switch (GetParam().mode) {
      case kViewStation:
        dispatch(cmd::TemplateStation6);
        pickStations({3, 30, 60});
        break;
      case kViewScatter:
        dispatch(cmd::TemplateScatter6);
        break;
      case kViewSection: griddedSection(); break;
      default:
        domainAroundStations();
        dispatch(cmd::TemplateSurface4);
        break;
    }
    ASSERT_EQ(window->session().runStatus.viewMode(), GetParam().mode);
  }
  // Each window's frame, titles and data where the screen has them.
  void expectWindowOnPage(const QImage& page, const BoundingBox& box, int n, const int pixelBox[4]) {
    SCOPED_TRACE("window " + std::to_string(n));
    const auto where = [&](QPoint p) { return onPage(p, box, kPageDpi); };
    expectViewportOnPage(canvas(), page, RenderedPage{postScriptSettings().page, false, box, kPageDpi}, pixelBox,
                         paletteColour(31));
    // The titles: their ink where the screen's is, within 1.5 mm of the
    // page, at the side that anchors them (a later window's rectangle may
    // cover the far side on the screen) and along it.
    const double mm = 0.15 * postScriptSettings().page.scale * kPageDpi / 2.54;
    for (int owner = 0; owner <= 2; ++owner) {
      const GObject* title = axisTitle(n, owner);
      if (!title) continue;
      SCOPED_TRACE("title " + std::to_string(owner));
      const QRect onScreen = inkBox(canvas(), savedRect(*title));
      ASSERT_FALSE(onScreen.isEmpty());
      const QRect expected(where(onScreen.topLeft()), where(onScreen.bottomRight()));
      const QRect printed = inkBox(page, expected.adjusted(-1, -1, 1, 1));
      ASSERT_FALSE(printed.isEmpty()) << "no title on the page";
      if (owner == 1) {  // turned upwards, its foot towards the axis
        EXPECT_NEAR(printed.right(), expected.right(), mm);
        EXPECT_NEAR(printed.center().y(), expected.center().y(), mm);
      } else {  // the x title hangs below its anchor, the Z label stands on it
        EXPECT_NEAR(owner == 0 ? printed.top() : printed.bottom(), owner == 0 ? expected.top() : expected.bottom(), mm);
        EXPECT_NEAR(printed.center().x(), expected.center().x(), mm);
      }
    }
  }
};

TEST_P(LayoutDocumentTest, HoldsEveryWindowWhereTheScreenHasItInTheProgramsFonts) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  showTemplate();
  const int mode = GetParam().mode;
  const ViewModel& model = viewModel();
  const int count = model.windowCounts[mode];
  ASSERT_GT(count, 0);
  const std::string eps = root.file(std::string(GetParam().name) + ".eps");
  saveLayoutFromFileMenu(eps);
  const std::string document = readFile(eps);
  ASSERT_FALSE(document.empty());

  EXPECT_EQ(occurrences(document, "%%PS-WINDOW: QEL4.0_Window_"), count);
  for (int n = 1; n <= count; ++n) {
    EXPECT_EQ(occurrences(document, "%%PS-WINDOW: QEL4.0_Window_" + std::to_string(n) + " begin\n"), 1) << n;
    EXPECT_EQ(occurrences(document, "%%PS-WINDOW: QEL_Window_" + std::to_string(n) + " end\n"), 1) << n;
  }
  EXPECT_EQ(occurrences(document, "%%PS-WINDOW: QEL_MapWindow begin"), mode == kViewSurface ? 0 : 1);

  // The program's font, named in the file, is the one Ghostscript uses.
  const std::string font = documentName(document, "/dfltFont");
  EXPECT_EQ(font, bromlet::mFS.psFontName);
  EXPECT_NE(document.find("%%DocumentFonts: " + font + " "), std::string::npos);
  const std::vector<TextRun> runs = documentText(eps);
  ASSERT_FALSE(runs.empty());
  QString text;
  int inFont = 0;
  for (const TextRun& run : runs) {
    EXPECT_EQ(run.font.find("Courier"), std::string::npos) << run.font << ": " << run.text.toStdString();
    inFont += run.font == font;
    text += run.text;
  }
  EXPECT_GT(inFont, runs.size() / 2);
  // Map labels carry the degree sign.
  static const QRegularExpression degrees(QString::fromUtf8("\\d+\u00B0[NSEW]"));
  EXPECT_TRUE(degrees.match(text).hasMatch()) << text.toStdString();

  const QImage page = renderEncapsulated(eps, kPageDpi);
  ASSERT_FALSE(page.isNull()) << "Ghostscript refused the document";
  const BoundingBox box = boundingBoxOf(document);
  EXPECT_NEAR(page.width(), (box.right - box.left) * kPageDpi / 72.0, 2.0);
  for (int n = 1; n <= count; ++n) expectWindowOnPage(page, box, n, model.window(mode, n).pixelBox);
  if (mode != kViewSurface) expectWindowOnPage(page, box, 0, model.map.pixelBox);
}

INSTANTIATE_TEST_SUITE_P(Templates, LayoutDocumentTest,
                         ::testing::Values(TemplateCase{"station", kViewStation},
                                           TemplateCase{"scatter", kViewScatter},
                                           TemplateCase{"section", kViewSection},
                                           TemplateCase{"surface", kViewSurface}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- pictures -------------------------------------------------------------

// A picture file's cut-out of the canvas at dpi: the canvas pixel p in it.
struct PictureFrame {
  float scale = 1.0f;
  QPoint corner;
  QPoint of(QPoint p) const {
    return {static_cast<int>(static_cast<float>(p.x()) * scale) - corner.x(),
            static_cast<int>(static_cast<float>(p.y()) * scale) - corner.y()};
  }
  QRect of(QRect r) const { return {of(r.topLeft()), of(r.bottomRight())}; }
};

class PictureTest : public PublishedOutputTest {
 protected:
  PictureFrame frameOf(int windowNumber, int dpi) const {
    const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
    const QRect area = window->views().layoutGeometry().windowRect(windowNumber).adjusted(-margin, -margin, margin, margin) &
                       QRect(0, 0, VX.pixExtent, VY.pixExtent);
    PictureFrame f;
    f.scale = static_cast<float>(dpi) / screenDpi();
    f.corner = QPoint(static_cast<int>(static_cast<float>(area.left()) * f.scale),
                      static_cast<int>(static_cast<float>(area.top()) * f.scale));
    return f;
  }
  QImage picture(const std::string& name) const { return QImage(QString::fromStdString(root.file(name))); }
  void runCommands(const std::string& lines) {
    writeFile(root.file("run.cmd"), lines);
    window->executeCommandFile(QString::fromStdString(root.file("run.cmd")));
  }
  std::string exportLine(const std::string& name, int windowNumber, int dpi) const {
    return "export_graphics " + root.file(name) + "," + std::to_string(windowNumber) + "," + std::to_string(dpi) + "\n";
  }
};

// Text grows with the resolution as the lines and the layout do: an axis
// title three times as high at three times the dots per inch.
TEST_F(PictureTest, TextGrowsWithTheResolutionAsTheLayoutDoes) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateStation6);
  pickStations({3, 30, 60});
  runCommands(exportLine("p100.png", -1, 100) + exportLine("p300.png", -1, 300));
  const QImage low = picture("p100.png"), high = picture("p300.png");
  ASSERT_FALSE(low.isNull());
  ASSERT_FALSE(high.isNull());
  EXPECT_NEAR(static_cast<double>(high.width()) / low.width(), 3.0, 0.02);
  const PictureFrame at100 = frameOf(-1, 100), at300 = frameOf(-1, 300);
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    const GObject* title = axisTitle(n, 0);
    ASSERT_NE(title, nullptr);
    const QRect a = inkBox(low, at100.of(savedRect(*title)));
    const QRect b = inkBox(high, at300.of(savedRect(*title)));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NEAR(static_cast<double>(b.height()) / a.height(), 3.0, 0.3) << a.height() << " " << b.height();
    EXPECT_NEAR(static_cast<double>(b.width()) / a.width(), 3.0, 0.3) << a.width() << " " << b.width();
    // ... and stays where the layout puts it.
    EXPECT_NEAR(b.center().x(), 3 * a.center().x(), 6);
    EXPECT_NEAR(b.center().y(), 3 * a.center().y(), 6);
  }
}

// A command file that opens the collection and its configuration writes
// the pictures that Save As writes with the same arguments: the map at
// 150 dpi, the layout with its axis titles, a window's EPS with its titles.
TEST_F(PictureTest, ACommandFileWritesThePicturesOfSaveAs) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateScatter6);  // SCATTER 6 Win
  ASSERT_EQ(saveConfiguration(root.file("scatter"), viewModel(), window->session().collection,
                              window->session().currentStation.picked(), ViewFlags{kViewScatter, false}, 1),
            0);
  viewModel().configChange = ConfigChange::None;
  window->closeAppFile(true);
  const size_t before = prompter.prompts().size();
  runCommands("open_collection " + root.file("p16c.var") + "\nload_cfg " + root.file("scatter.cfg") + "\n" +
              exportLine("map.png", 0, 150) + exportLine("all.png", -1, 150) + exportLine("w3.eps", 3, 0));
  for (size_t i = before; i < prompter.prompts().size(); ++i)
    ADD_FAILURE() << prompter.prompts()[i].caption << ": " << prompter.prompts()[i].text;
  const QImage map = picture("map.png"), all = picture("all.png");
  ASSERT_FALSE(map.isNull());
  ASSERT_FALSE(all.isNull());

  // The map at 150 dpi: its rectangle and margin at 150 / screen dpi.
  const PictureFrame mapFrame = frameOf(0, 150);
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  const QRect mapArea = window->views().layoutGeometry().windowRect(0).adjusted(-margin, -margin, margin, margin) &
                        QRect(0, 0, VX.pixExtent, VY.pixExtent);
  EXPECT_NEAR(map.width(), mapArea.width() * mapFrame.scale, 1.5);
  EXPECT_NEAR(map.height(), mapArea.height() * mapFrame.scale, 1.5);

  // The layout's axis titles where the layout has them.
  const PictureFrame allFrame = frameOf(-1, 150);
  int titles = 0;
  for (int n = 1; n <= 6; ++n)
    for (int owner : {0, 1}) {
      const GObject* title = axisTitle(n, owner);
      ASSERT_NE(title, nullptr) << "window " << n << " has no axis title " << owner;
      ++titles;
      EXPECT_FALSE(inkBox(all, allFrame.of(savedRect(*title))).isEmpty()) << "window " << n << " title " << owner;
    }
  EXPECT_EQ(titles, 12);
  const std::string eps = readFile(root.file("w3.eps"));
  const auto& x3 = std::get<GOAnnotation>(axisTitle(3, 0)->body);
  EXPECT_NE(eps.find(std::string("(") + x3.Text + ")"), std::string::npos) << "window 3's x title";

  // Save As of the map with the same resolution.
  const QRect mapRect = window->views().layoutGeometry().windowRect(0);
  window->hitTestCanvas(mapRect.center().x(), mapRect.center().y());
  ASSERT_EQ(window->pointer().hitWindow, 0);
  prompter.chooseFileResult(root.file("saved_map.png"), 0);
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<bmresolutionDlg&>(d);
    dialog.CheckBox1->setChecked(false);
    dialog.SpinBox1->setValue(150);
    dialog.processOK();
    return 1;
  });
  dispatch(cmd::SaveAs);
  const QImage saved = picture("saved_map.png");
  ASSERT_EQ(saved.size(), map.size());
  int differing = 0;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x) differing += saved.pixel(x, y) != map.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

// --- fonts ----------------------------------------------------------------

class FontTest : public PublishedOutputTest {
 protected:
  // The main window started again, as the program starts, on the settings file.
  void restartWith(const std::string& fontGroup) {
    writeFile(home + ".qel_lx", "[Font]\n" + fontGroup);
    delete window.data();
    deleteClosedWindows();
    window = new RAppWindow(qApp);
    prepareWindow();
  }
  // The width that the drawing's font of family gives an annotation's text.
  double textWidth(const char* family, const GOAnnotation& a) const {
    const QFont f = drawingFont(family, fontPixelSize(1, static_cast<float>(a.ptSize)), canvas());
    return QFontMetricsF(f, &canvas()).horizontalAdvance(QString::fromLatin1(a.Text));
  }
  // Width of window 1's x title on the canvas.
  int titleInkWidth() const {
    const GObject* title = axisTitle(1, 0);
    return title ? inkBox(canvas(), savedRect(*title)).width() : 0;
  }
};

// A family named in the settings file draws the axis titles on the canvas
// and, by its PostScript name, in the document.
TEST_F(FontTest, TheSettingsFilesFamilyDrawsTheAxisTitles) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  restartWith("fontName = Liberation Sans Narrow\nPSFontName = Helvetica-Narrow-BoldOblique\n");
  EXPECT_STREQ(bromlet::mFS.textFace, "Liberation Sans Narrow");
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateScatter6);  // SCATTER 6 Win
  const GObject* title = axisTitle(1, 0);
  ASSERT_NE(title, nullptr);
  const auto& a = std::get<GOAnnotation>(title->body);
  const double narrow = textWidth("Liberation Sans Narrow", a), wide = textWidth("Liberation Sans", a);
  ASSERT_LT(narrow, 0.9 * wide) << "the families differ in width";
  EXPECT_NEAR(titleInkWidth(), narrow, 0.1 * narrow);

  const std::string eps = root.file("narrow.eps");
  saveLayoutFromFileMenu(eps);
  const std::string document = readFile(eps);
  EXPECT_EQ(documentName(document, "/dfltFont"), "Helvetica-Narrow-BoldOblique");
  QString inNarrow;
  for (const TextRun& run : documentText(eps))
    if (run.font == "Helvetica-Narrow-BoldOblique") inNarrow += run.text;
  EXPECT_TRUE(inNarrow.contains(QString::fromLatin1(a.Text))) << inNarrow.toStdString();
}

// The font tab of General Settings changes the font of the drawings and
// no font of the main window's own widgets; OK without a change changes
// nothing at all.
TEST_F(FontTest, GeneralSettingsChangeTheDrawingsFontOnly) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateScatter6);
  const QFont application = QApplication::font(), menus = window->menuState().menuBar->font();
  const std::string family = bromlet::mFS.textFace;
  const int before = titleInkWidth();
  ASSERT_GT(before, 0);

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
    dialog.accept();
    dialog.processOK();
    return 1;
  });
  dispatch(cmd::GeneralSettings);
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(bromlet::mFS.textFace, family);
  EXPECT_EQ(titleInkWidth(), before);

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
    dialog.ComboBox1->setCurrentText("Liberation Sans Narrow");
    dialog.accept();
    dialog.processOK();
    return 1;
  });
  dispatch(cmd::GeneralSettings);
  QCoreApplication::processEvents();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_STREQ(bromlet::mFS.textFace, "Liberation Sans Narrow");
  const auto& a = std::get<GOAnnotation>(axisTitle(1, 0)->body);
  EXPECT_NEAR(titleInkWidth(), textWidth("Liberation Sans Narrow", a), 0.1 * textWidth("Liberation Sans Narrow", a));
  EXPECT_EQ(QApplication::font(), application);
  EXPECT_EQ(window->menuState().menuBar->font(), menus);
}

// --- objects outside the windows, and the printed page --------------------

// A title placed beside the layout, outside every window, belongs to the
// page: inside the document's bounding box with every other mark of the
// page, and in the picture of the layout.
TEST_F(PictureTest, AnObjectOutsideEveryWindowIsOnThePageAndInThePicture) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateStation6);
  pickStations({3, 30});
  // Upwards along the canvas's left edge, beside windows 1 and 2.
  auto& a = std::get<GOAnnotation>(gobjectTable().create(GO_ANNOTATION, -1, -1, -1, 1, 0, 0)->body);
  std::strcpy(a.Text, "P16C 2005 5 \xB5m");  // Latin-1 micro sign
  a.x = 1.2f;
  a.y = 10.5f;
  a.Orientation = 90.0f;
  a.ptSize = 14;
  window->views().replot(0);
  const GObject& object = gobjectTable().at(gobjectTable().count() - 1);
  ASSERT_EQ(object.drawn, 1);
  for (int n = 1; n <= 6; ++n) {
    const int* b = viewModel().window(kViewStation, n).pixelBox;
    EXPECT_FALSE(QRect(QPoint(b[0], b[1]), QPoint(b[2], b[3])).intersects(savedRect(object))) << "window " << n;
  }
  EXPECT_TRUE(window->views().layoutGeometry().windowRect(-1).contains(savedRect(object)));

  const std::string eps = root.file("beside.eps");
  saveLayoutFromFileMenu(eps);
  const std::string document = readFile(eps);
  EXPECT_NE(document.find("(P16C 2005 5 \xB5m)"), std::string::npos);
  QString text;
  for (const TextRun& run : documentText(eps)) text += run.text;
  EXPECT_TRUE(text.contains(QString::fromUtf8("5 \u00B5m"))) << "the micro sign printed";
  const BoundingBox box = boundingBoxOf(document);
  const QImage page = renderPostScript(eps, 72);
  ASSERT_FALSE(page.isNull());
  const QRect inside(QPoint(box.left - 1, page.height() - box.top - 1), QPoint(box.right + 1, page.height() - box.bottom + 1));
  const QRect ink = inkBox(page, page.rect());
  EXPECT_TRUE(inside.contains(ink)) << "ink " << ink.left() << "," << ink.top() << " .. " << ink.right() << ","
                                    << ink.bottom() << " box " << inside.left() << "," << inside.top() << " .. "
                                    << inside.right() << "," << inside.bottom();
  const QImage cropped = renderEncapsulated(eps, kPageDpi);
  EXPECT_FALSE(inkBox(cropped, QRect(onPage(savedRect(object).topLeft(), box, kPageDpi),
                                     onPage(savedRect(object).bottomRight(), box, kPageDpi)))
                   .isEmpty())
      << "the title on the page";

  runCommands(exportLine("beside.png", -1, 100));
  const QImage picture = this->picture("beside.png");
  ASSERT_FALSE(picture.isNull());
  EXPECT_FALSE(inkBox(picture, frameOf(-1, 100).of(savedRect(object))).isEmpty()) << "the title in the picture";
}

// How far a frame drawn where `frame` says lies moved on the page: the
// shift under which most of its four edges fall on dark pixels.
QPoint frameShift(const QImage& page, const QRect& frame) {
  constexpr int kSamples = 16;
  const auto onFrame = [&](QPoint shift, int step) {
    int dark = 0;
    for (int k = 0; k < kSamples; k += step) {
      const int x = frame.left() + frame.width() * k / kSamples, y = frame.top() + frame.height() * k / kSamples;
      for (const QPoint p : {QPoint(x, frame.top()), QPoint(x, frame.bottom()), QPoint(frame.left(), y),
                             QPoint(frame.right(), y)}) {
        const QPoint q = p + shift;
        dark += page.rect().contains(q) && isInk(page.pixel(q)) ? 1 : 0;
      }
    }
    return dark;
  };
  QPoint best;
  int most = -1;
  for (int dy = -page.height() / 2; dy <= page.height() / 2; dy += 2)
    for (int dx = -page.width() / 2; dx <= page.width() / 2; dx += 2)
      if (const int dark = onFrame(QPoint(dx, dy), 4); dark > most) {
        most = dark;
        best = QPoint(dx, dy);
      }
  const QPoint coarse = best;
  most = -1;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (const int dark = onFrame(coarse + QPoint(dx, dy), 1); dark > most) {
        most = dark;
        best = coarse + QPoint(dx, dy);
      }
  return best;
}

// On the printed page each window's axis titles keep clear of its tick
// labels: beside the y axis and below the x axis, the ink band of a title
// is no wider than a line of its own text, with the labels' band between it
// and the axis.
TEST_F(PublishedOutputTest, PrintedAxisTitlesKeepClearOfTheTickLabels) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateStation6);
  pickStations({3, 30, 60});
  const std::string pdf = root.file("printed.pdf");
  window->printer()->setOutputFormat(QPrinter::PdfFormat);
  window->printer()->setOutputFileName(QString::fromStdString(pdf));
  prompter.onDialog([](QDialog&) { return 1; });
  dispatch(cmd::Print);
  constexpr int kDpi = 150;
  const QImage page = renderEncapsulated(pdf, kDpi);
  ASSERT_FALSE(page.isNull());

  // The printer's device pixels (its resolution) on the rendered page,
  // the drawing moved as a whole to the middle of the sheet: by as much as
  // window 1's frame lies off the place the page's scale gives it.
  const QRect paint = window->printer()->pageLayout().paintRectPixels(window->printer()->resolution());
  const double device = window->printer()->resolution();
  const double pixelsPerCm = std::min(paint.width() / VX.pageLength, paint.height() / VY.pageLength);
  QPoint moved;
  const auto column = [&](double cm) {
    return static_cast<int>((cm * pixelsPerCm + paint.left()) * kDpi / device) + moved.x();
  };
  const auto row = [&](double cm) {
    return static_cast<int>((paint.height() - cm * pixelsPerCm + paint.top()) * kDpi / device) + moved.y();
  };
  // Viewports shrink to 0.92 and move 1 cm in on paper.
  const auto printed = [](double cm) { return 0.92 * cm + 1.0; };
  const double pagePixelsPerCm = pixelsPerCm * kDpi / device;
  const WindowSettings& first = viewModel().window(kViewStation, 1);
  moved = frameShift(page, QRect(QPoint(column(printed(first.xOffsetCm)), row(printed(first.yOffsetCm + first.yLengthCm))),
                                 QPoint(column(printed(first.xOffsetCm + first.xLengthCm)), row(printed(first.yOffsetCm)))));
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("window " + std::to_string(n));
    const WindowSettings& w = viewModel().window(kViewStation, n);
    const int left = column(printed(w.xOffsetCm)), right = column(printed(w.xOffsetCm + w.xLengthCm));
    const int bottom = row(printed(w.yOffsetCm)), top = row(printed(w.yOffsetCm + w.yLengthCm));
    for (int owner : {0, 1}) {
      const GObject* title = axisTitle(n, owner);
      ASSERT_NE(title, nullptr);
      const auto& a = std::get<GOAnnotation>(title->body);
      // A line of the title's text on paper (1.2 sizes, fonts at 0.8).
      const double line = 1.2 * a.ptSize * 0.8 / 28.35 * pagePixelsPerCm + 2;
      const bool y = owner == 1;
      const int at = y ? column(printed(a.x)) : row(printed(a.y));
      const QRect band = y ? QRect(QPoint(at - static_cast<int>(2 * line), top + 4), QPoint(left - 3, bottom - 4))
                           : QRect(QPoint(left + 4, bottom + 3), QPoint(right - 4, at + static_cast<int>(2 * line)));
      const std::vector<InkRun> runs = inkRuns(page, band, !y, y ? -1 : 1);
      // The title's box: a line left of its anchor (turned upwards), or
      // below it.
      const int near = at, far = y ? at - static_cast<int>(line) : at + static_cast<int>(line);
      const auto titleRun = std::find_if(runs.begin(), runs.end(), [&](const InkRun& r) {
        return std::max(std::min(r.first, r.last), std::min(near, far)) <=
               std::min(std::max(r.first, r.last), std::max(near, far));
      });
      ASSERT_NE(titleRun, runs.end()) << "no title ink " << (y ? "left of the y axis" : "below the x axis");
      EXPECT_LE(std::abs(titleRun->last - titleRun->first) + 1, line) << "title " << owner << " runs into the labels";
      EXPECT_GE(titleRun - runs.begin(), 1) << "no tick labels between the axis and title " << owner;
    }
  }
  // The map's stamp, upwards beside its lower right corner.
  const MapSettings& m = viewModel().map;
  const double mapRight = printed(m.xOffsetCm + m.xLengthCm), mapBottom = printed(m.yOffsetCm);
  EXPECT_FALSE(
      inkBox(page, QRect(QPoint(column(mapRight + 0.1), row(mapBottom + 1.5)), QPoint(column(mapRight + 0.5), row(mapBottom))))
          .isEmpty())
      << "the map's stamp on paper";
}

// --- decorations and smoothness ----------------------------------------------

QRect viewportOf(const int pixelBox[4]) { return {QPoint(pixelBox[0], pixelBox[1]), QPoint(pixelBox[2], pixelBox[3])}; }

int countColour(const QImage& image, QRect area, QRgb colour) {
  area &= image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

// A SURFACE map window shading a variable on a depth surface greys the sea
// floor shallower than that depth, on the screen and in the document.
TEST_F(PublishedOutputTest, SurfaceWindowsOnADepthGreyTheShallowerSeaFloor) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  domainAroundStations();
  dispatch(cmd::TemplateSurface1);  // SURFACE 1 Win
  RCollection& c = window->session().collection;
  const int added = c.variables().isoVarCount;
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<defisovarDlg&>(d);
    dialog.ComboBox1->setCurrentIndex(1);  // temperature
    dialog.ComboBox2->setCurrentIndex(0);  // on the vertical variable
    dialog.LineEdit1->setText("3000");
    dialog.PushButton8->click();
    dialog.processOK();
    return 1;
  });
  dispatch(cmd::IsoSurfaceVariables);
  ASSERT_EQ(c.variables().isoVarCount, added + 1);
  WindowSettings& w = viewModel().window(kViewSurface, 1);
  // Gridded on the first samples' surface: no sea floor to grey.
  w.plotMode = 1;
  w.redraw = 1;
  window->views().replot(0);
  const QRgb grey = paletteColour(7);
  EXPECT_EQ(countColour(canvas(), viewportOf(w.pixelBox), grey), 0);

  w.zVar = added;
  w.zMin = kUnsetRange;
  w.redraw = 1;
  window->views().replot(0);
  const QRect viewport = viewportOf(w.pixelBox);
  // Grey where the bathymetry grid holds the sea floor well above 3000 m
  // (every grid cell round the point under water, none deeper than 2000 m),
  // unless a station dot or coastline is drawn there; not where it lies
  // well below (all deeper than 4000 m): round Hawaii, the Line Islands and
  // the atolls in the deep Pacific.
  const std::string grid = QEL_INSTALL_TREE_DIR "/include/etopo5.bin";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> etopo(std::fopen(grid.c_str(), "rb"), std::fclose);
  ASSERT_TRUE(etopo) << grid;
  setupWindowProjection(viewModel(), c, kViewSurface, 1, false);
  const WindowParams placed = getWindowParams(viewModel(), kViewSurface, 1, false);
  const auto heights = [&](QPoint p) {
    float x = placed.xMin + (placed.xMax - placed.xMin) * static_cast<float>(p.x() - w.pixelBox[0]) /
                                static_cast<float>(w.pixelBox[2] - w.pixelBox[0]);
    float y = placed.yMin + (placed.yMax - placed.yMin) * static_cast<float>(w.pixelBox[3] - p.y()) /
                                static_cast<float>(w.pixelBox[3] - w.pixelBox[1]);
    bromlet::UnProject(&x, &y);
    int highest = -20000, lowest = 20000;
    for (float dx : {-1.0f / 12, 0.0f, 1.0f / 12})
      for (float dy : {-1.0f / 12, 0.0f, 1.0f / 12}) {
        const int h = bromlet::GetEtopoHeight(etopo.get(), x + dx < 0.0f ? x + dx + 360.0f : x + dx, y + dy);
        highest = std::max(highest, h);
        lowest = std::min(lowest, h);
      }
    return std::pair{lowest, highest};
  };
  int shallow = 0, shallowGrey = 0, deep = 0, deepGrey = 0;
  for (int y = viewport.top() + 2; y < viewport.bottom() - 2; y += 2)
    for (int x = viewport.left() + 2; x < viewport.right() - 2; x += 2) {
      const auto [lowest, highest] = heights(QPoint(x, y));
      const QRgb shown = canvas().pixel(x, y);
      const bool greyed = shown == grey;
      if (lowest > -2000 && highest < 0) {
        ++shallow;
        shallowGrey += greyed || isInk(shown);
      } else if (highest < -4000) {
        ++deep;
        deepGrey += greyed;
      }
    }
  EXPECT_GT(shallow, 20) << "sea floor above 2000 m";
  EXPECT_GE(shallowGrey, shallow * 9 / 10) << shallowGrey << " of " << shallow << " shallow points grey";
  EXPECT_GT(deep, 1000);
  EXPECT_LE(deepGrey, deep / 100) << deepGrey << " of " << deep << " deep points grey";

  const std::string eps = root.file("bathymetry.eps");
  saveLayoutFromFileMenu(eps);
  const std::string document = readFile(eps);
  const size_t begin = document.find("%%PS-WINDOW: QEL4.0_Window_1 begin"), end = document.find("QEL_Window_1 end");
  const size_t overlay = document.find("%%PS-OBJECT: BathyOverlay begin");
  ASSERT_NE(overlay, std::string::npos);
  EXPECT_TRUE(begin < overlay && overlay < end);
  EXPECT_EQ(occurrences(document, "%%PS-OBJECT: BathyOverlay begin"), 1);
  const QImage page = renderEncapsulated(eps, kPageDpi);
  ASSERT_FALSE(page.isNull());
  const BoundingBox box = boundingBoxOf(document);
  int greyed = 0, shown = 0;
  for (int y = viewport.top() + 2; y < viewport.bottom() - 2; y += 3)
    for (int x = viewport.left() + 2; x < viewport.right() - 2; x += 3) {
      if (canvas().pixel(x, y) != grey || countColour(canvas(), QRect(x - 1, y - 1, 3, 3), grey) < 9) continue;
      ++greyed;
      shown += colourNear(page, onPage(QPoint(x, y), box, kPageDpi), grey, 2, 4) ? 1 : 0;
    }
  EXPECT_GT(greyed, 10);
  EXPECT_GE(shown, greyed * 8 / 10) << shown << " of " << greyed;
}

// Curves and text are smooth on the screen and in pictures, and drawn the
// same every time; the frames keep their exact pixels; the map carries the
// program's stamp beside its lower right corner on the screen and in the
// picture.
TEST_F(PictureTest, CurvesAreSmoothFramesExactAndTheMapStamped) {
  if (!openP16C()) GTEST_SKIP() << "the public P16C sample is not available";
  dispatch(cmd::TemplateStation6);
  pickStations({3, 30, 60});
  const WindowSettings& w3 = viewModel().window(kViewStation, 3);
  const QRect viewport = viewportOf(w3.pixelBox);
  const auto distinctColours = [](const QImage& image, QRect area) {
    std::vector<QRgb> seen;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (std::find(seen.begin(), seen.end(), image.pixel(x, y)) == seen.end()) seen.push_back(image.pixel(x, y));
    return seen.size();
  };
  // Aliased profiles would show the few colours of the palette only.
  EXPECT_GT(distinctColours(canvas(), viewport.adjusted(2, 2, -2, -2)), 30u);
  for (int y = viewport.top(); y <= viewport.bottom(); ++y)
    ASSERT_EQ(canvas().pixel(viewport.left(), y), paletteColour(w3.axisColor)) << "frame row " << y;
  const QImage first = canvas().copy(viewport);
  viewModel().window(kViewStation, 3).redraw = 1;
  window->views().replot(0);
  EXPECT_EQ(canvas().copy(viewport), first) << "drawn again, the same pixels";

  // The stamp: the program's name written upwards from the map's bottom
  // right of its frame, as long as the name is in the stamp's font (0.65
  // of the map's label size); looked for right of the frame bars, which
  // run the map's whole height.
  const MapSettings& m = viewModel().map;
  const float stampSize = 0.65f * static_cast<float>(DfltFontSize(m.xLengthCm, m.yLengthCm));
  const double name = QFontMetricsF(drawingFont(bromlet::mFS.textFace, fontPixelSize(1, stampSize), canvas()))
                          .horizontalAdvance(gAppName);
  const double bars = std::clamp((m.xLengthCm + m.yLengthCm) * 0.005, 0.01, 0.09) * VX.pixPerPage;
  const int beside = m.pixelBox[2] + static_cast<int>(std::ceil(bars)) + 2;
  const QRect stamp(QPoint(beside, m.pixelBox[3] - static_cast<int>(3 * name)),
                    QPoint(beside + static_cast<int>(VX.pixPerPage / 3), m.pixelBox[3] + 2));
  const auto expectStamp = [&](const QImage& image, const QRect& area, double scale, const char* where) {
    const QRect ink = inkBox(image, area);
    ASSERT_FALSE(ink.isEmpty()) << where;
    EXPECT_NEAR(ink.bottom(), area.bottom() - 2, 0.15 * name * scale + 2) << where << ": from the map's bottom";
    EXPECT_GE(ink.height(), 0.6 * name * scale) << where << ": the name's length";
    EXPECT_LE(ink.height(), 1.1 * name * scale) << where << ": the name's length";
  };
  expectStamp(canvas(), stamp, 1.0, "on the screen");

  runCommands(exportLine("smooth.png", -1, 200) + exportLine("again.png", -1, 200));
  const QImage picture = this->picture("smooth.png");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture, this->picture("again.png"));
  const PictureFrame frame = frameOf(-1, 200);
  EXPECT_GT(distinctColours(picture, frame.of(viewport).adjusted(4, 4, -4, -4)), 30u);
  expectStamp(picture, frame.of(stamp), frame.scale, "in the picture");
}

}  // namespace
}  // namespace qel::test
