// The data windows of the real main window: samples of a SCATTER window at
// the pixels their values map to, the isopycnal through the pixels sigma
// gives, the profiles of picked stations in the cycling colours, and the
// PostScript of the layout with its dots and curves where the screen draws
// them.
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "bromlet/seawater.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/profile_style.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/data_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/qelmp/mainwin/window/scatter_windows.h"
#include "tests/support/ghostscript.h"
#include "tests/support/line_pixels.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Reads the canvas back at the pixel windowPixel gives for each sample's salinity and temperature
// and looks for the dot colour there. The loop walks the same tsStations() data the collection was
// opened with, so a wrong axis mapping shows as a missing dot.
TEST_F(DataWindowTest, ScatterSamplesLandOnThePixelsOfTheirValues) {
  open("ts", tsStations());
  dispatch(cmd::ScatterMode);  // SCATTER Mode
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  WindowSettings& w = tsWindow();
  window->views().replot(0);
  // The flags are checked before the pixels: painted at 1 and redraw at 0 show that the replot
  // handled this window, so a missing colour further on is a matter of where the dots fell.
  ASSERT_EQ(w.painted, 1);
  ASSERT_EQ(w.redraw, 0);
  // The test does not set dotColor itself, so it relies on the window already using colour 4, the
  // value the isopycnal test assigns explicitly.
  const QRgb dot = paletteColour(4);
  for (const ProfileSpec& s : tsStations())
    for (size_t i = 0; i < s.depth.size(); ++i)
      EXPECT_TRUE(colourNear(canvas(), windowPixel(w, s.salinity[i], s.temperature[i]), dot))
          << "S " << s.salinity[i] << " T " << s.temperature[i];
  // Nothing of the dot colour where no sample lies.
  EXPECT_FALSE(colourNear(canvas(), windowPixel(w, 35.8f, 2.0f), dot, 3));
}

// Works out for a row of salinities the temperature at which sigma is 27 and looks for the line
// colour at that point. The expected curve thus comes from the seawater functions and not from the
// contour that was drawn.
TEST_F(DataWindowTest, TheIsopycnalOf27RunsWhereSigmaIs27) {
  open("iso", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  w.isopycnalsOn = 1;
  w.isopycnalRefPressure = 0.0f;
  // The line has to differ from the dot colour 4 set next to it, or a sample lying near the curve
  // would count as a hit for the isopycnal.
  w.isopycnalColor = 10;
  w.dotColor = 4;
  window->views().replot(0);
  const QRgb line = paletteColour(10);
  int hits = 0, probes = 0;
  // Nine salinities are tried, 34.2 to 35.64 in steps of 0.18; the next would be 35.82, past the
  // bound of 35.81.
  for (float s = 34.2f; s <= 35.81f; s += 0.18f) {
    const float t = temperatureOfSigma(27.0f, s);
    // Points near the ends of the temperature range are passed over before probes is raised, so
    // they do not count as misses.
    if (t < 0.5f || t > 19.5f) continue;
    ++probes;
    hits += lineColourNear(canvas(), windowPixel(w, s, t), line) ? 1 : 0;
  }
  // Two misses are allowed below, so the number of probes needs a floor: with five probes at least
  // three must hit, while with two probes the test would pass without any line.
  ASSERT_GE(probes, 5);
  // Contour labels leave gaps in the line.
  EXPECT_GE(hits, probes - 2) << hits << " of " << probes;
  // Half a unit of sigma away there is no line.
  EXPECT_FALSE(colourNear(canvas(), windowPixel(w, 35.0f, temperatureOfSigma(26.75f, 35.0f)), line, 0));
}

// Each picked station is a curve in the colour of its place in the cycle.
TEST_F(DataWindowTest, StationWindowDrawsOneCurvePerPickedStationInCyclingColours) {
  std::vector<ProfileSpec> stations = tsStations();
  open("profiles", stations);
  RCollection& c = window->session().collection;
  // Stations are read from the collection by numbers starting at 1, while the vector of specs and
  // kProfileColors are indexed from 0. Station 1 is therefore compared with stations[0] and
  // kProfileColors[0] further on.
  for (int k = 1; k <= 3; ++k) {
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(k, e));
    c.currentStation().picked().append({k, e.station, 1.0f, 0.0f});
  }
  WindowSettings& w = viewModel().window(kViewStation, 1);
  // The probes below place temperature across and depth along the other axis. These asserts stop
  // the test if window 1 shows other variables, as the computed pixels would then mean nothing.
  ASSERT_EQ(w.xVar, 2);
  ASSERT_EQ(w.yVar, -1);
  w.xMin = 0.0f;
  w.xMax = 20.0f;
  w.yMin = 1100.0f;  // a reversed axis is stored swapped
  w.yMax = 0.0f;
  // The ranges and the picked list were changed directly and not through a command, so the windows
  // of the mode are marked for drawing by hand before the replot.
  for (int n = 1; n <= viewModel().windowCounts[kViewStation]; ++n) viewModel().window(kViewStation, n).redraw = 1;
  window->views().replot(0);
  ASSERT_EQ(w.painted, 1);
  for (int k = 0; k < 3; ++k) {
    const QRgb colour = paletteColour(kProfileColors[k]);
    const ProfileSpec& s = stations[static_cast<size_t>(k)];
    // Between two samples the line of the profile passes the middle point.
    for (size_t i = 0; i + 1 < s.depth.size(); ++i) {
      // The middle of a segment is probed because a symbol drawn at a sample could pass for the
      // curve there. Samples of 10 degrees at 100 m and 8 degrees at 200 m give the probe 9
      // degrees at 150 m.
      const float t = 0.5f * (s.temperature[i] + s.temperature[i + 1]);
      const float d = 0.5f * (s.depth[i] + s.depth[i + 1]);
      EXPECT_TRUE(lineColourNear(canvas(), windowPixel(w, t, d), colour, 1)) << "station " << k + 1 << " sample " << i;
    }
  }
  EXPECT_EQ(window->views().dataWindows().profileStyle().symbol, 3) << "the cycle stands at the last picked station";
}

TEST_F(DataWindowTest, PostScriptOfTheLayoutRendersWithDotsWhereTheScreenHasThem) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  // Called without options, copy_file throws when the target exists, so the install folder must
  // not hold PSGraph.ps yet. The copy is made before the layout is written.
  fs::copy_file(sourceDir() + "/data/bin_lx/PSGraph.ps", install + "bin_lx/PSGraph.ps");
  open("psdots", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  w.isopycnalsOn = 1;
  window->views().replot(0);
  const std::string eps = root.file("layout.eps");
  ASSERT_EQ(window->views().layoutDocument().writePostScriptPlot(eps, -1, 0), 1);
  std::ifstream in(eps);
  const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // document begins with the EPS header line and not merely that it contains it.
  EXPECT_EQ(document.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  for (int n = 1; n <= viewModel().windowCounts[kViewScatter]; ++n)
    EXPECT_NE(document.find("%%PS-WINDOW: QEL_Window_" + std::to_string(n) + " end"), std::string::npos) << n;
  EXPECT_NE(document.find("%%PS-WINDOW: QEL_MapWindow begin"), std::string::npos);
  EXPECT_NE(document.find("%%PS-OBJECT: QEL_Isopycnals begin"), std::string::npos);
  const QImage page = renderPostScript(eps, 72);
  ASSERT_FALSE(page.isNull()) << "Ghostscript refused the document";
  const std::vector<float> u = userSystemOfWindow(document, 1);
  // pagePixel works from these numbers, so an incomplete user system ends the test here before any
  // position on the page is computed from it.
  ASSERT_EQ(u.size(), 8u);
  const float scale = documentNumber(document, "/scalefak ");
  const QRgb dot = paletteColour(4);
  int found = 0, samples = 0;
  for (const ProfileSpec& s : tsStations())
    for (size_t i = 0; i < s.depth.size(); ++i) {
      // Hits and samples are counted and compared once after the loop, so a failure tells how many
      // dots are missing from the page in a single message.
      ++samples;
      found += colourNear(page, pagePixel(page, u, scale, s.salinity[i], s.temperature[i]), dot, 2, 3) ? 1 : 0;
    }
  EXPECT_EQ(found, samples);
}

// Every kind of data window written into one document that Ghostscript
// renders: dots, coloured symbols, quick and weighted-mean gridding,
// numbers and arrows in the SCATTER mode, profiles in the STATION mode and
// map-type windows in the SURFACE mode.
class EveryWindowKindTest : public DataWindowTest {
 protected:
  // The base set-up runs first so that the copy goes into a fixture already prepared. Tests of
  // this class must not copy PSGraph.ps again, since a second copy to the same name would throw.
  void SetUp() override {
    DataWindowTest::SetUp();
    fs::copy_file(sourceDir() + "/data/bin_lx/PSGraph.ps", install + "bin_lx/PSGraph.ps");
  }
  // Returns the text of the document and leaves its rendering in page. The checks are EXPECTs
  // because a fatal assertion needs a function returning void; after a failure the caller
  // therefore still goes on, possibly with a null page.
  std::string writeAndRender(const std::string& name) {
    const std::string eps = root.file(name + ".eps");
    EXPECT_EQ(window->views().layoutDocument().writePostScriptPlot(eps, -1, 0), 1);
    std::ifstream in(eps);
    const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    page = renderPostScript(eps, 72);
    EXPECT_FALSE(page.isNull()) << "Ghostscript refused " << name;
    return document;
  }
  // Holds the rendering of the latest writeAndRender call and is null before the first one, so a
  // test reads it only after writing its document.
  QImage page;
};

TEST_F(EveryWindowKindTest, ScatterWindowsOfEveryPlotMode) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  open("kinds", tsStations());
  dispatch(cmd::ScatterMode);
  ViewModel& model = viewModel();
  showEveryPlotMode();
  model.griddingOf(kViewScatter, 4).contourLines = 1;
  // The count has to match the entries filled in below: two levels, at 200 and 500, in slots 0 and
  // 1.
  model.griddingOf(kViewScatter, 4).levelCount = 2;
  model.levelsOf(kViewScatter, 4)[0] = {200.0f, 0, 0, 1, 1, 0, 10, 0};
  model.levelsOf(kViewScatter, 4)[1] = {500.0f, -1, 1, 2, 0, -1, 10, 0};
  model.griddingOf(kViewScatter, 4).markDataPoints = 1;
  window->views().replot(0);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(model.window(kViewScatter, n).painted, 1) << n;
  const std::string document = writeAndRender("scatter");
  // Each string may stand anywhere in the document. The loop proves that every kind of object was
  // written at least once, but not by which window or in what order.
  for (const char* object : {"QEL_ScatterData begin", "GriddedField begin", "ShadedField begin", "ColorBar",
                             "DataPointMarks begin", "WindowFrame start", "xaxlabl", "yaxlabl", "showstring", " A\n",
                             "QEL_Stamp begin", "PSBaseMap1 begin", "MapFrame"})
    EXPECT_NE(document.find(object), std::string::npos) << object;
}

TEST_F(EveryWindowKindTest, StationProfilesFallWhereTheScreenDrawsThem) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const std::vector<ProfileSpec> stations = tsStations();
  open("profiles", stations);
  RCollection& c = window->session().collection;
  for (int k = 1; k <= 2; ++k) {
    StationListEntry e;
    ASSERT_TRUE(c.readValidStation(k, e));
    c.currentStation().picked().append({k, e.station, 1.0f, 0.0f});
  }
  WindowSettings& w = viewModel().window(kViewStation, 1);
  w.xMin = 0.0f;
  w.xMax = 20.0f;
  w.yMin = 1100.0f;
  w.yMax = 0.0f;
  for (int n = 1; n <= viewModel().windowCounts[kViewStation]; ++n) viewModel().window(kViewStation, n).redraw = 1;
  window->views().replot(0);
  const std::string document = writeAndRender("station");
  // The text searched for spans two lines, so it also checks that the clipping follows directly on
  // the start of the profiles, with the graphics state saved just before it.
  EXPECT_NE(document.find("%%PS-OBJECT: Profiles begin\ngsave dousrclip\n"), std::string::npos);
  const std::vector<float> u = userSystemOfWindow(document, 1);
  ASSERT_EQ(u.size(), 8u);
  const float scale = documentNumber(document, "/scalefak ");
  for (int k = 0; k < 2; ++k) {
    const QRgb colour = paletteColour(kProfileColors[k]);
    const ProfileSpec& s = stations[static_cast<size_t>(k)];
    for (size_t i = 0; i + 1 < s.depth.size(); ++i) {
      const float t = 0.5f * (s.temperature[i] + s.temperature[i + 1]);
      const float d = 0.5f * (s.depth[i] + s.depth[i + 1]);
      // The same temperature and depth are looked up on the canvas and on the page, each through
      // its own mapping, so the two outputs are compared by way of the data and not pixel against
      // pixel.
      EXPECT_TRUE(colourNear(canvas(), windowPixel(w, t, d), colour, 1)) << "screen, station " << k + 1;
      EXPECT_TRUE(colourNear(page, pagePixel(page, u, scale, t, d), colour, 2, 3)) << "page, station " << k + 1;
    }
  }
}

TEST_F(EveryWindowKindTest, SurfaceMapWindowsRender) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  open("surface", tsStations());
  dispatch(cmd::TemplateSurface4);  // SURFACE 4 Win
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSurface);
  // No replot is called after the template command, so the painted flags show that the command
  // itself drew its four windows.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(viewModel().window(kViewSurface, n).painted, 1) << n;
  const std::string document = writeAndRender("surface");
  EXPECT_NE(document.find("%%PS-OBJECT: PSBaseMap1 begin"), std::string::npos);
  EXPECT_NE(document.find("%%PS-OBJECT: PSBaseMap2 begin"), std::string::npos);
  EXPECT_NE(document.find("gsave  %saving unclipped status"), std::string::npos);
  EXPECT_EQ(document.find("QEL_MapWindow"), std::string::npos) << "the station map is not shown in the SURFACE mode";
}

// Full Range on a window under the pointer gives its axes the data's range
// widened to ticks; Undo brings the narrowed ranges back.
TEST_F(DataWindowTest, FullRangeCommandWidensTheWindowToItsData) {
  WindowSettings& w = narrowedWindowUnderPointer("full");
  // The command is given no window number and acts on the one under the pointer, so the hit must
  // be window 1 before it is dispatched.
  ASSERT_EQ(window->pointer().hitWindow, 1);
  dispatch(cmd::FullRange);
  // The starting values lie outside the data on the wrong side, so the first sample replaces all
  // four.
  float sMin = 99, sMax = -99, tMin = 99, tMax = -99;
  for (const ProfileSpec& st : tsStations())
    for (size_t i = 0; i < st.depth.size(); ++i) {
      sMin = std::min(sMin, st.salinity[i]);
      sMax = std::max(sMax, st.salinity[i]);
      tMin = std::min(tMin, st.temperature[i]);
      tMax = std::max(tMax, st.temperature[i]);
    }
  EXPECT_LE(w.xMin, sMin);
  EXPECT_GE(w.xMax, sMax);
  // Bounds the widening from the other side: with salinities from 34 to 36 the axis must start
  // above 33 and no higher than 34, so a range far too wide fails as well.
  EXPECT_GT(w.xMin, sMin - 0.5f * (sMax - sMin)) << "widened to ticks only";
  EXPECT_LE(w.yMin, tMin);
  EXPECT_GE(w.yMax, tMax);
  EXPECT_EQ(w.redraw, 0) << "drawn again";
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  dispatch(cmd::UndoLastChange);  // Undo last Change
  // The window is looked up again instead of read through w, so the check does not depend on the
  // reference staying good across the undo.
  EXPECT_FLOAT_EQ(viewModel().window(kViewScatter, 1).xMin, 34.9f);
  EXPECT_FLOAT_EQ(viewModel().window(kViewScatter, 1).xMax, 35.0f);
}

// A snapshot that cannot be written adds no undo level: Undo then takes
// back the change before, whose snapshot was written.
TEST_F(DataWindowTest, AViewChangeWhoseSnapshotFailsAddsNoUndoLevel) {
  narrowedWindowUnderPointer("undo");
  const int level = window->views().viewUndo().level();
  dispatch(cmd::FullRange);  // Full Range: its snapshot holds the narrow ranges
  ASSERT_EQ(window->views().viewUndo().level(), level + 1);
  const float wide = viewModel().window(kViewScatter, 1).xMax;
  // The next snapshot's file name is taken by a folder.
  std::filesystem::create_directories(temp + "undo_" + std::to_string(level + 2) + ".cfg");
  // The value 40 is one Full Range has to change. Finding the wide limit again afterwards shows
  // that the command still did its work although its snapshot failed.
  viewModel().window(kViewScatter, 1).xMax = 40.0f;
  dispatch(cmd::FullRange);
  EXPECT_EQ(window->views().viewUndo().level(), level + 1);
  EXPECT_FLOAT_EQ(viewModel().window(kViewScatter, 1).xMax, wide);
  // The upper limit has gone from 35 to wide, to 40 and back to wide, with a snapshot only of the
  // first state. One undo must therefore give 35 and not 40.
  dispatch(cmd::UndoLastChange);  // Undo last Change
  EXPECT_EQ(window->views().viewUndo().level(), level);
  EXPECT_FLOAT_EQ(viewModel().window(kViewScatter, 1).xMax, 35.0f) << "the narrow ranges of the first snapshot";
}

// The statistics dialog of the window under the pointer shows the mean and
// deviation of the samples inside it, computed here from the samples.
TEST_F(DataWindowTest, StatisticsCommandShowsTheMeansOfTheWindowsSamples) {
  open("stats", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  w.yMin = 5.0f;  // some samples lie outside
  window->views().replot(0);
  // The middle of the pixel box is passed to the hit test so that window 1 is the one under the
  // pointer when the statistics command runs.
  window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
  std::vector<double> s, t;
  for (const ProfileSpec& st : tsStations())
    for (size_t i = 0; i < st.depth.size(); ++i)
      if (st.temperature[i] >= 5.0f && st.temperature[i] <= 20.0f) {
        // Salinity and temperature are kept in pairs, and only the temperature decides. The
        // salinity range of the window is taken to hold all the samples.
        s.push_back(st.salinity[i]);
        t.push_back(st.temperature[i]);
      }
  const auto mean = [](const std::vector<double>& v) {
    double a = 0;
    for (double x : v) a += x;
    return a / static_cast<double>(v.size());
  };
  double var = 0;
  for (double x : s) var += (x - mean(s)) * (x - mean(s));
  // Dividing by the count less one gives the sample deviation: for 1, 2 and 3 the squares add up
  // to 2, and the root of 2 / 2 is 1, where dividing by 3 would give about 0.82.
  const double sdev = std::sqrt(var / static_cast<double>(s.size() - 1));
  QString caption, xMean, xSDev, yMean, zMean, nPts;
  // The handler is registered before the command that opens the dialog. It copies the texts into
  // variables outside it, so that they can be checked once the command has returned.
  prompter.onDialog([&](QDialog& dialog) {
    caption = dialog.windowTitle();
    xMean = dialog.findChild<QLineEdit*>("XMean")->text();
    xSDev = dialog.findChild<QLineEdit*>("XSDev")->text();
    yMean = dialog.findChild<QLineEdit*>("YMean")->text();
    zMean = dialog.findChild<QLineEdit*>("ZMean")->text();
    nPts = dialog.findChild<QLineEdit*>("RegN")->text();
    return 1;
  });
  dispatch(cmd::ShowWindowStatistics);
  EXPECT_EQ(caption.toStdString(), "Window 1 Statistics");
  EXPECT_NEAR(xMean.toDouble(), mean(s), 1e-4);
  EXPECT_NEAR(xSDev.toDouble(), sdev, 1e-4);
  EXPECT_NEAR(yMean.toDouble(), mean(t), 1e-3);
  EXPECT_TRUE(zMean.isEmpty()) << "no Z variable";
  EXPECT_EQ(nPts.toInt(), static_cast<int>(s.size()));
}

// Samples that all hold the same salinity spread by nothing: the deviation
// shown is 0.
TEST_F(DataWindowTest, StatisticsOfEqualValuesShowTheDeviationZero) {
  std::vector<ProfileSpec> stations = tsStations();
  for (ProfileSpec& st : stations) std::fill(st.salinity.begin(), st.salinity.end(), 34.9f);
  open("equal", stations);
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  window->views().replot(0);
  window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
  QString xMean, xSDev, ySDev;
  prompter.onDialog([&](QDialog& dialog) {
    xMean = dialog.findChild<QLineEdit*>("XMean")->text();
    xSDev = dialog.findChild<QLineEdit*>("XSDev")->text();
    ySDev = dialog.findChild<QLineEdit*>("YSDev")->text();
    return 1;
  });
  dispatch(cmd::ShowWindowStatistics);
  // The texts are compared exactly. As a float 34.9 is about 34.9000015, so the mean must be shown
  // rounded, and no rounding residue of the sums may appear in the deviation.
  EXPECT_EQ(xMean.toStdString(), "34.9");
  EXPECT_EQ(xSDev.toStdString(), "0");
  EXPECT_GT(ySDev.toDouble(), 1.0) << "the temperatures do spread";
}

// The program run on a command file opens the collection, loads a SCATTER
// configuration and writes window 1 as a PNG picture with its dots.
TEST_F(DataWindowTest, CommandFileWritesWindowOneAsPicture) {
  open("batch", tsStations());
  dispatch(cmd::ScatterMode);
  tsWindow();
  window->views().replot(0);
  ASSERT_EQ(saveConfiguration(root.file("scatter_view"), viewModel(), window->session().collection,
                              window->session().currentStation.picked(), ViewFlags{kViewScatter, false}, 0),
            0);
  // The collection is closed in this process before the second program opens the same file.
  window->closeAppFile(true);
  writeSettings(QEL_INSTALL_TREE_DIR "/");
  const std::string picture = root.file("win1.png");
  // The commands stand in the order they depend on each other: the configuration needs the open
  // collection and the picture needs both. The closing quit lets the program end within the wait
  // below.
  writeFile(root.file("run.cmd"), "open_collection " + root.file("batch.var") + "\nload_cfg " +
                                      root.file("scatter_view.cfg") + "\nexport_graphics " + picture +
                                      ",1,100\nquit\n");
  QProcess program;
  // Error output is merged into standard output so that the message for a bad exit code can show
  // both with one readAll.
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString::fromStdString(QEL_INSTALL_TREE_DIR "/bin_lx/qelmp"),
                {"-x", QString::fromStdString(root.file("run.cmd"))});
  ASSERT_TRUE(program.waitForFinished(120000)) << "qelmp -x did not end";
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
  const QImage image(QString::fromStdString(picture));
  ASSERT_FALSE(image.isNull()) << "no picture written";
  const QRgb dot = paletteColour(4);
  int dotPixels = 0;
  // The mask drops the alpha byte, so only red, green and blue are compared. The match is exact,
  // and pixels are counted over the whole picture because no positions are computed for it.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dotPixels += (image.pixel(x, y) & 0xFFFFFF) == (dot & 0xFFFFFF);
  EXPECT_GE(dotPixels, 20) << "the samples' dots";
  EXPECT_LT(image.width(), 600) << "window 1 alone, not the whole canvas";
}

}  // namespace
}  // namespace qel::test
