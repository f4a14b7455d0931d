// The station map of the real main window: dots where the projection puts
// them, the valid-station list, the configuration list kept across a close,
// the map's context menu, undo of a map command and a public section.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringLiteral>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "bromlet/bathymetry.h"
#include "bromlet/gazetteer.h"
#include "bromlet/projection.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_layer_file.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/map_layer_sets.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/map_pixels.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Eight stations well apart and off the graticule lines; station 5 holds
// depths only and fails a selection that requires temperature.
std::pair<float, float> stationPosition(int n) { return {302.5f + 6.3f * n, -44.3f + 5.9f * n}; }

class StationMapTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
  }

  void open(const std::string& name, int count = 8) {
    if (!fs::exists(root.file(name + ".var"))) makeCollection(temp, root.file(name), count, {5}, stationPosition);
    ASSERT_EQ(window->session().collection.openFile(root.file(name + ".var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  void redrawMap() {
    viewModel().map.redraw = 1;
    window->views().replot(0);
  }
  QColor dotColour() const {
    const int c = viewModel().map.dotColor;
    return QColor(Vcolor[c][0], Vcolor[c][1], Vcolor[c][2]);
  }
  // Opens name, moves its map domain and queues Yes to the save question
  // with name + "_view.cfg" as the configuration's file.
  void changeDomainAndQueueSave(const std::string& name, float lonMin, float latMin, float lonMax, float latMax) {
    open(name);
    ASSERT_EQ(clampMapDomain(viewModel(), window->session().collection, lonMin, latMin, lonMax, latMax), 1);
    viewModel().configChange = ConfigChange::Unsaved;
    redrawMap();
    prompter.answer("&Yes");
    prompter.chooseFileResult(root.file(name + "_view.cfg"));
  }
  // The one question was the save question; the configuration and the list
  // naming it were written.
  void expectConfigurationSaved(const std::string& name) {
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].caption, "Saving Configuration As ...");
    EXPECT_TRUE(fs::exists(root.file(name + "_view.cfg")));
    EXPECT_EQ(readFile(root.file(name + ".cfl")).substr(0, name.size() + 6), name + "_view\n");
  }
  bool dotNear(const QImage& image, QPoint p, int reach = 1) const {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (image.pixelColor(p.x() + dx, p.y() + dy) == dotColour()) return true;
    return false;
  }
};

// Both projections: each selected station's dot and list record sit at the
// pixel of its projected position; the station that fails the selection has
// neither.
TEST_F(StationMapTest, DotsAndListRecordsSitWhereTheProjectionPutsThem) {
  open("dots");
  window->session().collection.selection.criteria.requiredVars[0] = 2;
  window->session().collection.selection.criteria.requiredCount = 1;
  for (int projection : {bromlet::kProjDefault, bromlet::kProjMollweide}) {
    SCOPED_TRACE(projection);
    viewModel().map.projection = projection;
    redrawMap();
    RCollection& c = window->session().collection;
    ASSERT_EQ(c.selection.validCount, 7);
    const QImage& canvas = *window->canvas()->pixmap;
    int k = 0;
    for (int n = 1; n <= 8; ++n) {
      const auto [lon, lat] = stationPosition(n);
      const QPoint pixel = mapPixel(lon, lat);
      if (n == 5) {
        EXPECT_FALSE(dotNear(canvas, pixel)) << "no dot for the unselected station";
        continue;
      }
      StationListEntry e;
      ASSERT_TRUE(c.readValidStation(++k, e));
      EXPECT_EQ(e.station, n);
      EXPECT_NEAR(e.lon, lon - 360.0f, 1e-3);
      EXPECT_NEAR(e.lat, lat, 1e-4);
      EXPECT_NEAR(e.x, pixel.x(), 1);
      EXPECT_NEAR(e.y, pixel.y(), 1);
      EXPECT_EQ(canvas.pixelColor(e.x, e.y), dotColour()) << "station " << n;
    }
    EXPECT_EQ(window->session().currentStation.cursor().index, 1);
  }
}

TEST_F(StationMapTest, ACollectionWithoutConfigurationOpensWithTheDefaultView) {
  open("fresh");
  const MapSettings& m = viewModel().map;
  EXPECT_EQ(window->session().runStatus.viewMode(), kViewStation);
  EXPECT_FLOAT_EQ(m.lonMin, -180.0f);
  EXPECT_FLOAT_EQ(m.latMax, 90.0f);
  EXPECT_EQ(viewModel().windowCounts[kViewStation], 6);
  EXPECT_EQ(viewModel().configuration, root.file("fresh"));
  EXPECT_FALSE(fs::exists(root.file("fresh.cfl")));
  window->closeAppFile(false);
  EXPECT_TRUE(fs::exists(root.file("fresh.cfl"))) << "written where the collection closes";
}

// Open, change the map domain, close answering Yes to the save question,
// reopen: the domain is back.
TEST_F(StationMapTest, ConfigurationListBringsTheSavedViewBack) {
  changeDomainAndQueueSave("trip", -60.0f, -50.0f, 0.0f, 10.0f);
  ASSERT_EQ(window->closeAppFile(false), 1);
  expectConfigurationSaved("trip");

  resetViewModel();
  open("trip");
  const MapSettings& m = viewModel().map;
  EXPECT_FLOAT_EQ(m.lonMin, -60.0f);
  EXPECT_FLOAT_EQ(m.lonMax, 0.0f);
  EXPECT_FLOAT_EQ(m.latMin, -50.0f);
  EXPECT_FLOAT_EQ(m.latMax, 10.0f);
  EXPECT_EQ(viewModel().configuration, root.file("trip_view"));
  EXPECT_EQ(window->session().collection.selection.validCount, 8);
}

TEST_F(StationMapTest, RightClickOnTheMapOpensTheMapMenu) {
  window->createMenuBar();
  open("menu");
  const QRect map = window->layoutOutput()->windowRect(0);
  ASSERT_FALSE(map.isEmpty());
  const MapSettings& m = viewModel().map;
  const QPoint inside((m.pixelBox[0] + m.pixelBox[2]) / 2, (m.pixelBox[1] + m.pixelBox[3]) / 2);
  QWidget* shown = nullptr;
  QTimer::singleShot(0, [&] {
    shown = QApplication::activePopupWidget();
    if (shown) shown->close();
  });
  QTest::mouseClick(window->canvas(), Qt::RightButton, Qt::NoModifier, inside);
  EXPECT_EQ(shown, window->menu(MenuKey::Map));
  EXPECT_EQ(window->pointer().hitWindow, 0);
  EXPECT_TRUE(window->statusParts().progressLabel->text().startsWith("Map:  "));
}

TEST_F(StationMapTest, UndoAfterGlobalMapRestoresTheEarlierDomain) {
  open("undo");
  ASSERT_EQ(clampMapDomain(viewModel(), window->session().collection, -45.0f, -40.0f, 5.0f, 10.0f), 1);
  redrawMap();
  dispatch(cmd::GlobalMap);  // Global Map
  EXPECT_FLOAT_EQ(viewModel().map.latMin, -90.0f);
  EXPECT_FLOAT_EQ(viewModel().map.latMax, 90.0f);
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  dispatch(cmd::UndoLastChange);  // Undo last Change
  const MapSettings& m = viewModel().map;
  EXPECT_FLOAT_EQ(m.lonMin, -45.0f);
  EXPECT_FLOAT_EQ(m.lonMax, 5.0f);
  EXPECT_FLOAT_EQ(m.latMin, -40.0f);
  EXPECT_FLOAT_EQ(m.latMax, 10.0f);
  EXPECT_EQ(window->session().collection.selection.criteria.latMin, -40.0f) << "the selection follows the domain";
  EXPECT_EQ(window->views().viewUndo().level(), -1);
  EXPECT_TRUE(prompter.prompts().empty());
}

// The public P16C section imported through the window's own WHP bottle
// command into an empty collection: the command's full map pass puts one
// dot per station on the real canvas, as a grab of the widget shows it.
TEST_F(StationMapTest, PublicSectionImportedThroughTheImportCommandShowsOneDotPerStation) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
  makeEmptyWhpBottleCollection(temp, root.file("p16c"));
  ASSERT_EQ(window->session().collection.openFile(root.file("p16c.var")), 0);
  EXPECT_EQ(window->session().collection.selection.validCount, 0);
  prompter.chooseFileResult(path);
  // The start-up's identification questions: the user names the third
  // variable as salinity.
  window->installDerivedVariableDialogs();
  prompter.onDialog([](QDialog& d) {
    auto& choice = dynamic_cast<identifyvarDlg&>(d);
    choice.ListBox1->setCurrentRow(2);
    EXPECT_TRUE(choice.ListBox1->currentItem()->text().startsWith("SALNTY"));
    choice.PushButton1->click();
    return 1;
  });
  prompter.onDialog([](QDialog& d) {
    auto& options = dynamic_cast<ImportOptionsDialog&>(d);
    options.processOK();
    return 1;
  });
  prompter.answer("&OK");  // the summary
  dispatch(cmd::ImportWhpBottleFile);
  ASSERT_FALSE(prompter.prompts().empty());
  EXPECT_EQ(prompter.prompts().back().text, "107 Stations Imported from\n\n" + path);
  RCollection& c = window->session().collection;
  ASSERT_EQ(c.stationCount, 107);
  EXPECT_EQ(c.selection.validCount, c.stationCount);
  const QImage grab = window->canvas()->grab().toImage();
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(k, e));
    EXPECT_NEAR(e.lon, -151.0f, 5.0f);  // along 150 W
    const QPoint pixel = mapPixel(e.lon, e.lat);
    EXPECT_NEAR(e.x, pixel.x(), 1);
    EXPECT_NEAR(e.y, pixel.y(), 1);
    EXPECT_TRUE(dotNear(grab, QPoint(e.x, e.y), 2)) << "station " << e.station;
  }
  // Away from the section there are no dots.
  EXPECT_FALSE(dotNear(grab, mapPixel(-30.0f, -45.0f), 3));
  setVariableQuestions(nullptr);
}

// The default "Ocean Bathymetry" layers fill each depth band of the ocean in
// the automatic colour of the deepest layer that does not cover it. Depths
// come from the installation's 5-minute grid at points whose neighbourhood
// of a degree lies in one band, away from its limits.
TEST_F(StationMapTest, DefaultBathymetryLayersShadeTheDepthBands) {
  const std::string grid = QEL_INSTALL_TREE_DIR "/include/etopo5.bin";
  ASSERT_TRUE(fs::exists(grid)) << grid << " is made by the build";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> etopo(std::fopen(grid.c_str(), "rb"), std::fclose);
  ASSERT_TRUE(etopo);
  open("bathymetry", 0);
  dispatch(cmd::MapMode);  // the MAP mode: the map fills the page
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewMap);
  const MapSettings& m = viewModel().map;
  ASSERT_EQ(m.layerCount[1], 8);

  const float limits[] = {6000, 5000, 4000, 3000, 2000, 1000, 500};
  // The layer whose area (shallower than its depth) tops a depth: 0 the
  // background, k the layer of limits[k - 1]; -1 near a limit.
  const auto band = [&](float depth) {
    int k = 0;
    for (int i = 0; i < 7; ++i) {
      if (std::abs(depth - limits[i]) < 150.0f) return -1;
      if (depth < limits[i]) k = i + 1;
    }
    return k;
  };
  const QImage& canvas = *window->canvas()->pixmap;
  int checked = 0;
  std::set<int> layers;
  for (float lon = -176.3f; lon < 180.0f; lon += 7.3f) {
    for (float lat = -71.9f; lat < 80.0f; lat += 6.1f) {
      if (std::abs(std::remainder(lon, 30.0f)) < 1.5f || std::abs(std::remainder(lat, 30.0f)) < 1.5f) continue;
      int k = -2;
      for (float dlon = -1.0f; dlon <= 1.0f && k != -1; dlon += 1.0f / 12.0f)
        for (float dlat = -1.0f; dlat <= 1.0f && k != -1; dlat += 1.0f / 12.0f) {
          const float depth = -bromlet::GetEtopoHeight(etopo.get(), std::fmod(lon + dlon + 360.0f, 360.0f), lat + dlat);
          const int here = depth < 600.0f ? -1 : band(depth);
          k = k == -2 || k == here ? here : -1;
        }
      if (k < 0) continue;
      const int colour = rampColorIndex(k, 8, 1, 145, 159);
      const QPoint pixel = mapPixel(lon, lat);
      EXPECT_EQ(canvas.pixelColor(pixel), QColor(Vcolor[colour][0], Vcolor[colour][1], Vcolor[colour][2]))
          << lon << " " << lat << " layer " << k;
      ++checked;
      layers.insert(k);
    }
  }
  EXPECT_GE(checked, 20);
  EXPECT_GE(layers.size(), 3u) << "points of several depth bands";
}

// Escape pressed while a full map pass draws the layers leaves the layers
// after it out; the next full pass draws them. The default bathymetry
// layers fill in colours 145..159.
TEST_F(StationMapTest, EscapeInterruptsTheLayersOfAFullMapPass) {
  open("escape");
  dispatch(cmd::MapMode);  // the MAP mode
  const auto bathymetryPixels = [this] {
    const QImage& canvas = *window->canvas()->pixmap;
    std::set<QRgb> ramp;
    for (int c = 145; c <= 159; ++c) ramp.insert(qRgb(Vcolor[c][0], Vcolor[c][1], Vcolor[c][2]));
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) count += ramp.count(canvas.pixel(x, y)) ? 1 : 0;
    return count;
  };
  const int drawn = bathymetryPixels();
  ASSERT_GT(drawn, 1000);
  mCGS.idle = 1;
  const QString escape = QStringLiteral("\x1b");
  QCoreApplication::postEvent(window.data(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, escape));
  redrawMap();
  EXPECT_EQ(bathymetryPixels(), 0);
  EXPECT_EQ(window->session().collection.selection.validCount, 8) << "the stations are still listed";
  redrawMap();
  EXPECT_EQ(bathymetryPixels(), drawn);
}

// With the gazetteer shown every map pass, full or light, marks its features
// inside the domain where the projection puts them; a closing collection
// frees the gazetteer and switches it off.
TEST_F(StationMapTest, ShownGazetteerIsMarkedByEveryMapPass) {
  open("gazetteer");
  bromlet::Gazetteer& gz = currentGazetteer();
  viewModel().gazetteer.markerColor = 6;
  viewModel().gazetteer.markerSize = 0.8f;
  ASSERT_GT(bromlet::GazetteerLoad((sourceDir() + "/data/include/gazetteers/GazetteerGEBCO.gzt").c_str(), &gz), 0);
  window->display().gazetteerShown = true;
  const QColor ink(Vcolor[6][0], Vcolor[6][1], Vcolor[6][2]);
  // Single-point features (the deeps): their one mark at their projected point.
  const auto checkMarks = [&] {
    const QImage& canvas = *window->canvas()->pixmap;
    int checked = 0;
    for (int k = 0; k < gz.markCount; ++k) {
      const int f = gz.markFeature[k];
      const int16_t* piece = gz.pieces.data() + gz.pieceEntry[f];
      if (piece[0] != 1 || piece[1] != 1) continue;
      const QPoint expected = mapPixel(gz.lon[gz.firstPoint[f]], gz.lat[gz.firstPoint[f]]);
      EXPECT_NEAR(gz.markX[k], expected.x(), 1) << bromlet::gazetteerName(gz, f);
      EXPECT_NEAR(gz.markY[k], expected.y(), 1) << bromlet::gazetteerName(gz, f);
      EXPECT_EQ(canvas.pixelColor(gz.markX[k], gz.markY[k]), ink) << bromlet::gazetteerName(gz, f);
      ++checked;
    }
    return checked;
  };
  redrawMap();
  EXPECT_GT(checkMarks(), 10);
  gz.markCount = 0;
  window->views().stationMap().drawStationMap(window->canvas()->painter);
  EXPECT_GT(checkMarks(), 10) << "the light pass marks them again";

  ASSERT_EQ(window->closeAppFile(true), 1);
  EXPECT_FALSE(window->display().gazetteerShown);
  EXPECT_EQ(gz.featureCount, 0);
  EXPECT_TRUE(gz.lon.empty());
}

// A window destroyed without close(): the collection closes through the
// views as a close does, asking to save the changed configuration and
// writing the configuration list, which brings the view back in a new window.
TEST_F(StationMapTest, DestroyingTheWindowClosesTheCollectionThroughTheViews) {
  changeDomainAndQueueSave("gone", -70.0f, -55.0f, 10.0f, 20.0f);
  delete window.data();
  deleteClosedWindows();
  ASSERT_TRUE(window.isNull());
  expectConfigurationSaved("gone");

  resetViewModel();
  window = new RAppWindow(qApp);
  useInstallationPaths();
  window->session().paths.coastDir = sourceDir() + "/data/coast/";
  open("gone");
  EXPECT_FLOAT_EQ(viewModel().map.lonMin, -70.0f);
  EXPECT_FLOAT_EQ(viewModel().map.latMax, 20.0f);
}

// The coastline is drawn several times per map (filled, outlined, again over
// the dots, on each redraw and export) from records read once: opening the
// collection and exporting its map read the file once. A file replaced on
// the disk is read anew and drawn as it now is.
TEST_F(StationMapTest, AnOpenAndAnExportReadTheCoastlineFileOnce) {
  const std::string coast = root.file("coast") + "/";
  fs::copy(sourceDir() + "/data/coast/", coast, fs::copy_options::recursive);
  window->session().paths.coastDir = coast;
  open("coastline");
  const MapSettings& m = viewModel().map;
  ASSERT_GT(m.layerCount[kLayerKindCoastlines], 0);
  const std::string file =
      layerFolderPath(coast, m.coastlineSet, "") + viewModel().layerSets.layers[kLayerKindCoastlines][0].fileName;
  const QString picture = QString::fromStdString(root.file("map.png"));
  ASSERT_EQ(window->saveGraphicsFile(picture, 0, 150), 1);
  EXPECT_EQ(mapLayerFileReads(file), 1) << file;
  const QImage withCoast(picture);

  // Emptied, the file is read again and the map loses its coastline.
  fs::resize_file(file, 0);
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  ASSERT_EQ(window->saveGraphicsFile(picture, 0, 150), 1);
  EXPECT_EQ(mapLayerFileReads(file), 2);
  EXPECT_NE(QImage(picture), withCoast);
}

// Each drawing of the map draws its coastline once, over the stations: the
// map's document fills the land of the coastline file once, under the
// station positions, and outlines it once, after them; a picture of the map
// at the screen's resolution is the screen's map after a full pass, pixel
// for pixel. A second coat of the smoothed outline, in the picture or on
// the screen, would darken its edge.
TEST_F(StationMapTest, EachDrawingOfTheMapOutlinesTheCoastlineOnce) {
  // A screen of 50 pixels per cm (127 dots per inch): a picture at the
  // screen's resolution is drawn at the screen's own scale.
  window->canvasLayout().canvasWidth = static_cast<int>(std::ceil(50.0f * window->canvasLayout().pageWidth));
  window->canvasLayout().canvasHeight = static_cast<int>(std::ceil(50.0f * window->canvasLayout().pageHeight));
  window->applyCanvasLayout();
  ASSERT_EQ(VX.pixPerPage, 50.0f);
  open("coastline");
  dispatch(cmd::MapMode);  // the MAP mode: the map alone on the canvas
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewMap);
  redrawMap();
  const MapSettings& m = viewModel().map;
  ASSERT_GT(m.layerCount[kLayerKindCoastlines], 0);
  ASSERT_STREQ(viewModel().layerSets.layers[kLayerKindCoastlines][0].fileName, "World.cdt");

  fs::copy_file(sourceDir() + "/data/bin_lx/PSGraph.ps", install + "bin_lx/PSGraph.ps");
  const std::string eps = root.file("map.eps");
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(eps, 0, 0), 1);
  EXPECT_TRUE(coastlineOnceOverTheStations(readFile(eps)));

  const QImage screen = window->canvas()->pixmap->convertToFormat(QImage::Format_RGB32);
  const QString file = QString::fromStdString(root.file("map.png"));
  ASSERT_EQ(window->saveGraphicsFile(file, 0, 127), 1);
  const QImage picture = QImage(file).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(picture.isNull());
  // The picture is cut from the canvas at the map's rectangle with a margin.
  const int margin = static_cast<int>(VX.pixPerPage * 0.35f);
  const QRect cut = window->layoutOutput()->windowRect(0).adjusted(-margin, -margin, margin, margin) &
                    QRect(0, 0, VX.pixExtent, VY.pixExtent);
  const QRect map(QPoint(m.pixelBox[0], m.pixelBox[1]), QPoint(m.pixelBox[2], m.pixelBox[3]));
  const QImage shown = screen.copy(map), drawn = picture.copy(map.translated(-cut.topLeft()));
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0) << "of " << shown.width() * shown.height();
  EXPECT_EQ(window->canvas()->pixmap->convertToFormat(QImage::Format_RGB32), screen) << "the screen as it was";
}

// Cancel cannot keep a window that is being destroyed: the collection is
// closed all the same and the configuration list written.
TEST_F(StationMapTest, DestroyingTheWindowAfterCancelStillClosesTheCollection) {
  open("cancelled");
  viewModel().configChange = ConfigChange::Unsaved;
  prompter.answer("&Cancel");
  const std::string valPath = window->session().collection.selection.valPath;
  delete window.data();
  deleteClosedWindows();
  EXPECT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(fs::exists(root.file("cancelled.cfl")));
  EXPECT_FALSE(fs::exists(valPath)) << "the temporary station lists are removed";
}

}  // namespace
}  // namespace qel::test
