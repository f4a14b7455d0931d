// The dialogs of the station map through the real main window: the display
// options move the dots to where the new projection or domain puts them,
// the layer composer adds a layer file that the map then draws in its
// colour, and the gazetteer settings decide which features are marked.
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/gazetteer.h"
#include "bromlet/projection.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/map/dialogs/composemaplayersdlg.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/map_pixels.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Eight stations in the western South Atlantic, stored east of 0..360.
std::pair<float, float> atlanticStation(int n) { return {302.5f + 6.3f * n, -44.3f + 5.9f * n}; }

// The bytes of a ".cdt" file of one closed polygon.
std::string polygonFile(const std::vector<float>& lonLat) {
  std::string bytes;
  const auto put = [&](const void* v) { bytes.append(static_cast<const char*>(v), 4); };
  const int32_t n = static_cast<int32_t>(lonLat.size() / 2);
  put(&n);
  put(&n);
  for (float v : lonLat) put(&v);
  return bytes;
}

QColor mapColour(int index) { return QColor(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

class MapDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
  }
  void open(const std::string& name) {
    makeCollection(temp, root.file(name), 8, {}, atlanticStation);
    ASSERT_EQ(window->session().collection.openFile(root.file(name + ".var")), 0);
  }
  // A command from the map's menus: the pointer over the map.
  void dispatch(int id) {
    window->pointer().hoverKey = 2;
    window->pointer().hitWindow = 0;
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // The map display options edited and closed with OK or Cancel.
  // closed runs once the dialog is closed.
  void queueMapOptions(const std::function<void(mapdoptDlg&)>& edit, bool ok,
                       const std::function<void()>& closed = [] {}) {
    prompter.onDialog([=](QDialog& d) {
      auto& dialog = dynamic_cast<mapdoptDlg&>(d);
      edit(dialog);
      (ok ? dialog.OKButton : dialog.CancelButton)->click();
      closed();
      return dialog.result();
    });
  }
  // Window Properties: Map.
  void mapOptions(const std::function<void(mapdoptDlg&)>& edit, bool ok = true) {
    queueMapOptions(edit, ok);
    dispatch(cmd::WindowProperties);
  }
  const QImage& canvas() const { return *window->canvas()->pixmap; }
  bool colourNear(QPoint p, const QColor& colour, int reach = 1) const {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (canvas().pixelColor(p.x() + dx, p.y() + dy) == colour) return true;
    return false;
  }
  // Every valid station sits at the pixel of its position, with its dot; the
  // list holds exactly the stations inside the domain.
  void expectDotsWhereTheProjectionPutsThem(const std::function<bool(float lon, float lat)>& inside) {
    RCollection& c = window->session().collection;
    const QColor dot = mapColour(viewModel().map.dotColor);
    int k = 0;
    for (int n = 1; n <= 8; ++n) {
      const auto [lon, lat] = atlanticStation(n);
      if (!inside(lon - 360.0f, lat)) continue;
      StationListEntry e;
      ASSERT_TRUE(c.readValidStation(++k, e)) << "station " << n;
      EXPECT_EQ(e.station, n);
      const QPoint pixel = mapPixel(lon, lat);
      EXPECT_NEAR(e.x, pixel.x(), 1) << "station " << n;
      EXPECT_NEAR(e.y, pixel.y(), 1) << "station " << n;
      EXPECT_EQ(canvas().pixelColor(e.x, e.y), dot) << "station " << n;
    }
    EXPECT_EQ(c.selection.validCount, k);
  }
};

TEST_F(MapDialogTest, NewProjectionOrDomainMovesTheDots) {
  struct Case {
    const char* name;
    std::function<void(mapdoptDlg&)> edit;
    int projection;
    std::function<bool(float, float)> inside;
  };
  const auto anywhere = [](float, float) { return true; };
  const Case cases[] = {
      {"mollweide", [](mapdoptDlg& d) { d.ProjectionCombo->setCurrentIndex(5); }, bromlet::kProjMollweide, anywhere},
      {"oblique",
       [](mapdoptDlg& d) {
         d.ProjectionCombo->setCurrentIndex(4);
         d.PoleLonEdit->setText("-30");
         d.PoleLatEdit->setText("-20");
       },
       bromlet::kProjOblique, anywhere},
      // Typed west of east: kept in order.
      {"domain",
       [](mapdoptDlg& d) {
         d.LonMinEdit->setText("-20");
         d.LonMaxEdit->setText("-45");
         d.LatMinEdit->setText("-30");
         d.LatMaxEdit->setText("10");
       },
       bromlet::kProjDefault,
       [](float lon, float lat) { return lon >= -45.0f && lon <= -20.0f && lat >= -30.0f && lat <= 10.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    const QPoint before = mapPixel(atlanticStation(3).first, atlanticStation(3).second);
    mapOptions(c.edit);
    const MapSettings& m = viewModel().map;
    ASSERT_EQ(m.projection, c.projection);
    EXPECT_EQ(m.redraw, 0) << "the map was drawn again";
    EXPECT_LT(m.lonMin, m.lonMax);
    EXPECT_EQ(window->session().collection.selection.criteria.lonMin, m.lonMin) << "the selection follows the domain";
    EXPECT_EQ(window->session().collection.selection.criteria.latMax, m.latMax);
    EXPECT_NE(mapPixel(atlanticStation(3).first, atlanticStation(3).second), before);
    expectDotsWhereTheProjectionPutsThem(c.inside);
    if (c.projection == bromlet::kProjOblique) {
      EXPECT_FLOAT_EQ(m.centerLat, -20.0f);
    }
    EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
    window->closeAppFile(true);
  }
}

// Under the default projection a new pole longitude turns the domain; here
// through Display Options of the map's context menu.
TEST_F(MapDialogTest, PoleLongitudeTurnsTheDomain) {
  open("pole");
  ASSERT_EQ(viewModel().map.lonMin, -180.0f);
  queueMapOptions(
      [](mapdoptDlg& d) {
        EXPECT_EQ(d.PoleLonEdit->text(), "0");
        EXPECT_EQ(d.PoleLatEdit->text(), "0");
        d.PoleLonEdit->setText("30");
      },
      true);
  dispatch(cmd::DisplayOptions);
  const MapSettings& m = viewModel().map;
  EXPECT_FLOAT_EQ(m.lonMin, -150.0f);
  EXPECT_FLOAT_EQ(m.lonMax, 210.0f);
  EXPECT_FLOAT_EQ(m.centerLon, 30.0f);
  EXPECT_FLOAT_EQ(window->session().collection.selection.criteria.lonMin, -150.0f);
  expectDotsWhereTheProjectionPutsThem([](float, float) { return true; });
}

// What OK stores for a projection and pole, before the map is drawn again:
// a pole the domain cannot be seen from replaces it by the globe around the
// pole's longitude.
TEST_F(MapDialogTest, ProjectionAndPoleAsOKStoresThem) {
  struct Case {
    const char* name;
    int projection;  // before
    float centerLat, lonMin, lonMax, latMin, latMax;
    int entry;
    const char* poleLat;  // typed, or null to leave the field
    int storedProjection;
    float storedLat, storedDomain[4];
  };
  const Case cases[] = {
      {"north polar, pole typed", 0, 0, -60, 0, -30, 60, 1, "90", 5, 90, {-210, 150, -90, 90}},
      {"north polar, field left", 0, 0, -60, 0, -30, 60, 1, nullptr, 5, 0, {-60, 0, -30, 60}},
      {"oblique pole far north", 5, -70, -60, 0, -80, -60, 4, "80", 5, 80, {-210, 150, -90, 90}},
      {"mollweide", 0, 0, -60, 0, -30, 60, 5, "75", 4, 0, {-60, 0, -30, 60}},
  };
  open("poles");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapSettings& m = viewModel().map;
    m.projection = c.projection;
    m.centerLon = -30.0f;
    m.centerLat = c.centerLat;
    m.lonMin = c.lonMin;
    m.lonMax = c.lonMax;
    m.latMin = c.latMin;
    m.latMax = c.latMax;
    MapSettings stored;
    int reported = 0;
    queueMapOptions(
        [&](mapdoptDlg& d) {
          EXPECT_EQ(d.PoleLonEdit->text(), "-30");
          d.ProjectionCombo->setCurrentIndex(c.entry);
          if (c.poleLat) d.PoleLatEdit->setText(c.poleLat);
        },
        true, [&] {
          stored = viewModel().map;
          reported = DlgParamBlock.result;
        });
    dispatch(cmd::WindowProperties);
    EXPECT_EQ(stored.projection, c.storedProjection);
    EXPECT_FLOAT_EQ(stored.centerLat, c.storedLat);
    EXPECT_FLOAT_EQ(stored.lonMin, c.storedDomain[0]);
    EXPECT_FLOAT_EQ(stored.lonMax, c.storedDomain[1]);
    EXPECT_FLOAT_EQ(stored.latMin, c.storedDomain[2]);
    EXPECT_FLOAT_EQ(stored.latMax, c.storedDomain[3]);
    EXPECT_EQ(reported, 1) << "a change, for which the command draws the map anew";
  }
}

// OK without an edit changes nothing, and the command's snapshot is put back
// without drawing; Cancel after the Layers defaults leaves the layer sets
// as they were.
TEST_F(MapDialogTest, UnchangedOrCancelledOptionsLeaveTheMapAlone) {
  open("same");
  MapSettings& m = viewModel().map;
  m.centerLon = 5.123457f;  // shown rounded, read back as shown
  m.dotSize = 0.95f;
  m.layerCount[1] = 2;
  const int dotColour = m.dotColor;
  mapOptions([](mapdoptDlg&) {});
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_FLOAT_EQ(m.dotSize, 0.95f);
  EXPECT_FLOAT_EQ(m.centerLon, 5.123457f);
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);

  mapOptions(
      [](mapdoptDlg& d) {
        d.dfltLayers();
        EXPECT_EQ(viewModel().map.layerCount[1], 8) << "the defaults act at once";
        d.DotColorCombo->setCurrentIndex(5);
      },
      false);
  EXPECT_EQ(m.layerCount[1], 2);
  EXPECT_EQ(m.dotColor, dotColour);
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);
}

class LayerComposerTest : public MapDialogTest {
 protected:
  void SetUp() override {
    MapDialogTest::SetUp();
    const std::string coast = temp + "coast/";
    fs::create_directories(coast + "Test/overlays");
    fs::copy_file(sourceDir() + "/data/coast/GlobLR/World.cdt", coast + "Test/World.cdt");
    // A box in the open South Indian Ocean.
    writeFile(coast + "Test/overlays/box.cdt",
              polygonFile({100.0f, -55.0f, 120.0f, -55.0f, 120.0f, -45.0f, 100.0f, -45.0f, 100.0f, -55.0f}));
    writeFile(coast + "Test/overlays/strait.cdt", polygonFile({1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f}));
    window->session().paths.coastDir = coast;
    open("layers");
  }
  // Display options, Layers tab: the data set "Test/", Compose of set 6 with
  // the composer edited.
  void compose(const std::function<void(composemaplayersDlg&)> edit, bool ok = true) {
    queueMapOptions(
        [](mapdoptDlg& d) {
          ASSERT_EQ(d.SeriesCombo->count(), 1);
          EXPECT_EQ(d.SeriesCombo->currentText(), "Test/");
          d.LayerSetList->setCurrentRow(6);
          d.processSetsList();
          ASSERT_TRUE(d.ComposeButton->isEnabled());
          d.ComposeButton->click();
        },
        true);
    prompter.onDialog([=](QDialog& d) {
      auto& composer = dynamic_cast<composemaplayersDlg&>(d);
      EXPECT_EQ(composer.windowTitle(), "post-Topography Layer Set");
      edit(composer);
      (ok ? composer.PushButton2 : composer.PushButton3)->click();
      return composer.result();
    });
    dispatch(cmd::WindowProperties);
  }
  static void addBox(composemaplayersDlg& c) {
    ASSERT_EQ(c.ListBox2->count(), 2);
    EXPECT_EQ(c.ListBox2->item(0)->text(), "box");
    EXPECT_EQ(c.ComboBox3->currentIndex(), 2) << "line: palette colour 0";
    EXPECT_EQ(c.ComboBox4->currentIndex(), 0) << "fill: automatic";
    c.ListBox2->item(0)->setSelected(true);
    c.ComboBox3->setCurrentIndex(1);       // no outline
    c.ComboBox4->setCurrentIndex(12 + 2);  // filled in colour 12
    c.PushButton4->click();
    ASSERT_EQ(c.ListBox1->count(), 1);
    EXPECT_EQ(c.ListBox1->item(0)->text(), "box");
    EXPECT_EQ(c.ComboBox3->currentIndex(), 2) << "nothing selected: the set's defaults again";
    c.ListBox1->item(0)->setSelected(true);
    c.processSelected();
    EXPECT_EQ(c.ComboBox3->currentIndex(), 1) << "the selected layer's own choices";
    EXPECT_EQ(c.ComboBox4->currentIndex(), 12 + 2);
  }
};

TEST_F(LayerComposerTest, AnAddedLayerFileIsDrawnInItsColour) {
  // Off the graticule's lines.
  const QPoint inside = mapPixel(112.3f, -51.7f), outside = mapPixel(130.3f, -51.7f);
  EXPECT_NE(canvas().pixelColor(inside), mapColour(12));
  compose(addBox);
  const MapSettings& m = viewModel().map;
  ASSERT_EQ(m.layerCount[6], 1);
  const MapLayer& layer = viewModel().layerSets.layers[6][0];
  EXPECT_STREQ(layer.fileName, "box.cdt");
  EXPECT_EQ(layer.lineColor, -1);
  EXPECT_EQ(layer.fillColor, 12);
  EXPECT_STREQ(m.coastlineSet, "Test/");
  EXPECT_EQ(canvas().pixelColor(inside), mapColour(12));
  EXPECT_NE(canvas().pixelColor(outside), mapColour(12));
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
}

// Cancel and Escape both put the set back as it was.
TEST_F(LayerComposerTest, LeavingTheComposerButByOKKeepsTheSet) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    compose(
        [=](composemaplayersDlg& c) {
          addBox(c);
          if (escape) c.reject();
        },
        false);
    EXPECT_EQ(viewModel().map.layerCount[6], 0);
  }
  EXPECT_NE(canvas().pixelColor(mapPixel(112.3f, -51.7f)), mapColour(12));
}

class GazetteerTest : public MapDialogTest {
 protected:
  void SetUp() override {
    MapDialogTest::SetUp();
    const std::string folder = temp + "include/gazetteers/";
    fs::create_directories(folder);
    fs::copy_file(sourceDir() + "/data/include/gazetteers/GazetteerGEBCO.gzt", folder + "GazetteerGEBCO.gzt");
    writeFile(folder + "Ridges.gzt",
              "% GZT01: ridges\n%\n%\n%\n%\n%\n%\n%\nFeature;Type;Pieces\n%---\n"
              "Mid-Atlantic Ridge;Ridge;1;330;10\nWalvis Ridge;Ridge;1;5;-25\nRidge Deep;Deep;1;60;-40\n"
              "Romanche Trench;Trench;1;341;0\n");
    window->session().paths.includeDir = temp + "include/";
    open("gazetteer");
  }
  // Gazetteer settings: database, name and type filters, marker colour 12.
  void settings(const char* database, const char* name, const char* type) {
    prompter.onDialog([=](QDialog& d) {
      auto& dialog = dynamic_cast<setgazetteerDlg&>(d);
      dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText(database));
      dialog.newDataBase();
      dialog.LineEdit1->setText(name);
      dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText(type));
      dialog.ComboBox3->setCurrentIndex(12);
      dialog.PushButton1->click();
      return 1;
    });
    dispatch(cmd::GazetteerChoice);
  }
  // The features marked: those whose point carries a marker of colour 12.
  std::vector<std::string> marked() const {
    const std::pair<const char*, std::pair<float, float>> features[] = {{"Mid-Atlantic Ridge", {330.0f, 10.0f}},
                                                                        {"Walvis Ridge", {5.0f, -25.0f}},
                                                                        {"Ridge Deep", {60.0f, -40.0f}},
                                                                        {"Romanche Trench", {341.0f, 0.0f}}};
    std::vector<std::string> names;
    for (const auto& [name, at] : features)
      if (canvas().pixelColor(mapPixel(at.first, at.second)) == mapColour(12)) names.push_back(name);
    return names;
  }
};

TEST_F(GazetteerTest, SettingsFilterTheFeaturesMarkedOnTheMap) {
  using Names = std::vector<std::string>;
  settings("Ridges", "Ridge", "ridge");
  ASSERT_TRUE(window->display().gazetteerShown);
  EXPECT_STREQ(viewModel().gazetteer.gazetteerName, "Ridges.gzt");
  EXPECT_STREQ(viewModel().gazetteer.nameFilter, "ridge");
  EXPECT_EQ(viewModel().gazetteer.markerColor, 12);
  EXPECT_EQ(marked(), (Names{"Mid-Atlantic Ridge", "Walvis Ridge"}));
  EXPECT_EQ(currentGazetteer().markCount, 2);

  window->viewHooks().togglePopupWindow();  // a popup open over the old marks goes with the command
  ASSERT_NE(window->popupWin(), nullptr);
  settings("Ridges", "mid", "<any>");
  EXPECT_EQ(window->popupWin(), nullptr);
  EXPECT_EQ(marked(), (Names{"Mid-Atlantic Ridge"}));

  settings("Ridges", "", "trench");
  EXPECT_EQ(marked(), (Names{"Romanche Trench"}));

  settings("none", "", "<any>");
  EXPECT_FALSE(window->display().gazetteerShown);
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(currentGazetteer().featureCount, 0);
  EXPECT_TRUE(prompter.prompts().empty());
}

// The dialog shows the settings: "none" while the gazetteer is off, else the
// database in use with its types and the stored filters; another database
// offers its own types and clears the name.
TEST_F(GazetteerTest, DialogStartsFromTheSettings) {
  std::snprintf(viewModel().gazetteer.gazetteerName, sizeof viewModel().gazetteer.gazetteerName, "Ridges.gzt");
  const auto items = [](const QComboBox* combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
    return texts;
  };
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<setgazetteerDlg&>(d);
    EXPECT_EQ(items(dialog.ComboBox1), (std::vector<std::string>{"none", "GazetteerGEBCO", "Ridges"}));
    EXPECT_EQ(dialog.ComboBox1->currentText(), "none");
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::GazetteerChoice);
  EXPECT_EQ(DlgParamBlock.result, 0) << "off and left off";
  EXPECT_FALSE(window->display().gazetteerShown);

  settings("Ridges", "Walvis", "ridge");
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<setgazetteerDlg&>(d);
    EXPECT_EQ(dialog.ComboBox1->currentText(), "Ridges");
    EXPECT_EQ(items(dialog.ComboBox2), (std::vector<std::string>{"<any>", "deep", "ridge", "trench"}));
    EXPECT_EQ(dialog.ComboBox2->currentText(), "ridge");
    EXPECT_EQ(dialog.LineEdit1->text(), "walvis");
    EXPECT_EQ(dialog.LineEdit2->text(), "0.8");
    EXPECT_EQ(dialog.ComboBox3->currentIndex(), 12);
    dialog.ComboBox1->setCurrentIndex(1);
    dialog.newDataBase();
    EXPECT_EQ(items(dialog.ComboBox2), (std::vector<std::string>{"<any>", "deep", "fracture zone"}));
    EXPECT_EQ(dialog.ComboBox2->currentText(), "<any>");
    EXPECT_TRUE(dialog.LineEdit1->text().isEmpty());
    dialog.PushButton2->click();
    return 0;
  });
  dispatch(cmd::GazetteerChoice);
  EXPECT_TRUE(window->display().gazetteerShown);
  EXPECT_STREQ(viewModel().gazetteer.gazetteerName, "Ridges.gzt");
  EXPECT_STREQ(viewModel().gazetteer.nameFilter, "walvis");
  EXPECT_EQ(marked(), (std::vector<std::string>{"Walvis Ridge"}));
}

// A filter no feature passes: the gazetteer is shown, nothing is marked, and
// the user hears why.
TEST_F(GazetteerTest, NoFeatureInsideTheDomainIsReported) {
  settings("Ridges", "atlantis", "<any>");
  EXPECT_TRUE(window->display().gazetteerShown);
  EXPECT_TRUE(marked().empty());
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Drawing Gazetteer Features ...");
  EXPECT_EQ(prompter.prompts()[0].text, "No valid feature inside map domain!");
}

}  // namespace
}  // namespace qel::test
