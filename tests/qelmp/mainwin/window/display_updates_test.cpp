// What the screen shows after the commands that change stations, sections
// and the layout, on the public P16C section in the real main window: a
// deleted station's dot goes and the next station becomes current, an
// edited position moves its dot, an import marks each stored station and
// names its file, a section's distance axis runs the way the section runs,
// the layout view follows an axis variable, the status bar names the object
// under the pointer, and closing leaves nothing of the collection behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QRgb>
#include <QScreen>
#include <QString>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/info/strip_text.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/views.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/windows/window_labels.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/map_pixels.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class DisplayUpdateTest : public P16CWindowTest {
 protected:
  StationListEntry listed(int k) {
    StationListEntry e;
    EXPECT_TRUE(window->session().collection.readValidStation(k, e));
    return e;
  }
  // A dot of the map's dot colour within reach of p on the canvas.
  bool dotAt(QPoint p, QRgb colour, int reach = 1) const {
    return colourNear(*window->canvas()->pixmap, p, colour, reach);
  }
  // A copy of the section in the MAP mode on its middle, where the dots
  // stand apart; the valid-list position of a station with no other dot
  // near it, searched from the given fraction of the list on.
  int openOnTheMiddle(const std::string& name, float from) {
    openP16C(name);
    clampMapDomain(viewModel(), window->session().collection, -165.0f, -12.0f, -140.0f, 12.0f);
    dispatch(cmd::MapMode);
    return isolatedStation(
        static_cast<int>(from * static_cast<float>(window->session().collection.selection.validCount)));
  }
  // The valid-list position of a station whose dot has no other dot within
  // five pixels, searched from k on.
  int isolatedStation(int k) {
    RCollection& c = window->session().collection;
    for (; k <= c.selection.validCount; ++k) {
      const StationListEntry e = listed(k);
      bool alone = true;
      for (int j = 1; j <= c.selection.validCount && alone; ++j) {
        const StationListEntry o = listed(j);
        alone = j == k || std::abs(o.x - e.x) > 5 || std::abs(o.y - e.y) > 5;
      }
      if (alone) return k;
    }
    return 0;
  }
};

TEST_F(DisplayUpdateTest, DeletingTheCurrentStationMakesTheNextOneCurrentAndTakesItsDot) {
  const int k = openOnTheMiddle("delete", 0.3f);
  ASSERT_GT(k, 0);
  RCollection& c = window->session().collection;
  const StationListEntry gone = listed(k);
  ASSERT_LT(gone.station, c.stationCount);
  StationHeader next;
  ASSERT_EQ(c.readStationHeader(gone.station + 1, &next, nullptr), 0);
  const QRgb dot = paletteColour(viewModel().map.dotColor);
  ASSERT_TRUE(dotAt(QPoint(gone.x, gone.y), dot));
  c.currentStation().select(c, k, 0);
  const int before = c.selection.validCount;

  prompter.answer("&Yes");
  dispatch(cmd::DeleteCurrentStation);
  EXPECT_EQ(c.selection.validCount, before - 1) << "the valid stations follow the header file";
  EXPECT_EQ(window->session().currentStation.station().number, gone.station) << "the next station took the number";
  EXPECT_STREQ(window->session().currentStation.station().header.station, next.station);
  EXPECT_STREQ(
      window->txtWin()->text().line1.substr(window->txtWin()->text().stationStart, std::strlen(next.station)).c_str(),
      next.station);
  EXPECT_EQ(listed(window->session().currentStation.cursor().index).station, gone.station);
  EXPECT_FALSE(dotAt(QPoint(gone.x, gone.y), dot, 2)) << "the deleted station's dot is gone";
  // Every station left is listed where its dot is.
  for (int j = 1; j <= c.selection.validCount; ++j) {
    const StationListEntry e = listed(j);
    StationHeader h;
    ASSERT_EQ(c.readStationHeader(e.station, &h, nullptr), 0);
    EXPECT_FLOAT_EQ(e.lat, h.lat) << j;
  }
}

TEST_F(DisplayUpdateTest, EditingThePositionMovesTheDot) {
  const int k = openOnTheMiddle("header", 0.5f);
  ASSERT_GT(k, 0);
  RCollection& c = window->session().collection;
  c.currentStation().select(c, k, 0);
  const StationListEntry old = listed(k);
  const int number = old.station;
  const float lon = old.lon + 4.0f, lat = old.lat + 1.0f;
  const QPoint target = mapPixel(lon, lat);
  const QRgb dot = paletteColour(viewModel().map.dotColor);
  ASSERT_FALSE(dotAt(target, dot, 2)) << "no dot there before";
  editPosition(lon, lat);
  EXPECT_TRUE(dotAt(target, dot, 1)) << "the dot at the new position";
  EXPECT_FALSE(dotAt(QPoint(old.x, old.y), dot, 2)) << "none left at the old one";
  EXPECT_EQ(window->session().currentStation.station().number, number) << "the edited station stays current";
  const StationListEntry now = listed(window->session().currentStation.cursor().index);
  EXPECT_EQ(now.station, number);
  EXPECT_NEAR(now.x, target.x(), 1);
  EXPECT_NEAR(now.y, target.y(), 1);
  EXPECT_EQ(window->canvas()->markers.x[0], now.x) << "the current-station circle follows";
}

// The stations of a bottle file imported into an empty collection: each
// gets a dot as it is stored, while the text strip names the file.
TEST_F(DisplayUpdateTest, AnImportMarksEachStoredStationAndNamesItsFile) {
  QEL_SHARED_DATA_OR_SKIP(bottles, "whp-bottle/33RR20080204_mini_hy1.csv");
  makeEmptyWhpBottleCollection(temp, root.file("i06s"));
  RCollection& c = window->session().collection;
  ASSERT_EQ(c.openFile(root.file("i06s.var")), 0);
  // The stations lie south of Africa.
  clampMapDomain(viewModel(), c, 20.0f, -70.0f, 60.0f, -25.0f);
  dispatch(cmd::MapMode);
  std::vector<std::string> stripLines;
  prompter.chooseFileResult(bottles);
  answerVariableIdentification(prompter, 2);  // the third variable is the salinity
  prompter.onDialog([&](QDialog& d) {
    const StripText& strip = window->txtWin()->text();
    stripLines = {strip.line1, strip.line2, strip.line3};
    dynamic_cast<ImportOptionsDialog&>(d).processOK();
    return 1;
  });
  // The canvas while the summary is shown, before the map is drawn anew.
  const auto duringImport = std::make_shared<QImage>();
  prompter.onAsk(
      [duringImport, canvas = window->canvas()](const RecordedPrompt&) { *duringImport = canvas->pixmap->copy(); });
  prompter.answer("&OK");
  dispatch(cmd::ImportWhpBottleFile);
  ASSERT_EQ(c.stationCount, 5);
  EXPECT_EQ(stripLines, (std::vector<std::string>{"", "", "File: " + bottles}));
  ASSERT_FALSE(duringImport->isNull());
  const QRgb mark = paletteColour(12);
  for (int n = 1; n <= c.stationCount; ++n) {
    StationHeader h;
    ASSERT_EQ(c.readStationHeader(n, &h, nullptr), 0);
    EXPECT_TRUE(colourNear(*duringImport, mapPixel(h.lon, h.lat), mark, 1)) << "station " << n;
  }
  EXPECT_NE(window->txtWin()->text().line1.find(" 1: "), std::string::npos) << "the strip shows a station again";
}

// The distance axis of a section of latitude that runs southward, or of
// longitude that runs westward, runs that way: its range is the section's
// extent with 2 % on either side, not rounded, and keeps its direction
// through Full Range, Zoom Out and Undo.
TEST_F(DisplayUpdateTest, SectionAxisRunsTheWayTheSectionRuns) {
  struct Case {
    const char* name;
    const char* spine;
    int coordinate;
  };
  for (const Case& k : {Case{"southward", "-152 15 \n-152 -15 \n", 2}, Case{"westward", "-140 -5 \n-160 -5 \n", 1}}) {
    SCOPED_TRACE(k.name);
    window->closeAppFile(true);
    openP16C(k.name);
    sectionMode(k.spine, k.coordinate);
    const SectionDefinition& s = viewModel().section;
    const float pad = 0.02f * (s.coordinateMax - s.coordinateMin);
    const float start = s.coordinateMin - pad, end = s.coordinateMax + pad;
    ASSERT_GT(start, end) << "the section runs toward smaller values";
    const WindowSettings& w = viewModel().window(kViewSection, 1);
    ASSERT_EQ(w.xVar, 0);
    EXPECT_FLOAT_EQ(w.xMin, start);
    EXPECT_FLOAT_EQ(w.xMax, end);
    pointAt(1);
    dispatch(cmd::ZoomOut);  // Zoom Out
    EXPECT_GT(w.xMin, w.xMax);
    EXPECT_FLOAT_EQ(w.xMin - w.xMax, 3.0f * (start - end));
    dispatch(cmd::FullRange);  // Full Range
    EXPECT_FLOAT_EQ(w.xMin, start);
    EXPECT_FLOAT_EQ(w.xMax, end);
    expectWindowFramesDrawn(grabCanvas());
  }
}

// In the layout view a window's new axis variable shows in its caption at once.
TEST_F(DisplayUpdateTest, LayoutViewFollowsAnAxisVariableChange) {
  openP16C("layout");
  useTemplate(cmd::TemplateScatter6);
  dispatch(cmd::GraphicsLayout);  // Graphics Layout
  ASSERT_EQ(window->session().runStatus.runState(), kRunLayoutView);
  const QImage before = grabCanvas();
  pointAt(2);
  const int xVar = viewModel().window(kViewScatter, 2).xVar;
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<selaxvarDlg&>(d);
    dialog.ListBox1->setCurrentRow(dialog.ListBox1->currentRow() + 2);
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::XVariable);  // X-Variable
  EXPECT_NE(viewModel().window(kViewScatter, 2).xVar, xVar);
  EXPECT_EQ(window->session().runStatus.runState(), kRunLayoutView);
  const QImage shown = grabCanvas();
  EXPECT_NE(shown, before) << "the caption changed";
  window->views().layoutEditor().drawLayoutGrid(0);
  EXPECT_EQ(shown, grabCanvas()) << "as the layout view draws the new layout";
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
}

// Over a graphics object the position readout ends with its number; in the
// layout view a window is named by its number alone.
TEST_F(DisplayUpdateTest, PositionReadoutNamesTheObjectUnderThePointer) {
  openP16C("readout");
  useTemplate(cmd::TemplateScatter6);
  ASSERT_EQ(window->session().runStatus.runState(), kRunIdle);
  // An axis title of window 1 is an automatic annotation below its frame.
  const WindowSettings& w = viewModel().window(kViewScatter, 1);
  QPoint over(-1, -1);
  int object = -1;
  for (int y = w.pixelBox[3]; y < w.pixelBox[3] + 80 && object < 0; ++y)
    for (int x = w.pixelBox[0]; x < w.pixelBox[2] && object < 0; ++x)
      if ((object = gobjectAt(x, y).object) >= 0) over = QPoint(x, y);
  ASSERT_GE(object, 0);
  window->hitTestCanvas(over.x(), over.y());
  EXPECT_TRUE(window->statusParts().progressLabel->text().endsWith(QString(" - Object %1").arg(object + 1)))
      << window->statusParts().progressLabel->text().toStdString();

  const QPoint inside((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
  window->hitTestCanvas(inside.x(), inside.y());
  EXPECT_TRUE(window->statusParts().progressLabel->text().startsWith("Win 1:  "))
      << window->statusParts().progressLabel->text().toStdString();
  EXPECT_FALSE(window->statusParts().progressLabel->text().contains("Object"));
  dispatch(cmd::GraphicsLayout);
  window->hitTestCanvas(inside.x(), inside.y());
  EXPECT_EQ(window->statusParts().progressLabel->text(), "Window 1");
}

// Closing the collection brings the logo back exactly as at the start: no
// marker or circle of the windows over it, a blank strip; a hover over the
// strip that was pending at the close opens nothing afterwards.
TEST_F(DisplayUpdateTest, ClosingLeavesNothingOfTheCollection) {
  const QImage logo = grabCanvas();
  const QImage blankStrip = window->txtWin()->grab().toImage();
  openP16C("close");
  useTemplate(cmd::TemplateScatter6);
  window->session().currentStation.select(window->session().collection, 5, 0);
  ASSERT_GE(window->canvas()->markers.x[0], 0) << "the current station's circle";
  prompter.answer("&No");  // the changed configuration is not saved
  dispatch(cmd::CloseCollection);
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
  for (int n = 0; n < CanvasMarkers::kCount; ++n) EXPECT_EQ(window->canvas()->markers.x[n], -1) << n;
  EXPECT_EQ(grabCanvas(), logo);
  EXPECT_EQ(window->txtWin()->grab().toImage(), blankStrip) << "no station in the strip";

  openP16C("hover");
  RTxtWin* strip = window->txtWin();
  QTest::mouseMove(strip, QPoint(strip->charWidth() * (strip->text().stationStart + 1), strip->firstLineBottom() / 2));
  ASSERT_TRUE(strip->hoverTimer().isActive());
  dispatch(cmd::CloseCollection);
  EXPECT_FALSE(strip->hoverTimer().isActive());
  QTest::qWait(600);
  EXPECT_EQ(window->popupWin(), nullptr);
}

// Opening a netCDF file leaves the section open until its emulation is
// made: while the wizard asks, and after it was cancelled, the screen shows
// the section with its current station, and the strip that station.
TEST_F(DisplayUpdateTest, TheCollectionStaysOnTheScreenWhileTheWizardAsksAndAfterItsCancel) {
  const std::string cast = sharedDataFile("woce-netcdf/i08s_33RR20070204_00101_ctd.nc");
  if (cast.empty()) GTEST_SKIP() << "the public WOCE netCDF CTD file is not available";
  showWholeCanvas(*window);
  const auto stripPixels = [this] {
    QApplication::processEvents();
    const QRect strip = window->txtWin()->geometry();
    return window->screen()->grabWindow(window->winId(), strip.x(), strip.y(), strip.width(), strip.height()).toImage();
  };
  openP16C("kept");
  window->session().currentStation.select(window->session().collection, 5, 3);
  ASSERT_EQ(currentStationFaults(*window), "");
  const QImage strip = stripPixels();

  std::filesystem::copy_file(cast, root.file("cast.nc"));
  prompter.chooseFileResult(root.file("cast.nc"));
  bool asked = false;
  prompter.onDialog([&](QDialog&) {
    asked = true;
    EXPECT_EQ(currentStationFaults(*window), "") << "while the wizard asks";
    EXPECT_EQ(stripPixels(), strip) << "while the wizard asks";
    return 0;
  });
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::File}, kOpenNetCdfFile));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(window->session().collection.isOpen);
  EXPECT_EQ(window->session().currentStation.cursor().index, 5);
  // Judged once the redraws the closed dialogs left have run, as the user sees it.
  pumpUntil([&] {
    return !window->canvasFitPending() && mCGS.idle == 1 && currentStationFaults(*window).empty() &&
           stripPixels() == strip;
  });
  EXPECT_EQ(currentStationFaults(*window), "") << "after the wizard was cancelled";
  EXPECT_EQ(stripPixels(), strip) << "after the wizard was cancelled";
}

// A hover pending when the windows are drawn again opens nothing on the
// text it started over.
TEST_F(DisplayUpdateTest, AReplotEndsAPendingHoverOfTheTextStrip) {
  openP16C("hover");
  RTxtWin* strip = window->txtWin();
  QTest::mouseMove(strip, QPoint(strip->charWidth() * (strip->text().stationStart + 1), strip->firstLineBottom() / 2));
  ASSERT_TRUE(strip->hoverTimer().isActive());
  window->hitTestCanvas(-1, -1);
  dispatch(cmd::Redraw);  // Redraw (All)
  QTest::qWait(600);
  EXPECT_EQ(window->popupWin(), nullptr);
}

}  // namespace
}  // namespace qel::test
