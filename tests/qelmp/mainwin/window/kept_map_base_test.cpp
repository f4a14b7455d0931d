// The station map's base (the background with its depth zones and land) is
// drawn once per projection, domain, size, palette and layer files and put
// back afterwards, also by a later run from the user's cache folder. Each
// test drives the real main window on the public P16C section through its
// menus and judges the map the user sees: where the installation's 5-minute
// relief grid (made from public ETOPO5) has land the map shows the
// palette's land colour, where it has sea of a depth band the automatic
// colour of that band's bathymetry layer; a map put back equals the one
// drawn without a kept base. A saved base whose
// middle rows were painted in a colour of no palette shows whether a run
// puts the saved file back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QPoint>
#include <QProcess>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/bathymetry.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_layer_sets.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/command_file_runs.h"
#include "tests/qelmp/mainwin/window/map_pixels.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr QRgb kPainted = 0xff01fe03;  // the colour painted into a saved base
// The palette's automatic land colour (without land topography).
constexpr int kLandColour = 160;
constexpr int kRedraw = cmd::Redraw, kZoom = cmd::Zoom, kFullDomain = cmd::FullDomain,
              kDisplayOptions = cmd::DisplayOptions, kMapMode = cmd::MapMode, kStationMode = cmd::StationMode;

class KeptMapBaseTest : public UserWindowTest {
 protected:
  void SetUp() override {
    UserWindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(fs::exists(grid_)) << grid_ << " is made by the build";
    // The layer files in a folder of the test's own, to change them.
    fs::copy(window->session().paths.coastDir, coast_, fs::copy_options::recursive);
    window->session().paths.coastDir = coast_;
  }

  // A main window started again as the program starts (a new run with the
  // same home and cache folder) on a fresh copy of the section.
  void startAgain(const std::string &name) {
    window->closeAppFile(true);
    delete window.data();
    deleteClosedWindows();
    resetProgramTables();
    window = new RAppWindow(qApp);
    ASSERT_EQ(runStartup(*window, {"qelmp"}, kP16CInstallTree + "bin_lx/qelmp"), StartupResult::Running);
    window->session().paths.coastDir = coast_;
    openP16C(name);
  }

  void overMap(int id) {
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 0), {id}));
  }
  // Zoom of the map: a band from 100 W 30 S to 20 E 30 N (the tropical
  // Atlantic and the land round it; the global map's shape, so the map
  // keeps its pixel rectangle) dragged and accepted with Enter.
  void zoomIntoAtlantic() {
    CanvasScript script(
        zoomBandSteps(window->canvas(), window.data(), mapPixel(-100.0f, -30.0f), mapPixel(20.0f, 30.0f)));
    overMap(kZoom);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timedOut());
    EXPECT_GT(viewModel().map.lonMin, -110.0f);
  }
  void overBackground(int id) {
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {id}));
  }

  // The saved pictures of a kind: ".base" the map's base, ".outline" its coastline.
  std::vector<fs::path> savedBases(const char *kind = ".base") const {
    std::vector<fs::path> bases;
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(home + ".cache/quelmar/maps", ec))
      if (e.path().extension() == kind) bases.push_back(e.path());
    return bases;
  }

  // Every saved base of the map as it is shown with its middle rows painted
  // in kPainted: a file ends in the base's rows of 32-bit pixels, as wide
  // as the map window.
  void paintSavedBases(const char *kind = ".base") {
    const QRect box = mapBox();
    for (const fs::path &path : savedBases(kind)) {
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      const auto size = static_cast<std::streamoff>(fs::file_size(path));
      const std::streamoff rowBytes = 4 * static_cast<std::streamoff>(box.width());
      const std::vector<QRgb> row(static_cast<size_t>(rowBytes / 4), kPainted);
      for (int r = box.height() / 2 - 3; r <= box.height() / 2 + 3; ++r) {
        f.seekp(size - rowBytes * (r + 1));
        f.write(reinterpret_cast<const char *>(row.data()), rowBytes);
      }
    }
  }

  QRect mapBox() const {
    const int *b = viewModel().map.pixelBox;
    return QRect(QPoint(b[0], b[1]), QPoint(b[2], b[3]));
  }
  static int paintedPixels(const QImage &image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == kPainted ? 1 : 0;
    return n;
  }

  // The map as the relief grid has it, at points whose neighbourhood of a
  // degree lies on land or in one depth band: land in the palette's land
  // colour, a band in its bathymetry layer's automatic colour. The points
  // of land and of sea whose pixel differs.
  struct Mismatches {
    int land = 0, sea = 0, seaChecked = 0;
  };
  Mismatches reliefMismatches(const QImage &image) {
    Mismatches out;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> etopo(std::fopen(grid_.c_str(), "rb"), std::fclose);
    EXPECT_TRUE(etopo);
    if (!etopo) return out;
    const MapSettings &m = viewModel().map;
    const float limits[] = {6000, 5000, 4000, 3000, 2000, 1000, 500};
    const auto band = [&](float depth) {  // -1 land, -2 near a limit or the
                                          // coast, else the layer
      if (depth < -100.0f) return -1;
      if (depth < 600.0f) return -2;
      int k = 0;
      for (int i = 0; i < 7; ++i) {
        if (std::abs(depth - limits[i]) < 150.0f) return -2;
        if (depth < limits[i]) k = i + 1;
      }
      return k;
    };
    const QRgb dot = paletteColour(m.dotColor);
    int land = 0;
    for (float lon = m.lonMin + 1.7f; lon < m.lonMax - 1.0f; lon += (m.lonMax - m.lonMin) / 23.0f)
      for (float lat = m.latMin + 1.3f; lat < std::min(m.latMax, 75.0f) - 1.0f; lat += (m.latMax - m.latMin) / 13.0f) {
        if (std::abs(std::remainder(lon, 30.0f)) < 2.0f || std::abs(std::remainder(lat, 30.0f)) < 2.0f) continue;
        int k = -3;
        for (float dlon = -1.0f; dlon <= 1.0f && k != -2; dlon += 0.25f)
          for (float dlat = -1.0f; dlat <= 1.0f && k != -2; dlat += 0.25f) {
            const float depth =
                -bromlet::GetEtopoHeight(etopo.get(), std::fmod(lon + dlon + 360.0f, 360.0f), lat + dlat);
            const int here = band(depth);
            k = k == -3 || k == here ? here : -2;
          }
        if (k == -2) continue;
        const QPoint pixel = mapPixel(lon, lat);
        // Station dots and the coastline's outline are drawn over the base.
        if (!mapBox().adjusted(3, 3, -3, -3).contains(pixel) || colourNear(image, pixel, dot, 2)) continue;
        const int colour = k == -1 ? kLandColour : rampColorIndex(k, 8, 1, 145, 159);
        const bool differs = image.pixel(pixel) != paletteColour(colour);
        if (k == -1) {
          ++land;
          out.land += differs ? 1 : 0;
        } else {
          ++out.seaChecked;
          out.sea += differs ? 1 : 0;
        }
      }
    EXPECT_GE(land, 5) << "points on land";
    EXPECT_GE(out.seaChecked, 5) << "points at sea";
    return out;
  }
  void expectReliefShown(const QImage &image, const char *what) {
    const Mismatches found = reliefMismatches(image);
    EXPECT_EQ(found.land, 0) << what;
    EXPECT_EQ(found.sea, 0) << what;
  }

  // The pixels of the map window in image.
  QImage mapPart(const QImage &image) const { return image.copy(mapBox()); }

  const std::string grid_ = QEL_INSTALL_TREE_DIR "/include/etopo5.bin";
  const std::string coast_ = root.file("coast") + "/";
};

// The first drawing of each state in a run has no kept base to put back;
// a redraw, and a view mode or domain left and taken again, show the same
// map pixel for pixel, the relief where the grid has it.
TEST_F(KeptMapBaseTest, RedrawsAndReturnsShowWhatTheFirstDrawingShowed) {
  openP16C("again");
  const QImage first = grabCanvas();
  expectReliefShown(first, "first drawing");
  overMap(kRedraw);
  EXPECT_EQ(mapPart(grabCanvas()), mapPart(first)) << "redraw";
  overBackground(kMapMode);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewMap);
  const QImage whole = grabCanvas();
  expectReliefShown(whole, "MAP mode");
  overBackground(kStationMode);
  EXPECT_EQ(mapPart(grabCanvas()), mapPart(first)) << "back in STATION mode";
  zoomIntoAtlantic();
  expectReliefShown(grabCanvas(), "zoomed");
  overMap(kFullDomain);
  EXPECT_EQ(mapPart(grabCanvas()), mapPart(first)) << "full domain again";
  overBackground(kMapMode);
  EXPECT_EQ(mapPart(grabCanvas()), mapPart(whole)) << "MAP mode again";
}

// A base kept for one state is not put back in another: another domain, a
// larger map, another palette and changed layer files draw the map anew.
// The map keeps its window's size when zoomed.
TEST_F(KeptMapBaseTest, ADifferentDomainSizePaletteOrLayerFileDrawsTheMapAnew) {
  openP16C("changes");
  zoomIntoAtlantic();
  expectReliefShown(grabCanvas(), "zoomed");
  // The domain moved 120 degrees east in the Display Options: the same
  // shape in the same pixels, other land and sea.
  const QRect zoomed = mapBox();
  const float lonMin = viewModel().map.lonMin, lonMax = viewModel().map.lonMax;
  prompter.onDialog([=](QDialog &d) {
    auto &dialog = dynamic_cast<mapdoptDlg &>(d);
    dialog.LonMinEdit->setText(QString::number(lonMin + 120.0f));
    dialog.LonMaxEdit->setText(QString::number(lonMax + 120.0f));
    dialog.OKButton->click();
    return dialog.result();
  });
  overMap(kDisplayOptions);
  EXPECT_NEAR(viewModel().map.lonMin, lonMin + 120.0f, 0.5f);
  EXPECT_EQ(mapBox(), zoomed);
  expectReliefShown(grabCanvas(), "moved east");
  overBackground(kMapMode);
  expectReliefShown(grabCanvas(), "MAP mode");

  // Another palette chosen in the map's Display Options: one that differs
  // from the palette in use in its land colour alone.
  const std::string palettes = home + "qel_local/palettes/";
  std::string text = readFile(palettes + "Qel.pal");
  const size_t line = text.find("\n160 ");
  ASSERT_NE(line, std::string::npos);
  text.replace(line + 1, text.find('\n', line + 1) - line - 1, "160  0.004  1.000  0.012");
  writeFile(palettes + "Green.pal", text);
  prompter.onDialog([](QDialog &d) {
    auto &dialog = dynamic_cast<mapdoptDlg &>(d);
    dialog.PaletteCombo->setCurrentIndex(dialog.PaletteCombo->findText("Green"));
    dialog.processPalette();
    dialog.OKButton->click();
    return dialog.result();
  });
  overMap(kDisplayOptions);
  EXPECT_STREQ(viewModel().map.palette, "Green.pal");
  ASSERT_EQ(paletteColour(kLandColour), qRgb(1, 255, 3));
  expectReliefShown(grabCanvas(), "another palette");

  // The bathymetry layers emptied: the sea loses its depth zones.
  for (const fs::directory_entry &e : fs::directory_iterator(coast_ + viewModel().map.coastlineSet + "bathymetry"))
    if (e.path().filename() != "Backgrd.cdt") fs::resize_file(e.path(), 0);
  overMap(kRedraw);
  const Mismatches emptied = reliefMismatches(grabCanvas());
  EXPECT_EQ(emptied.sea, emptied.seaChecked);
}

// A new run puts back the base the first saved in the cache folder: the
// same map, and the rows painted into the saved file show, also after a
// redraw; a layer file touched since draws the map anew.
TEST_F(KeptMapBaseTest, ANewRunPutsBackTheSavedBaseUntilALayerFileChanges) {
  openP16C("first");
  overMap(kRedraw);
  const QImage first = mapPart(grabCanvas());
  ASSERT_FALSE(savedBases().empty()) << "the drawn base was saved";
  ASSERT_NO_FATAL_FAILURE(startAgain("second"));
  EXPECT_EQ(mapPart(grabCanvas()), first);
  EXPECT_EQ(paintedPixels(grabCanvas()), 0);

  paintSavedBases();
  ASSERT_NO_FATAL_FAILURE(startAgain("third"));
  EXPECT_GT(paintedPixels(grabCanvas()), mapBox().width()) << "the saved base is put back";
  overMap(kRedraw);
  EXPECT_GT(paintedPixels(grabCanvas()), mapBox().width()) << "and kept for a redraw";

  const fs::path layer = coast_ + viewModel().map.coastlineSet + "bathymetry/1000m.cdt";
  fs::last_write_time(layer, fs::last_write_time(layer) + std::chrono::seconds(10));
  overMap(kRedraw);
  EXPECT_EQ(paintedPixels(grabCanvas()), 0) << "a touched layer file draws the base anew";
  EXPECT_EQ(mapPart(grabCanvas()), first);
}

// A saved base of layer files that changed size or time between runs is
// not put back.
TEST_F(KeptMapBaseTest, ASavedBaseOfChangedLayerFilesIsNotPutBack) {
  openP16C("first");
  const QImage first = mapPart(grabCanvas());
  const fs::path layer = coast_ + viewModel().map.coastlineSet + "bathymetry/2000m.cdt";
  const std::vector<std::pair<const char *, std::function<void()>>> changes = {
      {"time", [&] { fs::last_write_time(layer, fs::last_write_time(layer) + std::chrono::seconds(10)); }},
      // Bytes after the last record are not drawn.
      {"size", [&] { std::ofstream(layer, std::ios::app | std::ios::binary) << std::string(8, '\0'); }},
  };
  int run = 0;
  for (const auto &[what, change] : changes) {
    SCOPED_TRACE(what);
    paintSavedBases();
    change();
    ASSERT_NO_FATAL_FAILURE(startAgain("run" + std::to_string(++run)));
    EXPECT_EQ(paintedPixels(grabCanvas()), 0);
    EXPECT_EQ(mapPart(grabCanvas()), first);
  }
}

// A damaged or cut saved base is left alone: the run draws the map as
// without it, and saves a sound base in its place.
TEST_F(KeptMapBaseTest, ADamagedOrCutSavedBaseIsIgnored) {
  openP16C("first");
  const QImage first = mapPart(grabCanvas());
  const std::vector<fs::path> saved = savedBases();
  ASSERT_EQ(saved.size(), 1u);
  const fs::path base = saved.front();
  const std::string whole = readFile(base.string());
  const std::vector<std::pair<const char *, std::string>> damages = {
      {"empty", ""},
      {"cut in the header", whole.substr(0, 20)},
      {"cut in the pixels", whole.substr(0, whole.size() * 2 / 3)},
      {"garbage header", std::string(64, 'x') + whole.substr(64)},
  };
  int run = 0;
  for (const auto &[what, bytes] : damages) {
    SCOPED_TRACE(what);
    writeFile(base.string(), bytes);
    ASSERT_NO_FATAL_FAILURE(startAgain("run" + std::to_string(++run)));
    EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
    EXPECT_EQ(mapPart(grabCanvas()), first);
    expectReliefShown(grabCanvas(), what);
    EXPECT_EQ(readFile(base.string()), whole) << "a sound base saved again";
  }
}

// The world coastline replaced by two lines of our own, open (so not
// filled) and outlined over the stations: a parallel and a meridian, looked
// for a point per degree, stored east of 0..360 as layer files are.
class KeptCoastlineTest : public KeptMapBaseTest {
 protected:
  struct Lines {
    float lat, lon;  // the parallel's latitude, the meridian's longitude
  };
  static std::vector<std::pair<float, float>> parallel(const Lines &l) {
    std::vector<std::pair<float, float>> points;
    for (int lon = 2; lon <= 358; ++lon) points.emplace_back(static_cast<float>(lon), l.lat);
    return points;
  }
  static std::vector<std::pair<float, float>> meridian(const Lines &l) {
    std::vector<std::pair<float, float>> points;
    for (int lat = -70; lat <= 70; ++lat) points.emplace_back(l.lon < 0.0f ? l.lon + 360.0f : l.lon, static_cast<float>(lat));
    return points;
  }
  std::string coastlineFile() const {
    return coast_ + viewModel().map.coastlineSet + viewModel().layerSets.layers[kLayerKindCoastlines][0].fileName;
  }
  // The file of the map's first coastline holding the two lines, its time
  // moved on so that no saved picture of the old lines is taken for it.
  // Each line is stored a point per hundredth of a degree in records of
  // 1000 points: drawing it then costs what a real coastline costs, well
  // above what reading its picture back would, so the picture is always
  // worth keeping, however fast the machine.
  void writeLines(const Lines &l) {
    std::string bytes;
    const auto put = [&](const void *v) { bytes.append(static_cast<const char *>(v), 4); };
    constexpr int kStepsPerDegree = 100, kRecordPoints = 1000;
    for (const auto &line : {parallel(l), meridian(l)}) {
      std::vector<std::pair<float, float>> dense;
      for (size_t i = 0; i + 1 < line.size(); ++i)
        for (int k = 0; k < kStepsPerDegree; ++k) {
          const float t = static_cast<float>(k) / kStepsPerDegree;
          dense.emplace_back(line[i].first + t * (line[i + 1].first - line[i].first),
                             line[i].second + t * (line[i + 1].second - line[i].second));
        }
      dense.push_back(line.back());
      // Records overlap by a point, so the line runs on unbroken.
      for (size_t start = 0; start + 1 < dense.size(); start += kRecordPoints - 1) {
        const size_t end = std::min(dense.size(), start + kRecordPoints);
        const auto n = static_cast<int32_t>(end - start);
        put(&n);
        put(&n);
        for (size_t i = start; i < end; ++i) {
          put(&dense[i].first);
          put(&dense[i].second);
        }
      }
    }
    const fs::path file = coastlineFile();
    const auto before = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type::clock::now();
    writeFile(file.string(), bytes);
    fs::last_write_time(file, before + std::chrono::seconds(10));
  }
  // The points of the lines inside the map, off its frame, graticule and
  // the section's stations (along 150 W): where the projection puts them.
  std::vector<QPoint> linePixels(const Lines &l) const {
    const MapSettings &m = viewModel().map;
    std::vector<QPoint> pixels;
    for (const auto &line : {parallel(l), meridian(l)})
      for (const auto &[lon, lat] : line) {
        const float shown = m.lonMin < 0.0f && lon > m.lonMax ? lon - 360.0f : lon;
        if (shown < m.lonMin + 1.0f || shown > m.lonMax - 1.0f || lat < m.latMin + 1.0f || lat > m.latMax - 1.0f)
          continue;
        if (std::abs(std::remainder(lon, 30.0f)) < 4.0f || std::abs(std::remainder(lat, 30.0f)) < 4.0f) continue;
        if (std::abs(std::remainder(lon + 151.0f, 360.0f)) < 6.0f && std::abs(lat) < 25.0f) continue;
        const QPoint p = mapPixel(lon, lat);
        if (mapBox().adjusted(4, 4, -4, -4).contains(p)) pixels.push_back(p);
      }
    return pixels;
  }
  QRgb lineColour() const {
    const MapSettings &m = viewModel().map;
    const MapLayer &coast = viewModel().layerSets.layers[kLayerKindCoastlines][0];
    return paletteColour(
        autoLayerLineColor(coast.lineColor, 0, m.layerCount[kLayerKindCoastlines], kLayerKindCoastlines, 1));
  }
  // The line points whose pixel or a neighbour shows the line's colour,
  // smoothed (a line of a pixel crosses most of one, the sea and land are
  // light); and how many points there were.
  static constexpr int kSmoothed = 96;
  std::pair<int, int> linesShown(const QImage &image, const Lines &l) const {
    const std::vector<QPoint> pixels = linePixels(l);
    int shown = 0;
    for (const QPoint &p : pixels) shown += colourNear(image, p, lineColour(), 1, kSmoothed) ? 1 : 0;
    return {shown, static_cast<int>(pixels.size())};
  }
  void expectLines(const Lines &l, const char *what) {
    const auto [shown, points] = linesShown(grabCanvas(), l);
    EXPECT_GE(points, 40) << what;
    EXPECT_EQ(shown, points) << what;
  }
  // No point of the old lines shows their colour, but where they cross the new ones.
  void expectLinesGone(const Lines &old, const Lines &now, const char *what) {
    const std::vector<QPoint> drawn = linePixels(now);
    const QImage image = grabCanvas();
    int shown = 0;
    for (const QPoint &p : linePixels(old)) {
      const bool crossing = std::any_of(drawn.begin(), drawn.end(), [&](const QPoint &q) {
        return std::abs(q.x() - p.x()) <= 4 && std::abs(q.y() - p.y()) <= 4;
      });
      if (!crossing) shown += colourNear(image, p, lineColour(), 1, kSmoothed) ? 1 : 0;
    }
    EXPECT_EQ(shown, 0) << what;
  }
};

// The outline over the stations is drawn where the layer file's points
// lie, put back unchanged at a redraw and by a new run from its saved
// picture, and drawn anew where the file, the domain or the map's size
// changed: the new lines shown, the old ones gone.
TEST_F(KeptCoastlineTest, TheOutlineFollowsItsFileDomainAndSize) {
  const Lines first{12.5f, -100.5f}, second{-12.5f, 40.5f};
  openP16C("lines");
  const size_t savedBefore = savedBases(".outline").size();
  writeLines(first);
  overMap(kRedraw);
  expectLines(first, "first drawing");
  const QImage drawn = mapPart(grabCanvas());
  overMap(kRedraw);
  EXPECT_EQ(mapPart(grabCanvas()), drawn) << "redraw";

  // An outline that drew faster than its file would be read back is not
  // saved (an optimised build draws these two lines in a few milliseconds):
  // a new run then draws it again instead.
  const bool saved = savedBases(".outline").size() > savedBefore;
  paintSavedBases(".outline");
  ASSERT_NO_FATAL_FAILURE(startAgain("again"));
  if (saved) {
    EXPECT_GT(paintedPixels(grabCanvas()), mapBox().width()) << "a new run puts the saved outline back";
  } else {
    EXPECT_EQ(paintedPixels(grabCanvas()), 0) << "an outline not saved is drawn anew";
    expectLines(first, "a new run");
  }

  writeLines(second);
  overMap(kRedraw);
  EXPECT_EQ(paintedPixels(grabCanvas()), 0) << "a changed file draws the outline anew";
  expectLines(second, "changed file");
  expectLinesGone(first, second, "changed file");

  zoomIntoAtlantic();
  expectLines(second, "zoomed");
  overMap(kFullDomain);
  expectLines(second, "full domain again");
  overBackground(kMapMode);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewMap);
  expectLines(second, "MAP mode");
}

// A copy of the build's installation whose program file and layer files a
// test may change: the program folder and the coastline folder copied, the
// other folders linked. Its root, ending in '/'.
std::string changeableInstallation(const TestUser &user) {
  const std::string tree = user.root.file("qel/");
  fs::create_directories(tree);
  for (const fs::directory_entry &e : fs::directory_iterator(kProgramTree)) {
    const fs::path to = tree + e.path().filename().string();
    const std::string name = e.path().filename().string();
    if (name == "bin_lx" || name == "coast")
      fs::copy(e.path(), to, fs::copy_options::recursive);
    else
      fs::create_directory_symlink(e.path(), to);
  }
  return tree;
}

// The pictures in the user's cache folder, each with its time (in the file
// clock's ticks): a picture drawn anew is written again, one put back is
// left as it was.
std::map<std::string, int64_t> keptPictures(const TestUser &user) {
  std::map<std::string, int64_t> kept;
  std::error_code ec;
  for (const fs::directory_entry &e : fs::directory_iterator(user.home + ".cache/quelmar/maps", ec))
    kept[e.path().filename().string()] = e.last_write_time().time_since_epoch().count();
  return kept;
}

// The program file of a new build (another size and time) draws no map
// picture anew: it puts back those the build before kept. A layer file or
// the palette file changed since is drawn anew.
TEST(KeptMapBaseAcrossBuilds, ANewBuildPutsBackWhatTheBuildBeforeKept) {
  const TestUser user;
  const std::string tree = changeableInstallation(user);
  for (const std::string &dir : {user.home, user.temp}) fs::create_directories(dir);
  user.writeSettings(tree);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 4);
  const std::string commandFile = user.root.file("open.cmd");
  writeFile(commandFile, "open_collection " + base + ".var\nquit\n");
  const auto run = [&] {
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromStdString(tree + "bin_lx/qelmp"), {"-x", QString::fromStdString(commandFile)});
    ASSERT_TRUE(program.waitForFinished(180000)) << "qelmp -x did not end";
    ASSERT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
  };
  ASSERT_NO_FATAL_FAILURE(run());
  const std::map<std::string, int64_t> first = keptPictures(user);
  ASSERT_EQ(first.size(), 2u) << "the map's base and its coastline kept";

  const auto later = [](const fs::path &file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
  };
  struct Change {
    const char *what;
    std::function<void()> make;
    bool drawnAnew;
  };
  const Change changes[] = {
      {"the program file of a new build",
       [&] {
         // Bytes behind the last part of the program are not loaded.
         std::ofstream(tree + "bin_lx/qelmp", std::ios::app | std::ios::binary) << std::string(4096, '\0');
         later(tree + "bin_lx/qelmp");
       },
       false},
      {"a depth layer file", [&] { later(tree + "coast/GlobHR/bathymetry/1000m.cdt"); }, true},
      {"the map's palette file", [&] { later(user.home + "qel_local/palettes/Qel.pal"); }, true},
  };
  for (const Change &change : changes) {
    SCOPED_TRACE(change.what);
    const std::map<std::string, int64_t> before = keptPictures(user);
    change.make();
    ASSERT_NO_FATAL_FAILURE(run());
    const std::map<std::string, int64_t> after = keptPictures(user);
    if (change.drawnAnew) {
      EXPECT_NE(after, before);
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace qel::test
