// The PostScript document of the canvas through the real main window: a
// layout with objects of every kind over windows of every plot mode renders
// with Ghostscript inside the page's bounding box and with its objects
// where the screen draws them; single windows and the whole layout written
// by Save As and by a command file; the P16C map annotated and saved.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/dialogs/gopannotationdlg.h"
#include "qelmp/views/objects/dialogs/goppathdlg.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "tests/qelmp/mainwin/window/graphics_objects_fixture.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/scatter_windows.h"
#include "tests/qelmp/mainwin/window/screen_on_page.h"
#include "tests/support/ghostscript.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 72;

class GraphicsDocumentTest : public GraphicsObjectsTest {
 protected:
  void SetUp() override {
    GraphicsObjectsTest::SetUp();
    resetPostScriptSettings();
  }
  // The settings dialog accepted as it opens, its options recorded.
  void acceptSettings() {
    prompter.onDialog([this](QDialog& d) {
      auto& dialog = dynamic_cast<pssettingsDlg&>(d);
      shownFit = dialog.CheckBox1->isChecked();
      shownMap = dialog.CheckBox2->isChecked();
      dialog.processOK();
      return 1;
    });
  }
  bool shownFit = false, shownMap = false;
};

TEST_F(GraphicsDocumentTest, TheLayoutWithEveryObjectRendersInsideItsBoxWhereTheScreenDrawsIt) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  openScatter("page");
  showEveryPlotMode();
  placeOneOfEachKind();
  auto& canvasLabel = std::get<GOAnnotation>(gobjectTable().create(GO_ANNOTATION, -1, -1, -1, 1, 0, 0)->body);
  std::strcpy(canvasLabel.Text, "Cruise report");
  canvasLabel.x = 2.0f;
  canvasLabel.y = 2.0f;
  window->views().replot(0);
  const std::string eps = root.file("page.eps");
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(eps, -1, 0), 1);
  const std::string document = readFile(eps);
  for (const char* object : {"QEL_Annotation", "QEL_GOSymbol", "QEL_GOPath", "QEL_GOSymbolSet", "QEL_GOLegendSet",
                             "QEL_GOUnitArrow", "QEL_CollectionStamp"})
    EXPECT_NE(document.find(std::string("%%PS-OBJECT: ") + object + " begin"), std::string::npos) << object;
  EXPECT_NE(document.find("(Cruise report)"), std::string::npos) << "the canvas's own object";
  // Texts are set in the PostScript font of the settings.
  EXPECT_NE(document.find("/dfltFont (" + window->session().settings.font.PSFontName + ") def"), std::string::npos);

  // Fit to page on a portrait page: what the page draws, the collection
  // stamp right below the layout included, fills the printable area along
  // one side and is centred in it; the bounding box holds that ink and
  // reaches no more than a few points beyond it.
  const QImage page = renderPostScript(eps, kDpi);
  ASSERT_FALSE(page.isNull()) << "Ghostscript refused the document";
  const BoundingBox box = boundingBoxOf(document);
  expectBoxHugsTheMarks(box, page, kDpi, 4.0);
  const QRect ink = paintedBox(page, page.rect());
  EXPECT_GE(box.left, 38);
  EXPECT_LE(box.right, 570);
  EXPECT_GE(box.bottom, 38);
  EXPECT_LE(box.top, 802);
  const bool fillsWidth = box.right - box.left >= 520, fillsHeight = box.top - box.bottom >= 750;
  EXPECT_TRUE(fillsWidth || fillsHeight) << box.left << " " << box.bottom << " " << box.right << " " << box.top;
  if (fillsHeight) {
    EXPECT_NEAR(box.left + box.right, 608, 6) << "centred across";
  }
  if (fillsWidth) {
    EXPECT_NEAR(box.bottom + box.top, 840, 6) << "centred up and down";
  }
  // The stamp's program label right below the layout: a few points of
  // white between the layout's lowest ink and the top of the stamp's lines
  // (which stand a point or two above the label).
  const std::string program = "qel" + gAppVersion.section(' ', 0, 0).toStdString();
  double labelTop = -1;
  for (const PrintedText& text : printedTexts(documentText(eps)))
    if (text.text.toStdString() == program) labelTop = text.box.top();
  ASSERT_GT(labelTop, 0) << "no program label " << program;
  const int stampTop = static_cast<int>(labelTop) - 3;
  const std::vector<InkRun> above = inkRuns(page, QRect(QPoint(ink.left(), ink.top()), QPoint(ink.right(), stampTop)), true, -1);
  ASSERT_FALSE(above.empty());
  EXPECT_LE(stampTop - above.front().first, 10) << "white between the layout and the stamp";

  const float scale = documentNumber(document, "/scalefak ");
  const std::vector<float> u = userSystemAfter(document, "%%PS-OBJECT: QEL_GOSymbol begin");
  ASSERT_EQ(u.size(), 8u);
  EXPECT_TRUE(colourNear(page, pagePixel(page, u, scale, 35.6f, 3.0f), paletteColour(4), 2, 3))
      << "the symbol where the screen has it";
  EXPECT_TRUE(colourNear(canvas(), pixelOf(35.6f, 3.0f), paletteColour(4)));
  EXPECT_TRUE(colourNear(page, pagePixel(page, u, scale, 35.5f, 13.0f), paletteColour(6), 2, 3)) << "the polygon";
}

// The station map of a document shows what the screen shows of it: the
// filled bathymetry layers of the default layer sets between the stations,
// and the colour bar of those layers when the map asks for one.
TEST_F(GraphicsDocumentTest, TheMapOfADocumentHoldsTheFilledLayersOfTheScreen) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  openScatter("layers");
  dispatch(cmd::MapMode);  // MAP mode
  MapSettings& m = viewModel().map;
  m.drawColorBar = 1;
  const std::string eps = root.file("map.eps");
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(eps, -1, 0), 1);
  const std::string document = readFile(eps);
  EXPECT_NE(document.find("%%PS-OBJECT: MapColorBar begin"), std::string::npos);
  const QImage page = renderPostScript(eps, kDpi);
  ASSERT_FALSE(page.isNull()) << "Ghostscript refused the document";
  const float scale = documentNumber(document, "/scalefak ");
  const std::vector<float> u = userSystemAfter(document, "%%PS-WINDOW: QEL_MapWindow begin");
  ASSERT_EQ(u.size(), 8u);
  ASSERT_NEAR(u[0], m.projXMin, 1e-3);
  ASSERT_NEAR(u[4], m.projYMin, 1e-3);
  // Points off the grid lines and the stations.
  int layered = 0;
  for (const float fx : {0.13f, 0.47f, 0.83f})
    for (const float fy : {0.17f, 0.71f}) {
      const float x = u[0] + fx * (u[1] - u[0]), y = u[4] + fy * (u[5] - u[4]);
      const QPoint onScreen(m.pixelBox[0] + static_cast<int>((x - m.projXMin) * m.xPixPerUser),
                            m.pixelBox[3] + static_cast<int>((y - m.projYMin) * m.yPixPerUser));
      const QRgb screen = canvas().pixel(onScreen);
      layered += screen != paletteColour(m.backgroundColor);
      EXPECT_TRUE(colourNear(page, pagePixel(page, u, scale, x, y), screen, 2, 3)) << fx << " " << fy;
    }
  EXPECT_GT(layered, 0) << "the screen shows layers over the background";
}

// A picture file draws the layout again at its own resolution, the objects
// with it; the screen keeps its objects and their saved backgrounds.
TEST_F(GraphicsDocumentTest, PicturesDrawTheObjectsAgainAtTheirResolution) {
  openScatter("picture");
  placeOneOfEachKind();
  const QImage screen = canvas().copy();
  const float dpi = 2.0f * VX.pixPerPage * 2.54f;
  ASSERT_EQ(window->saveGraphicsFile(QString::fromStdString(root.file("all.png")), -1, static_cast<int>(dpi)), 1);
  const QImage picture(QString::fromStdString(root.file("all.png")));
  ASSERT_FALSE(picture.isNull());
  // Where a value pair of window 1 lies in the picture: its place on the
  // page at the picture's pixels per cm (the screen's times the scale),
  // less the cut-out's corner.
  const float scale = static_cast<float>(static_cast<int>(dpi)) / (VX.pixPerPage * 2.54f);
  const float height = std::trunc(static_cast<float>(VY.pixExtent) * scale);
  const QRect layout = window->layoutOutput()->windowRect(-1);
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  const QRect area = layout.adjusted(-margin, -margin, margin, margin) & QRect(0, 0, VX.pixExtent, VY.pixExtent);
  const WindowSettings& w1 = viewModel().window(kViewScatter, 1);
  const auto inPicture = [&](float x, float y) {
    const float cmX = w1.xOffsetCm + (x - w1.xMin) / (w1.xMax - w1.xMin) * w1.xLengthCm;
    const float cmY = w1.yOffsetCm + (y - w1.yMin) / (w1.yMax - w1.yMin) * w1.yLengthCm;
    return QPoint(static_cast<int>(cmX * VX.pixPerPage * scale) - static_cast<int>(area.left() * scale),
                  static_cast<int>(height - cmY * VY.pixPerPage * scale) - static_cast<int>(area.top() * scale));
  };
  EXPECT_TRUE(colourNear(picture, inPicture(35.6f, 3.0f), paletteColour(4), 3)) << "the symbol";
  EXPECT_TRUE(colourNear(picture, inPicture(35.5f, 13.0f), paletteColour(6), 3)) << "the polygon";
  const QRect inside(QPoint(w1.pixelBox[0], w1.pixelBox[1]), QPoint(w1.pixelBox[2], w1.pixelBox[3]));
  EXPECT_EQ(canvas().copy(inside), screen.copy(inside)) << "the screen's window as it was";
  for (int i = 0; i < gobjectTable().count(); ++i) {
    const GObject& o = gobjectTable().at(i);
    const bool afterData = getGObjectProperty(o, GOPROP_PARENT) == 1 && getGObjectProperty(o, GOPROP_ORDER) == 1;
    if (afterData) {
      EXPECT_FALSE(o.savedPixmap.isNull()) << "object " << i << " can still be erased on the screen";
    }
  }
}

TEST_F(GraphicsDocumentTest, LandscapeAndUnfittedPagesKeepTheirPlacement) {
  openScatter("placement");
  postScriptSettings().landscape = 1;
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(root.file("land.eps"), -1, 0), 1);
  const std::string land = readFile(root.file("land.eps"));
  EXPECT_NE(land.find("%%PageOrientation: Landscape\n"), std::string::npos);
  EXPECT_NE(land.find("/usrrot? true def"), std::string::npos);
  const BoundingBox turned = boundingBoxOf(land);
  EXPECT_GT(turned.top - turned.bottom, turned.right - turned.left) << "the wide layout stands up on the page";

  postScriptSettings().landscape = 0;
  postScriptSettings().fitToPage = 0;
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(root.file("plain.eps"), -1, 0), 1);
  const std::string plain = readFile(root.file("plain.eps"));
  const float expected =
      0.6f / std::max(VX.pageLength / mCGSCanvas.refPageWidth, VY.pageLength / mCGSCanvas.refPageHeight);
  EXPECT_NEAR(documentNumber(plain, "/scalefak "), expected, 1e-4);
  EXPECT_FLOAT_EQ(postScriptSettings().page.xOrigin, 4.0f);
  EXPECT_FLOAT_EQ(postScriptSettings().page.yOrigin, 15.0f);

  postScriptSettings().showCollectionInfo = 0;
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(root.file("nostamp.eps"), -1, 0), 1);
  EXPECT_EQ(readFile(root.file("nostamp.eps")).find("QEL_CollectionStamp"), std::string::npos);
}

// Save As of data window 3 opens the settings with Fit to Page on and Show
// Map off; cancelling them writes nothing.
TEST_F(GraphicsDocumentTest, SaveAsWritesOneWindowAfterTheSettings) {
  openScatter("single");
  const WindowSettings& w = viewModel().window(kViewScatter, 3);
  window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
  ASSERT_EQ(window->pointer().hitWindow, 3);
  prompter.chooseFileResult(root.file("win3.eps"), 2);
  prompter.onDialog([](QDialog&) { return 0; });
  dispatch(cmd::SaveAs);
  EXPECT_FALSE(fs::exists(root.file("win3.eps")));
  postScriptSettings().fitToPage = 0;
  window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
  prompter.chooseFileResult(root.file("win3.eps"), 2);
  acceptSettings();
  dispatch(cmd::SaveAs);
  EXPECT_TRUE(shownFit);
  EXPECT_FALSE(shownMap);
  const std::string document = readFile(root.file("win3.eps"));
  EXPECT_NE(document.find("%%PS-WINDOW: QEL_Window_3 end"), std::string::npos);
  EXPECT_EQ(document.find("%%PS-WINDOW: QEL_Window_2 end"), std::string::npos) << "only window 3";
  EXPECT_EQ(document.find("QEL_MapWindow"), std::string::npos);
  if (ghostscriptAvailable()) {
    EXPECT_FALSE(renderPostScript(root.file("win3.eps"), kDpi).isNull());
  }
  EXPECT_EQ(prompter.prompts().back().text, "Plot written to: " + root.file("win3.eps"));
}

// A command file opens a collection and writes data window 1 and the whole
// layout as Encapsulated PostScript, without a question.
TEST_F(GraphicsDocumentTest, ACommandFileWritesAWindowAndTheLayoutAsEps) {
  openScatter("batch");
  ASSERT_EQ(saveConfiguration(root.file("scatter"), viewModel(), window->session().collection,
                              window->session().currentStation.picked(), ViewFlags{kViewScatter, false}, 1),
            0);
  viewModel().configChange = ConfigChange::None;
  window->closeAppFile(true);
  writeFile(root.file("run.cmd"), "open_collection " + root.file("batch.var") + "\nload_cfg " +
                                      root.file("scatter.cfg") + "\nexport_graphics " +
                                      root.file("one.eps") + ",1,0\nexport_graphics " + root.file("all.eps") +
                                      ",-1,0\n");
  window->executeCommandFile(QString::fromStdString(root.file("run.cmd")));
  ASSERT_TRUE(fs::exists(root.file("one.eps")));
  ASSERT_TRUE(fs::exists(root.file("all.eps")));
  const std::string one = readFile(root.file("one.eps")), all = readFile(root.file("all.eps"));
  EXPECT_NE(one.find("%%PS-WINDOW: QEL_Window_1 end"), std::string::npos);
  EXPECT_EQ(one.find("%%PS-WINDOW: QEL_Window_2 end"), std::string::npos);
  EXPECT_NE(all.find("%%PS-WINDOW: QEL_Window_2 end"), std::string::npos);
  EXPECT_NE(all.find("%%PS-WINDOW: QEL_MapWindow begin"), std::string::npos);
  for (const RecordedPrompt& p : prompter.prompts()) ADD_FAILURE() << p.caption << ": " << p.text;
  if (!ghostscriptAvailable()) return;
  EXPECT_FALSE(renderPostScript(root.file("one.eps"), kDpi).isNull());
  EXPECT_FALSE(renderPostScript(root.file("all.eps"), kDpi).isNull());
}

// The P16C section on the map: a label and an arrow put on with the tools,
// the layout saved as EPS, and the page rendered.
TEST_F(GraphicsDocumentTest, TheP16CMapTakesALabelAndAnArrowAndIsSavedAsEps) {
  QEL_SHARED_DATA_OR_SKIP(bottle, "whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
  importP16CCollection(temp, root.file("p16c"), bottle, prompter);
  ASSERT_EQ(window->session().collection.openFile(root.file("p16c.var")), 0);
  dispatch(cmd::MapMode);  // MAP mode
  window->display().canvasScrollable = 0;
  const MapSettings& m = viewModel().map;
  const QPoint middle((m.pixelBox[0] + m.pixelBox[2]) / 2, (m.pixelBox[1] + m.pixelBox[3]) / 2);
  answer<gopannotationDlg>([](gopannotationDlg& d) { d.LineEdit1->setText("P16C"); });
  runTool(cmd::AddAnnotation, middle, {[&] { click(middle); }});
  const QPoint tail = middle + QPoint(-60, 40);
  answer<goppathDlg>([](goppathDlg& d) { d.LineWidth->setCurrentIndex(3); });
  runTool(cmd::AddLine, tail, {[&] { click(tail); }, [&] { click(middle + QPoint(-5, 5)); }});
  int labels = 0, lines = 0;
  for (int i = 0; i < gobjectTable().count(); ++i) {
    const GObject& o = gobjectTable().at(i);
    labels += o.type == GO_ANNOTATION && getGObjectProperty(o, GOPROP_PARENT) == 0;
    lines += o.type == GO_LINE;
  }
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(lines, 1);
  const auto& label = std::get<GOAnnotation>(gobjectTable().at(gobjectTable().count() - 2).body);
  // The label keeps the longitude and latitude of the clicked pixel.
  float lon = m.projXMin + static_cast<float>(middle.x() - m.pixelBox[0]) / m.xPixPerUser;
  float lat = m.projYMin + static_cast<float>(middle.y() - m.pixelBox[3]) / m.yPixPerUser;
  bromlet::UnProject(&lon, &lat);
  EXPECT_NEAR(label.x, lon, 0.3f);
  EXPECT_NEAR(label.y, lat, 0.3f);

  window->hitTestCanvas(2, 2);
  prompter.chooseFileResult(root.file("p16c_map.eps"), 2);
  acceptSettings();
  dispatch(cmd::SaveAs);
  const std::string document = readFile(root.file("p16c_map.eps"));
  EXPECT_NE(document.find("(P16C)"), std::string::npos);
  EXPECT_NE(document.find("QEL_GOPath begin"), std::string::npos);
  if (!ghostscriptAvailable()) return;
  EXPECT_FALSE(renderPostScript(root.file("p16c_map.eps"), kDpi).isNull());
}

}  // namespace
}  // namespace qel::test
