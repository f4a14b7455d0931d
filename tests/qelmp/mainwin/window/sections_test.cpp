// Sections through the real main window: a section file loaded on the
// public P16C stations selects the stations of its band along 150 W, at
// their distances along the spine, with the sea floor of their depths drawn
// under the section windows; the characteristics dialog, saving and
// undefining a section; the section kept by Save Configuration As.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/bathymetry.h"
#include "bromlet/geometry.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "platform/textfile.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/gvrefleveldlg.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/mainwin/textfilewindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/dialogs/doptproperties.h"
#include "qelmp/views/dialogs/setseccharDlg.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/plotvalues/dialogs/oaexportdlg.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/failing_viewer.h"
#include "tests/qelmp/mainwin/window/gridding_dialogs.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/line_pixels.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr float kSpineLon = -150.0f;
constexpr float kSpineSouth = -20.0f, kSpineNorth = 20.0f;
// Degrees of longitude the band reaches to each side: the P16C stations lie
// along 151 W in the south and bend to 154.5 W in the north; the nearest
// ones to the band's edge lie 0.05 degrees inside and outside it.
constexpr float kBandHalfLon = 1.4f;

// A made-up section along 30 W: temperature falls by 1 degree per 100 m and
// rises by 1 degree per 500 km northward, so that 15 degrees lies at
// z = 1000 + x / 5 m at the distance x (km) from the spine's start.
constexpr float kFieldLon = 330.0f;
constexpr float kFieldSouth = -11.0f, kFieldNorth = 11.0f;

class SectionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    window->session().paths.includeDir = install + "include/";
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // The P16C collection open, its map domain around the section, SECTION mode.
  bool openP16CInSectionMode() {
    const std::string path = sharedDataFile("whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
    if (path.empty()) return false;
    importP16CCollection(temp, root.file("p16c"), path, prompter);
    if (window->session().collection.openFile(root.file("p16c.var")) != 0) return false;
    clampMapDomain(viewModel(), window->session().collection, -165.0f, -25.0f, -135.0f, 25.0f);
    dispatch(cmd::SectionMode);  // SECTION Mode
    return window->session().runStatus.viewMode() == kViewSection;
  }
  // The mean width (stored) that makes the band reach halfLon degrees of
  // longitude to each side of a meridian spine on the current map.
  static float widthForHalfLon(float halfLon) {
    const MapSettings& m = viewModel().map;
    float x0 = kSpineLon, y0 = 0.0f, x1 = kSpineLon + 1.0f, y1 = 0.0f;
    bromlet::Project(&x0, &y0);
    bromlet::Project(&x1, &y1);
    const float cmPerDegreeLon = (x1 - x0) * m.xLengthCm / (m.projXMax - m.projXMin);
    const float cmPerKm = 0.00899321f * m.yLengthCm / (m.latMax - m.latMin);
    return halfLon * cmPerDegreeLon / cmPerKm / sectionWidthUnit;
  }
  // A section file along 150 W from 20 S to 20 N; its path.
  std::string writeMeridianSection(int bathymetrySource) {
    const std::string path = root.file("p16c_150w.sec");
    writeFile(path, platform::cformat(">P16C 150W\n0 %f 2 %d 8\n%f %f \n%f %f \n", widthForHalfLon(kBandHalfLon),
                                      bathymetrySource, kSpineLon, kSpineSouth, kSpineLon, kSpineNorth));
    return path;
  }
  std::vector<SelListEntry> sectionStations() {
    std::vector<SelListEntry> list;
    PickedStations& picked = window->session().currentStation.picked();
    for (int k = 1; k <= picked.count(); ++k) {
      SelListEntry e;
      if (picked.read(k, e)) list.push_back(e);
    }
    return list;
  }
  const QImage& canvas() const { return *window->canvas()->pixmap; }
  // The stations as the collection `name`, open in the SECTION mode on the
  // map domain lon0..lon1, lat0..lat1, with the section of text loaded from
  // its file, name + ".sec"; that file's path.
  std::string openWithSection(const std::string& name, const std::vector<ProfileSpec>& stations,
                              const std::array<float, 4>& domain, const std::string& text) {
    makeProfileCollection(temp, root.file(name), stations);
    RCollection& c = window->session().collection;
    EXPECT_EQ(c.openFile(root.file(name + ".var")), 0);
    clampMapDomain(viewModel(), c, domain[0], domain[1], domain[2], domain[3]);
    dispatch(cmd::SectionMode);
    EXPECT_EQ(window->session().runStatus.viewMode(), kViewSection);
    const std::string path = root.file(name + ".sec");
    writeFile(path, text);
    prompter.chooseFileResult(path);
    dispatch(cmd::LoadSection);
    return path;
  }
  // Four stations along 30 W from 20 N, the third without salinity, as a
  // section in the SECTION mode; the section file's path.
  std::string openPairSection() {
    std::vector<ProfileSpec> stations;
    for (int k = 0; k < 4; ++k) {
      ProfileSpec s;
      s.lon = kFieldLon;
      s.lat = 20.0f + static_cast<float>(k);
      for (float z = 0.0f; z <= 2000.0f; z += 50.0f) {
        s.depth.push_back(z);
        s.temperature.push_back(20.0f - z / 200.0f - 1.5f * static_cast<float>(k));
        s.salinity.push_back(k == 2 ? kUnsetRange : 35.0f);
      }
      stations.push_back(s);
    }
    const std::string path =
        openWithSection("pairs", stations, {-60.0f, 0.0f, 0.0f, 40.0f}, ">meridian\n0 0.01 2 0 8\n-30 19 \n-30 24 \n");
    EXPECT_EQ(window->session().currentStation.picked().count(), 4);
    // The variables of the export, known to the collection.
    writeFile(root.file("pairs.idv"), "Depth [m]=1\nTemperature [C]=2\nSalinity [psu]=3\n");
    return path;
  }
  // Answers the reference level dialog with 1000 m of depth.
  void answerReferenceLevel() {
    prompter.onDialog([](QDialog& d) {
      auto& level = dynamic_cast<gvreflevelDlg&>(d);
      level.ComboBox1->setCurrentIndex(0);
      level.LineEdit1->setText("1000");
      level.PushButton2->click();
      return 1;
    });
  }
};

// The map domain of the test lies in 0..360 degrees east.
float westOf180(float lon) { return lon > 180.0f ? lon - 360.0f : lon; }

QRgb sectionPaletteColour(const std::string& paletteFile, int index) {
  LoadPaletteFile(paletteFile.c_str());
  return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]);
}

TEST_F(SectionTest, SpineAlong150WSelectsTheBandStationsAtTheirDistancesWithTheSeaFloorBelow) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  RCollection& c = window->session().collection;
  EXPECT_EQ(prompter.prompts().back().text.rfind("No section defined yet!", 0), 0u);
  prompter.chooseFileResult(writeMeridianSection(0));
  dispatch(cmd::LoadSection);  // Load Section
  ASSERT_TRUE(window->views().sections().ready());
  const SectionDefinition& s = viewModel().section;
  EXPECT_STREQ(s.name, "P16C 150W");
  EXPECT_FLOAT_EQ(s.points[0].lon, kSpineLon + 360.0f) << "the spine moves onto the map's 0..360 domain";

  // The stations of the band: those within kBandHalfLon of the meridian.
  std::vector<std::pair<float, int>> expected;  // latitude, station
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(k, e));
    if (std::fabs(westOf180(e.lon) - kSpineLon) < kBandHalfLon) expected.emplace_back(e.lat, e.station);
  }
  std::sort(expected.begin(), expected.end());
  ASSERT_GT(expected.size(), 60u);
  ASSERT_LT(expected.size(), static_cast<size_t>(c.selection.validCount))
      << "the bend to 154.5 W lies outside the band";
  const std::vector<SelListEntry> listed = sectionStations();
  ASSERT_EQ(listed.size(), expected.size());
  int samples = 0;
  for (size_t k = 0; k < listed.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(listed[k].station, expected[k].second) << "sorted by latitude, from the spine's first point";
    StationHeader h;
    int16_t counts[kStationVarSlots] = {};
    ASSERT_EQ(c.readStationHeader(listed[k].station, &h, counts), 0);
    samples += counts[1];
    // The distance along the spine to the foot of the station on it.
    const double along = bromlet::calDistance(kSpineLon, kSpineSouth, kSpineLon + 0.001f, h.lat);
    EXPECT_NEAR(listed[k].position, along, 0.5);
    EXPECT_FLOAT_EQ(listed[k].bottomDepth, std::max(h.bottomDepth, h.deepestDepth));
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(listed[k].listPosition, e));
    EXPECT_EQ(e.station, listed[k].station);
  }
  EXPECT_EQ(s.sampleCount, samples);
  EXPECT_EQ(window->session().currentStation.cursor().index, listed.front().listPosition);
  EXPECT_STREQ(c.variables().vars[0].label, "Distance [km]");
  const float span = listed.back().position - listed.front().position;
  EXPECT_NEAR(c.variables().vars[0].rangeMin, listed.front().position - 0.02f * span, 0.01f);
  EXPECT_NEAR(c.variables().vars[0].rangeMax, listed.back().position + 0.02f * span, 0.01f);

  // The bottom follows the stations' depths, closed down to 20000 m.
  const int n = static_cast<int>(listed.size());
  ASSERT_EQ(s.topographyCount, n + 5);
  for (int k = 0; k < n; ++k) {
    EXPECT_FLOAT_EQ(s.topographyX[k], listed[static_cast<size_t>(k)].position);
    EXPECT_FLOAT_EQ(s.topographyY[k], listed[static_cast<size_t>(k)].bottomDepth);
  }
  EXPECT_FLOAT_EQ(s.topographyY[n + 1], 20000.0f);
  EXPECT_FLOAT_EQ(s.topographyY[n + 2], 20000.0f);
  EXPECT_FLOAT_EQ(s.topographyX[n + 4], s.topographyX[0]);
  EXPECT_FLOAT_EQ(s.topographyY[n + 4], s.topographyY[0]);

  // The section windows show the sea floor in the section's colour below
  // each station's bottom, and none above it, where the samples are.
  const WindowSettings& w = viewModel().window(kViewSection, 1);
  ASSERT_EQ(w.painted, 1);
  ASSERT_EQ(w.xVar, 0);
  const QRgb floor = sectionPaletteColour(getPaletteFilePath(window->session().paths, w.palette), s.colour);
  int below = 0, above = 0, checked = 0;
  for (const SelListEntry& e : listed) {
    if (e.position < std::min(w.xMin, w.xMax) || e.position > std::max(w.xMin, w.xMax)) continue;
    // Below the samples' symbols, inside the window.
    if (e.bottomDepth + 700.0f > std::max(w.yMin, w.yMax)) continue;
    ++checked;
    below += canvas().pixel(windowPixel(w, e.position, e.bottomDepth + 600.0f)) == floor ? 1 : 0;
    above += canvas().pixel(windowPixel(w, e.position, 0.5f * e.bottomDepth)) == floor ? 1 : 0;
  }
  ASSERT_GT(checked, 20);
  EXPECT_GE(below, checked * 9 / 10) << below << " of " << checked;
  EXPECT_EQ(above, 0);
}

float madeUpTemperature(float z, float x) { return 25.0f - z / 100.0f + x / 500.0f; }
double distanceAlongField(float lat) { return bromlet::calDistance(kFieldLon, kFieldSouth, kFieldLon + 0.001f, lat); }

std::vector<ProfileSpec> madeUpSection() {
  std::vector<ProfileSpec> stations;
  for (int k = 0; k <= 20; ++k) {
    ProfileSpec s;
    s.lon = kFieldLon;
    s.lat = -10.0f + static_cast<float>(k);
    const float x = static_cast<float>(distanceAlongField(s.lat));
    for (float z = 0.0f; z <= 2000.0f; z += 50.0f) {
      s.depth.push_back(z);
      s.temperature.push_back(madeUpTemperature(z, x));
      s.salinity.push_back(35.0f);
    }
    stations.push_back(s);
  }
  return stations;
}

TEST_F(SectionTest, TemperatureSectionContoursLieWhereTheFieldTakesTheirValues) {
  openWithSection("field", madeUpSection(), {-60.0f, -30.0f, 0.0f, 30.0f},
                  platform::cformat(">field\n0 0.01 2 -1 8\n%f %f \n%f %f \n", kFieldLon - 360.0f, kFieldSouth,
                                    kFieldLon - 360.0f, kFieldNorth));
  RCollection& c = window->session().collection;
  ASSERT_TRUE(window->views().sections().ready());
  ASSERT_EQ(c.currentStation().picked().count(), 21);

  // Window 1: temperature along the section, gridded, the 15 degree contour.
  ViewModel& model = viewModel();
  WindowSettings& w = model.window(kViewSection, 1);
  ASSERT_EQ(w.xVar, 0);
  ASSERT_EQ(w.yVar, -1);
  w.zVar = 2;
  w.plotMode = 2;
  w.xMin = w.yMin = w.zMin = kUnsetRange;
  GriddingProperties& grid = model.griddingOf(kViewSection, 1);
  grid.colorShading = 0;
  grid.contourLines = 1;
  grid.hideBadEstimates = 0;
  grid.markDataPoints = 0;
  grid.levelCount = 1;
  ContourLevelDef& level = model.levelsOf(kViewSection, 1)[0];
  level = ContourLevelDef{};
  level.level = 15.0f;
  level.lineColour = 4;
  level.lineWidth = 1;
  window->views().redraw({.window = 1});
  ASSERT_EQ(w.painted, 1);
  ASSERT_LT(std::min(w.yMin, w.yMax), 200.0f);
  ASSERT_GT(std::max(w.yMin, w.yMax), 1800.0f);

  const QRgb line = sectionPaletteColour(getPaletteFilePath(window->session().paths, w.palette), 4);
  const auto lineNear = [&](float x, float z, int reach) {
    return lineColourNear(canvas(), windowPixel(w, x, z), line, reach);
  };
  int probes = 0, onLine = 0;
  for (float lat = -9.0f; lat <= 9.01f; lat += 0.5f) {
    const float x = static_cast<float>(distanceAlongField(lat));
    const float z = 1000.0f + x / 5.0f;
    ++probes;
    onLine += lineNear(x, z, 2) ? 1 : 0;
    EXPECT_FALSE(lineNear(x, z - 200.0f, 1)) << "no line 200 m above, at " << x << " km";
    EXPECT_FALSE(lineNear(x, z + 200.0f, 1)) << "no line 200 m below, at " << x << " km";
  }
  // Labels of the contour leave gaps in the line.
  EXPECT_GE(onLine, probes * 8 / 10) << onLine << " of " << probes;
}

// The characteristics dialog narrows the band and plots the section by
// latitude; the changed section is saved on the spot, then undefined.
TEST_F(SectionTest, CharacteristicsChangeTheBandAndTheCoordinateAndAreSaved) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  RCollection& c = window->session().collection;
  prompter.chooseFileResult(writeMeridianSection(0));
  dispatch(cmd::LoadSection);
  ASSERT_TRUE(window->views().sections().ready());
  const int wide = c.currentStation().picked().count();
  const float narrowKm = widthForHalfLon(0.8f) * sectionWidthUnit;
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<setseccharDlg&>(d);
    dialog.LineEdit2->setText(QString::number(narrowKm, 'f', 3));
    dialog.RadioButton3->click();  // Latitude
    dialog.PushButton1->click();
    return 1;
  });
  prompter.answer("&Yes");  // save the changed section now
  const std::string saved = root.file("p16c_latitude.sec");
  prompter.chooseFileResult(saved);
  dispatch(cmd::SectionCharacteristics);  // Change Characteristics
  ASSERT_TRUE(window->views().sections().ready());
  EXPECT_FALSE(window->views().sections().changed());
  const SectionDefinition& s = viewModel().section;
  EXPECT_EQ(sectionFileName(s), saved) << "the section's file is the one saved";
  EXPECT_EQ(readFile(saved), sectionText(s));
  EXPECT_EQ(s.coordinateKind, 2);
  EXPECT_STREQ(c.variables().vars[0].label, "Latitude");
  int inside = 0;
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(k, e));
    inside += std::fabs(westOf180(e.lon) - kSpineLon) < 0.8f ? 1 : 0;
  }
  EXPECT_EQ(c.currentStation().picked().count(), inside);
  EXPECT_LT(c.currentStation().picked().count(), wide);
  for (const SelListEntry& e : sectionStations()) {
    StationHeader h;
    ASSERT_EQ(c.readStationHeader(e.station, &h, nullptr), 0);
    EXPECT_FLOAT_EQ(e.position, h.lat) << "the section coordinate is the latitude";
  }

  dispatch(cmd::UndefineSection);  // Undefine Section
  EXPECT_FALSE(window->views().sections().ready());
  EXPECT_EQ(c.currentStation().picked().count(), 0);
  EXPECT_EQ(s.pointCount, 0);
  EXPECT_EQ(s.name[0], '\0');
}

TEST_F(SectionTest, BandWithoutStationsSaysSoAndLeavesNoSection) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  const std::string path = root.file("east.sec");
  writeFile(path, ">east\n0 0.001 2 0 8\n-140 -20 \n-140 20 \n");
  prompter.chooseFileResult(path);
  dispatch(cmd::LoadSection);
  const auto& prompts = prompter.prompts();
  EXPECT_TRUE(std::any_of(prompts.begin(), prompts.end(), [](const RecordedPrompt& p) {
    return p.caption == "Setting up Section ..." && p.text == "No Station in Section-Band!";
  }));
  EXPECT_FALSE(window->views().sections().ready());
  EXPECT_EQ(viewModel().section.pointCount, 0);
}

TEST_F(SectionTest, SectionOutsideTheMapDomainIsNotLoaded) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  const std::string path = root.file("atlantic.sec");
  writeFile(path, ">atlantic\n0 0.01 2 0 8\n-30 -20 \n-30 20 \n");
  prompter.chooseFileResult(path);
  dispatch(cmd::LoadSection);
  EXPECT_EQ(prompter.prompts().back().caption, "Setting Up Section ...");
  EXPECT_EQ(prompter.prompts().back().text, "Section: " + root.file("atlantic") + "\n\nis Outside Map-Domain!");
  EXPECT_FALSE(window->views().sections().ready());
}

// Save Configuration As in the SECTION mode writes the section's file beside
// the configuration; the collection opened again shows the same section.
TEST_F(SectionTest, SaveConfigurationAsKeepsTheSection) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  RCollection& c = window->session().collection;
  prompter.chooseFileResult(writeMeridianSection(0));
  dispatch(cmd::LoadSection);
  ASSERT_TRUE(window->views().sections().ready());
  const std::vector<SelListEntry> before = sectionStations();
  fs::create_directories(root.file("configs"));
  prompter.chooseFileResult(root.file("configs/p16c_sections.cfg"));
  dispatch(cmd::SaveConfigurationAs);  // Save Configuration As
  ASSERT_TRUE(fs::exists(root.file("configs/p16c_sections.cfg")));
  const std::string sectionFile = root.file("configs/P16C_150W.sec");
  ASSERT_TRUE(fs::exists(sectionFile)) << "the section's file beside the configuration";
  EXPECT_EQ(readFile(sectionFile).rfind(">P16C 150W\n0 ", 0), 0u);

  window->closeAppFile(true);
  viewModel().section = SectionDefinition{};
  ASSERT_EQ(c.openFile(root.file("p16c.var")), 0);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSection);
  ASSERT_TRUE(window->views().sections().ready()) << "set up again from its file after the map was drawn";
  const std::vector<SelListEntry> after = sectionStations();
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < after.size(); ++k) {
    EXPECT_EQ(after[k].station, before[k].station);
    EXPECT_NEAR(after[k].position, before[k].position, 0.01f);
  }
}

// Geostrophic Flows: the pairs of the usable section stations, relative to
// 1000 m, in a sheet of the spreadsheet layout; a station without salinity
// is named in the messages file; the section file goes with the results.
// Export Plot Values in the SECTION mode writes, beside the windows' sets,
// the pieces its plot script overlays: the sea floor under the section, the
// spine table, the station labels, the section's outline and the map.
TEST_F(SectionTest, PlotValueExportWritesTheSectionOverlays) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  prompter.chooseFileResult(writeMeridianSection(0));
  dispatch(cmd::LoadSection);  // Load Section
  ASSERT_TRUE(window->views().sections().ready());
  window->session().paths.localDir = root.file("local/");
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<oaexportDlg&>(d);
    dialog.LineEdit1->setText("p16c");
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::ExportPlotValues);  // Export Plot Values
  const std::string dir = window->session().paths.localDir + "export/p16c";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  const std::string script = readFile(dir + "/plot.vsu");
  for (const char* overlay : {"section.ps", "map.ps"})
    EXPECT_NE(script.find(std::string("ps_overlay ") + overlay + "\n"), std::string::npos) << overlay;

  // The bottom polygon point by point, against variable 1 (no window).
  const SectionDefinition& s = viewModel().section;
  ASSERT_GT(s.topographyCount, 5);
  std::string path = platform::cformat("np\n%g %g M\n", s.topographyX[0], s.topographyY[0]);
  for (int k = 1; k < s.topographyCount; ++k) path += platform::cformat("%g %g L\n", s.topographyX[k], s.topographyY[k]);
  const std::string bottom = readFile(dir + "/overlay.top");
  EXPECT_NE(bottom.find("%%PS-OBJECT: QEL_SectionTopography begin"), std::string::npos);
  EXPECT_NE(bottom.find(path + "fill grestore\n"), std::string::npos);

  const std::string outline = readFile(dir + "/section.ps");
  EXPECT_NE(outline.find("%%PS-OBJECT: QEL_SectionOutline begin"), std::string::npos);
  EXPECT_NE(outline.find(" L\n"), std::string::npos) << "the band's sides drawn on the map";
  EXPECT_EQ(readFile(dir + "/overlay.tpl").rfind("    xcor      lon     lat\n", 0), 0u);
  EXPECT_EQ(readFile(dir + "/overlay.lbl").rfind("%% station-labels start\n", 0), 0u);
  EXPECT_NE(readFile(dir + "/map.ps").find("QEL_MapWindow begin"), std::string::npos);
}

TEST_F(SectionTest, GeostrophicExportWritesThePairSheetWithItsColumnsAndUnits) {
  const std::string sectionPath = openPairSection();
  const std::string sheet = root.file("GeoVel/run1.txt");
  prompter.chooseFileResult(sheet);
  answerReferenceLevel();
  prompter.answer("&No");  // the messages file is not to be shown, nor a session started
  dispatch(cmd::GeostrophicFlows);
  ASSERT_TRUE(fs::exists(sheet));
  EXPECT_EQ(prompter.prompts().back().caption, "Exporting Geostr. Velocities ...");
  EXPECT_EQ(prompter.prompts().back().text.rfind("Geostrophic velocities successfully calculated.", 0), 0u);

  EXPECT_EQ(readFile(root.file("GeoVel/run1.msg")),
            "Stations rejected because of insufficient hydrographic data...\n1: P16 3\n\nCalculating...\n");
  EXPECT_EQ(readFile(root.file("GeoVel/pairs.sec")), readFile(sectionPath));

  const std::vector<std::string> lines = platform::readTextLines(sheet);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (\xB0"
            "E)\tLat (\xB0"
            "N)\tBot. Depth [m]\tDepth [m]\tQF\tTemperature [~$d~#C]\tQF\tSalinity [psu]\tQF\t"
            "Geostr. Vel. [cm/s]\tQF\tGeostr. Vel. (north comp.) [cm/s]\tQF\t"
            "Geostr. Vel. (east comp.) [cm/s]\tQF\tArea [10~^6 m~^2]\tQF");
  // Two pairs (1-2 and 2-4) of the 66 levels down to 1977 m.
  ASSERT_EQ(lines.size(), 1u + 2u * 66u);
  std::vector<std::string> labels;
  std::pair<float, float> above;  // depth and velocity of the line before
  for (size_t k = 1; k < lines.size(); ++k) {
    const QStringList cells = QString::fromLatin1(lines[k].c_str()).split('\t');
    ASSERT_EQ(cells.size(), 8 + 2 * (3 + 4)) << k;
    EXPECT_EQ(cells[0], "run1");
    if (labels.empty() || labels.back() != cells[1].toLatin1().toStdString())
      labels.push_back(cells[1].toLatin1().toStdString());
    for (int f = 9; f < cells.size(); f += 2) EXPECT_EQ(cells[f], "1");
    // Between the levels around 1000 m the velocity passes through zero.
    const float depth = cells[8].toFloat(), velocity = cells[14].toFloat();
    if (std::fabs(depth - 1012.0f) < 1.0f) {
      const float atReference = above.second + (velocity - above.second) * (1000.0f - above.first) / (depth - above.first);
      EXPECT_LT(std::fabs(atReference), 0.05f) << velocity;
      EXPECT_GT(std::fabs(velocity), 0.1f);
    }
    above = {depth, velocity};
  }
  // Due north: positive velocity runs west (180 degrees).
  EXPECT_EQ(labels, (std::vector<std::string>{"1->2:180\xB0", "2->4:180\xB0"}));
}

// The user clicks the spine along 150 W on the station map, sets the width
// in the characteristics dialog, and sees the temperature section contoured
// above the sea floor of the stations' depths.
TEST_F(SectionTest, SpineClickedOnTheMapShowsTheContouredSectionAboveTheSeaFloor) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  RCollection& c = window->session().collection;
  window->display().canvasScrollable = 0;
  const MapSettings& m = viewModel().map;
  const auto mapPixel = [&](float lon, float lat) {
    bromlet::Project(&lon, &lat);
    return QPoint(m.pixelBox[0] + static_cast<int>((lon - m.projXMin) * m.xPixPerUser),
                  m.pixelBox[3] + static_cast<int>((lat - m.projYMin) * m.yPixPerUser));
  };
  const QPoint south = mapPixel(kSpineLon + 360.0f, kSpineSouth), north = mapPixel(kSpineLon + 360.0f, kSpineNorth);
  ASSERT_EQ(south.x(), north.x());
  const float widthKm = widthForHalfLon(kBandHalfLon) * sectionWidthUnit;
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<setseccharDlg&>(d);
    EXPECT_EQ(dialog.LineEdit1->text(), "p16c") << "a new section is named after the collection";
    dialog.LineEdit2->setText(QString::number(widthKm, 'f', 3));
    dialog.PushButton1->click();
    return 1;
  });
  prompter.answer("&No");  // not saved now
  RCanvas* canvas = window->canvas();
  CanvasScript script({[&] { QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, south); },
                       [&] { QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, north); },
                       [&] { QTest::keyClick(window.data(), Qt::Key_Return); }});
  dispatch(cmd::DefineSectionSpine);  // Define Section Spine
  ASSERT_TRUE(script.finished());
  ASSERT_TRUE(window->views().sections().ready());
  EXPECT_TRUE(window->views().sections().changed());
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  const SectionDefinition& s = viewModel().section;
  ASSERT_EQ(s.pointCount, 2);
  // Within a pixel of the map.
  EXPECT_NEAR(s.points[0].lat, kSpineSouth, 0.5f);
  EXPECT_NEAR(s.points[1].lat, kSpineNorth, 0.5f);
  EXPECT_NEAR(westOf180(s.points[0].lon), kSpineLon, 0.5f);
  EXPECT_EQ(sectionFileName(s), root.file("p16c.sec")) << "an unnamed configuration: the collection's base path";
  // The stations of the band around the spine clicked.
  const float spineLon = westOf180(s.points[0].lon);
  int inside = 0;
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(k, e));
    inside += std::fabs(westOf180(e.lon) - spineLon) < kBandHalfLon ? 1 : 0;
  }
  EXPECT_EQ(c.currentStation().picked().count(), inside);
  ASSERT_EQ(s.topographyCount, c.currentStation().picked().count() + 5)
      << "the sea floor of the stations' depths";

  // Window 1 of temperature, gridded and contoured every 5 degrees in its
  // Window Properties.
  ViewModel& model = viewModel();
  WindowSettings& w = model.window(kViewSection, 1);
  ASSERT_EQ(w.zVar, 2);
  answerGriddedWindowProperties(prompter);
  prompter.onDialog([](QDialog& d) {
    auto& properties = dynamic_cast<doptpropertiesDlg&>(d);
    properties.CheckBox4->setChecked(false);  // no shading under the lines
    properties.CheckBox3->setChecked(false);  // every estimate shown
    properties.LineEdit2->setText("5");
    properties.LineEdit3->setText("5");
    properties.LineEdit4->setText("25");
    properties.ComboBox4->setCurrentIndex(4 + 1);  // colour 4
    properties.PushButton4->click();
    properties.PushButton1->click();
    return 1;
  });
  dispatch(cmd::DataWindowProperties);  // Window Properties: Window 1
  ASSERT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(w.plotMode, 2);
  EXPECT_EQ(model.griddingOf(kViewSection, 1).levelCount, 5);
  ASSERT_EQ(w.painted, 1);
  const std::vector<SelListEntry> listed = sectionStations();
  EXPECT_LE(std::min(w.xMin, w.xMax), listed.front().position) << "the window shows the whole section";
  EXPECT_GE(std::max(w.xMin, w.xMax), listed.back().position);
  const QRgb line = sectionPaletteColour(getPaletteFilePath(window->session().paths, w.palette), 4);
  const QRgb floor = sectionPaletteColour(getPaletteFilePath(window->session().paths, w.palette), s.colour);
  // Each station's column: contour lines above its bottom, floor below.
  int columns = 0, contoured = 0, floored = 0;
  for (const SelListEntry& e : listed) {
    if (e.position < std::min(w.xMin, w.xMax) || e.position > std::max(w.xMin, w.xMax)) continue;
    if (e.bottomDepth + 700.0f > std::max(w.yMin, w.yMax)) continue;
    ++columns;
    bool lineAbove = false;
    for (float z = 0.0f; z < e.bottomDepth - 100.0f && !lineAbove; z += 5.0f)
      lineAbove = showsLineColour(*canvas->pixmap, windowPixel(w, e.position, z), line);
    contoured += lineAbove ? 1 : 0;
    floored += canvas->pixmap->pixel(windowPixel(w, e.position, e.bottomDepth + 600.0f)) == floor ? 1 : 0;
  }
  ASSERT_GT(columns, 20);
  EXPECT_GE(contoured, columns * 9 / 10) << contoured << " of " << columns;
  EXPECT_GE(floored, columns * 9 / 10) << floored << " of " << columns;
}

// Every full pass of the station map sets the section up again, quietly:
// from its file, or from its definition while that holds unsaved changes;
// a pass that finds no station in the band keeps the definition for later.
TEST_F(SectionTest, FullMapPassesSetTheSectionUpAgainQuietly) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  RCollection& c = window->session().collection;
  prompter.chooseFileResult(writeMeridianSection(0));
  dispatch(cmd::LoadSection);
  const int loaded = c.currentStation().picked().count();
  ASSERT_GT(loaded, 60);
  const auto fullPass = [&] {
    viewModel().map.redraw = 1;
    window->views().replot(0);
  };
  fullPass();
  EXPECT_TRUE(window->views().sections().ready());
  EXPECT_EQ(c.currentStation().picked().count(), loaded);

  // Narrowed in the dialog, not saved: the next pass keeps the narrow band.
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<setseccharDlg&>(d);
    dialog.LineEdit2->setText(QString::number(widthForHalfLon(0.8f) * sectionWidthUnit, 'f', 3));
    dialog.PushButton1->click();
    return 1;
  });
  prompter.answer("&No");
  dispatch(cmd::SectionCharacteristics);
  const int narrow = c.currentStation().picked().count();
  ASSERT_LT(narrow, loaded);
  ASSERT_TRUE(window->views().sections().changed());
  fullPass();
  EXPECT_TRUE(window->views().sections().ready());
  EXPECT_EQ(c.currentStation().picked().count(), narrow) << "the unsaved definition, not the file's";

  // A domain of only the northern stations, west of the band: no section,
  // no message; back on all stations, the section returns.
  const size_t prompts = prompter.prompts().size();
  clampMapDomain(viewModel(), c, -165.0f, 16.0f, -135.0f, 25.0f);
  fullPass();
  ASSERT_GT(c.selection.validCount, 0);
  EXPECT_FALSE(window->views().sections().ready());
  EXPECT_EQ(viewModel().section.pointCount, 2) << "the definition waits for the next pass";
  clampMapDomain(viewModel(), c, -165.0f, -25.0f, -135.0f, 25.0f);
  fullPass();
  EXPECT_TRUE(window->views().sections().ready());
  EXPECT_EQ(c.currentStation().picked().count(), narrow);
  EXPECT_EQ(prompter.prompts().size(), prompts) << "quiet";
}

// A zonal section drawn from east to west and plotted by longitude: the
// axis runs from its first point to its last, the stations still listed
// west to east; one station alone spans a range of a degree each side.
TEST_F(SectionTest, LongitudeSectionDrawnWestwardRunsFromItsFirstPoint) {
  std::vector<ProfileSpec> stations;
  for (int k = 0; k < 5; ++k) {
    ProfileSpec s;
    s.lon = 330.0f + 2.0f * static_cast<float>(k);
    s.lat = k == 4 ? 20.0f : 10.0f;  // the last one far off the zonal band
    s.depth = {0.0f, 500.0f, 1000.0f};
    s.temperature = {20.0f, 10.0f, 5.0f};
    s.salinity = {35.0f, 34.8f, 34.7f};
    stations.push_back(s);
  }
  openWithSection("zonal", stations, {-40.0f, 0.0f, 0.0f, 30.0f}, ">westward\n1 0.0005 2 0 8\n-15 10 \n-35 10 \n");
  RCollection& c = window->session().collection;
  ASSERT_EQ(c.currentStation().picked().count(), 4);
  float previous = -1000.0f;
  for (const SelListEntry& e : sectionStations()) {
    EXPECT_GT(e.position, previous) << "ascending longitudes";
    previous = e.position;
  }
  EXPECT_STREQ(c.variables().vars[0].label, "Longitude");
  const float span = -24.0f - -30.0f;
  EXPECT_FLOAT_EQ(c.variables().vars[0].rangeMin, -24.0f + 0.02f * span) << "from the first point, in the east";
  EXPECT_FLOAT_EQ(c.variables().vars[0].rangeMax, -30.0f - 0.02f * span);

  const std::string single = root.file("single.sec");
  writeFile(single, ">single\n2 0.0005 2 0 8\n-22 15 \n-22 25 \n");
  prompter.chooseFileResult(single);
  dispatch(cmd::LoadSection);
  ASSERT_EQ(c.currentStation().picked().count(), 1);
  EXPECT_FLOAT_EQ(c.variables().vars[0].rangeMin, 19.0f - 0.04f);
  EXPECT_FLOAT_EQ(c.variables().vars[0].rangeMax, 21.0f + 0.04f);
}

TEST_F(SectionTest, SaveSectionAsWritesTheSectionWhereTheUserSays) {
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  RCollection& c = window->session().collection;
  const std::string loaded = writeMeridianSection(1);
  prompter.chooseFileResult(loaded);
  dispatch(cmd::LoadSection);
  ASSERT_TRUE(window->views().sections().ready());
  EXPECT_EQ(viewModel().section.bathymetrySource, 0) << "no grid installed: the stations' depths";
  const std::string copy = root.file("copies/p16c_copy.sec");
  fs::create_directories(root.file("copies"));
  prompter.chooseFileResult(copy);
  dispatch(cmd::SaveSectionAs);  // Save Section As
  ASSERT_EQ(prompter.fileRequests().back().caption, "Select Section File ...");
  EXPECT_EQ(prompter.fileRequests().back().fileName, loaded) << "proposed: the section's own file";
  EXPECT_EQ(readFile(copy), sectionText(viewModel().section));
  EXPECT_EQ(readFile(copy).substr(0, 11), ">P16C 150W\n");
  EXPECT_EQ(sectionFileName(viewModel().section), copy);
  EXPECT_EQ(c.paths.sectionDir, root.file("copies/"));
  EXPECT_FALSE(window->views().sections().changed());
}

// With the installation's ETOPO grid the floor is sampled along the spine,
// a third of a degree apart, and lies near the depths the ship measured.
TEST_F(SectionTest, GridBottomAlongTheSpineAgreesWithTheMeasuredDepths) {
  window->session().paths.includeDir = sourceDir() + "/data/include/";
  if (!openP16CInSectionMode()) GTEST_SKIP() << "the public P16C sample is not available";
  prompter.chooseFileResult(writeMeridianSection(1));
  dispatch(cmd::LoadSection);
  ASSERT_TRUE(window->views().sections().ready());
  const SectionDefinition& s = viewModel().section;
  ASSERT_EQ(s.bathymetrySource, 1);
  // 40 degrees of latitude in steps of one grid row: 121 samples.
  ASSERT_EQ(s.topographyCount, 121 + 5);
  bromlet::EtopoGrid grid;
  std::FILE* file = bromlet::OpenEtopoFileEx((sourceDir() + "/data/include/Etopo.cdt").c_str(), &grid);
  ASSERT_NE(file, nullptr);
  const float step = grid.southPlus90;
  for (int j = 0; j < 121; j += 10) {
    const float lat = kSpineSouth + static_cast<float>(j) * step;
    EXPECT_EQ(s.topographyY[j], -bromlet::etopoCellHeight(file, grid, s.points[0].lon, lat, bromlet::EtopoLongitudes::OneTurn))
        << lat;
    EXPECT_NEAR(s.topographyX[j], bromlet::calDistance(kSpineLon, kSpineSouth, kSpineLon + 0.001f, lat), 1.0) << lat;
  }
  std::fclose(file);
  // The grid's floor under each station against the depth measured there.
  std::vector<float> differences;
  for (const SelListEntry& e : sectionStations()) {
    int k = 0;
    while (k + 1 < 121 && s.topographyX[k + 1] < e.position) ++k;
    const float f = (e.position - s.topographyX[k]) / (s.topographyX[k + 1] - s.topographyX[k]);
    const float floor = s.topographyY[k] + f * (s.topographyY[k + 1] - s.topographyY[k]);
    differences.push_back(std::fabs(floor - e.bottomDepth));
  }
  std::sort(differences.begin(), differences.end());
  EXPECT_LT(differences[differences.size() / 2], 400.0f) << "median difference";
}

// A pair sheet that cannot be written is no success: the user is told so.
// "View .msg file now?" answered Yes where the viewer fails only after
// seconds (xdg-open without any program for text): the program notices
// whenever it fails and shows the messages in its own window, with no word
// about the viewer; the viewer is reaped.
TEST_F(SectionTest, TheGeostrophicMessagesAreShownByTheProgramWhenTheViewerFailsLate) {
  FailingViewer viewer(root.path(), 4);
  openPairSection();
  prompter.chooseFileResult(root.file("GeoVel/run1.txt"));
  answerReferenceLevel();
  prompter.answer("&Yes");  // the messages file is to be shown
  prompter.answer("&No");   // no new session
  dispatch(cmd::GeostrophicFlows);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  TextFileWindow* shown = FailingViewer::shownWindow();
  ASSERT_NE(shown, nullptr) << "the program's own window shows the messages";
  EXPECT_EQ(shown->windowTitle().toStdString(), root.file("GeoVel/run1.msg"));
  EXPECT_EQ(shown->shownText(), QString::fromLatin1(readFile(root.file("GeoVel/run1.msg"))));
  EXPECT_EQ(prompter.captionCount("Text Browser could not be started ..."), 0);
  EXPECT_TRUE(viewer.ranAndWasReaped());
  shown->close();
}

TEST_F(SectionTest, GeostrophicExportThatCannotWriteItsSheetSaysSo) {
  openPairSection();
  const std::string sheet = root.file("GeoVel/blocked.txt");
  fs::create_directories(sheet);  // a folder stands where the sheet would go
  prompter.chooseFileResult(sheet);
  prompter.answer("&Yes");  // to overwrite what is there
  answerReferenceLevel();
  dispatch(cmd::GeostrophicFlows);
  ASSERT_FALSE(prompter.prompts().empty());
  EXPECT_EQ(prompter.prompts().back().text, "Could not Write Station-Pair File\n\n" + sheet + "\n\nAborting ...");
  EXPECT_TRUE(fs::is_directory(sheet));
  EXPECT_EQ(readFile(root.file("GeoVel/blocked.msg")).rfind("Stations rejected", 0), 0u);
}

}  // namespace
}  // namespace qel::test
