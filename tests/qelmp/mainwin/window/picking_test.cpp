// Picking on the real canvas of the main window: a click next to a map dot
// makes its station current (the text strip names it, the marker circles
// it), 'P' plots it in the STATION windows and Delete takes it off again,
// Shift offers the stations drawn on one pixel, a click in a data window
// picks a sample, and the stations can be chosen by name and by number.
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "bromlet/lifecycle.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/collection/dialogs/multistatselectdlg.h"
#include "qelmp/collection/dialogs/selstatnamedlg.h"
#include "qelmp/collection/dialogs/selstatnumberdlg.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/info/strip_text.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/profile_style.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/line_pixels.h"
#include "tests/support/test_paths.h"
#include "tests/support/timeouts.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Four stations far apart on the map, and three more on one spot (a
// mooring's repeated casts) that the map draws on one pixel; the last two
// hold the same profile.
std::vector<ProfileSpec> pickStations() {
  std::vector<ProfileSpec> stations;
  const float spots[7][2] = {{200.0f, -40.0f}, {230.0f, -10.0f}, {260.0f, 20.0f}, {290.0f, 50.0f},
                             {170.0f, 0.0f},   {170.0f, 0.0f},   {170.0f, 0.0f}};
  for (int n = 0; n < 7; ++n) {
    ProfileSpec s;
    s.lon = spots[n][0];
    s.lat = spots[n][1];
    s.depth = {10.0f, 100.0f, 300.0f};
    const float shift = static_cast<float>(n == 6 ? 5 : n);
    s.temperature = {18.0f - shift, 12.0f - shift, 6.0f - shift};
    s.salinity = {34.5f, 34.7f, 34.9f};
    stations.push_back(s);
  }
  return stations;
}

class PickingTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    window->createMenuBar();
    makeProfileCollection(temp, root.file("pick"), pickStations());
    ASSERT_EQ(window->session().collection.openFile(root.file("pick.var")), 0);
    ASSERT_EQ(window->session().collection.selection.validCount, 7);
    ASSERT_EQ(window->session().runStatus.viewMode(), kViewStation);
  }

  RCollection& c() { return window->session().collection; }
  StationCursor& cursor() { return window->session().currentStation.cursor(); }
  QPoint dot(int k) {
    StationListEntry e;
    EXPECT_TRUE(c().readValidStation(k, e));
    return {e.x, e.y};
  }
  // The pointer moves to p on the canvas, then clicks there.
  void clickCanvas(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    hover(window->canvas(), p);
    QTest::mouseClick(window->canvas(), Qt::LeftButton, modifiers, p);
  }
  void hover(QWidget* widget, QPoint p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(widget->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // The window 1 of the STATION mode (temperature over depth) with fixed ranges.
  WindowSettings& profileWindow() {
    WindowSettings& w = viewModel().window(kViewStation, 1);
    EXPECT_EQ(w.xVar, 2);
    EXPECT_EQ(w.yVar, -1);
    return w;
  }
};

TEST_F(PickingTest, AClickNextToAStationMakesItCurrentAndTheStripNamesIt) {
  ASSERT_EQ(cursor().index, 1);
  clickCanvas(dot(3) + QPoint(1, -1));
  EXPECT_EQ(cursor().index, 3);
  EXPECT_EQ(window->session().currentStation.station().number, 3);
  // Station 3: cruise P16, label 3, bottle, 260 E (100 W), 20 N, 3 samples.
  const StripText& text = window->txtWin()->text();
  EXPECT_EQ(text.line1.rfind("[7/7]  3: P16 3 B  Sep/3/1991  00:00  100\xB0W/20\xB0N", 0), 0u) << text.line1;
  EXPECT_EQ(text.line1.substr(text.line1.size() - 3), "  3");
  EXPECT_FALSE(window->txtWin()->cleared());
  // Its text stands in the band of line 1; a cleared display blanks it.
  const auto inkInLineOne = [&] {
    const QImage& strip = window->txtWin()->image();
    int ink = 0;
    for (int y = 1; y < window->txtWin()->firstLineBottom(); ++y)
      for (int x = 2; x < 40 * window->txtWin()->charWidth(); ++x) ink += qGray(strip.pixel(x, y)) < 100 ? 1 : 0;
    return ink;
  };
  EXPECT_GT(inkInLineOne(), 50);
  window->clearDisplay();
  EXPECT_EQ(inkInLineOne(), 0);
  window->showCurrentStation();
  // Line 3 shows the first sample: 10 m, 16.00 degrees, 34.500.
  EXPECT_EQ(text.line3, "   1    10  16.00 34.500");
  // The marker circles the station's dot.
  EXPECT_EQ(window->canvas()->markers.x[0], dot(3).x());
  EXPECT_EQ(window->canvas()->markers.y[0], dot(3).y());
  // A click off the map, where no window lies, picks nothing.
  clickCanvas(QPoint(window->canvas()->width() - 2, window->canvas()->height() - 2));
  EXPECT_EQ(cursor().index, 3);
}

TEST_F(PickingTest, PlotKeyAddsTheProfileAndDeleteTakesTheStationOff) {
  clickCanvas(dot(2));
  ASSERT_EQ(cursor().index, 2);
  QTest::keyRelease(window, Qt::Key_P);
  ASSERT_EQ(c().currentStation().picked().count(), 1);
  SelListEntry e;
  ASSERT_TRUE(c().currentStation().picked().read(1, e));
  EXPECT_EQ(e.station, 2);
  // The profile of station 2 in the first colour of the cycle: the line
  // passes the middle between its samples.
  const WindowSettings& w = profileWindow();
  ASSERT_EQ(w.painted, 1);
  const QRgb colour = paletteColour(kProfileColors[0]);
  const ProfileSpec s = pickStations()[1];
  for (size_t i = 0; i + 1 < s.depth.size(); ++i) {
    const QPoint middle = windowPixel(w, 0.5f * (s.temperature[i] + s.temperature[i + 1]),
                                      0.5f * (s.depth[i] + s.depth[i + 1]));
    EXPECT_TRUE(lineColourNear(*window->canvas()->pixmap, middle, colour, 1)) << "sample " << i;
  }
  // The key ends with a new popup window of the key toggle, which shows
  // nothing, whether one was open before or not.
  ASSERT_NE(window->popupWin(), nullptr);
  EXPECT_EQ(window->popupWin()->kind(), kPopupNone);
  EXPECT_EQ(window->popupWin()->size(), QSize(0, 0));
  // The replot of the second key closes the first popup before the toggle
  // opens another; a guarded pointer sees the close whatever address the
  // allocator hands the new one.
  const QPointer<RPopupWin> first = window->popupWin();
  QTest::keyRelease(window, Qt::Key_P);
  EXPECT_TRUE(first.isNull()) << "the first popup closed";
  ASSERT_NE(window->popupWin(), nullptr) << "and a new one opened";
  EXPECT_EQ(window->popupWin()->kind(), kPopupNone);
  EXPECT_EQ(c().currentStation().picked().count(), 2) << "picked once more, as the key asks";
  QTest::keyRelease(window, Qt::Key_Delete);
  EXPECT_EQ(c().currentStation().picked().count(), 1) << "the first entry of the station goes";

  QTest::keyRelease(window, Qt::Key_Delete);
  EXPECT_EQ(c().currentStation().picked().count(), 0);
  EXPECT_EQ(window->popupWin(), nullptr) << "the replot closed it";
  QTest::keyRelease(window, Qt::Key_Delete);
  EXPECT_EQ(c().currentStation().picked().count(), 0) << "a station not picked stays not picked";
}

// Edit Data from the text strip's menu over the temperature column: the
// profile of the picked station runs through the new value at once, and
// no longer through the old one.
TEST_F(PickingTest, EditDataFromTheStripRedrawsTheProfileThroughTheNewValue) {
  clickCanvas(dot(2));
  QTest::keyRelease(window, Qt::Key_P);
  ASSERT_EQ(c().currentStation().picked().count(), 1);
  ASSERT_EQ(cursor().sample, 0);
  const ProfileSpec s = pickStations()[1];
  const float edited = 8.0f;
  const WindowSettings& w = profileWindow();
  const QRgb colour = paletteColour(kProfileColors[0]);
  const auto middle = [&](float first) {
    return windowPixel(w, 0.5f * (first + s.temperature[1]), 0.5f * (s.depth[0] + s.depth[1]));
  };
  ASSERT_TRUE(lineColourNear(*window->canvas()->pixmap, middle(s.temperature[0]), colour, 1));

  // The temperature column of the strip's third line.
  const StripText& text = window->txtWin()->text();
  const auto field = std::find_if(text.fields.begin(), text.fields.end(),
                                  [](const StripField& f) { return f.variable == 2; });
  ASSERT_NE(field, text.fields.end());
  const QPoint over(field->endColumn * window->txtWin()->charWidth(), window->txtWin()->firstLineBottom() + 20);
  hover(window->txtWin(), over);
  ASSERT_EQ(window->pointer().hoverVariable, 2);
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<editdataDlg&>(d);
    dialog.LineEdit1->setText("8");
    dialog.PushButton1->click();
    return 1;
  });
  ASSERT_TRUE(chooseFromContextMenu(*window, window->txtWin(), over, {cmd::EditData}));
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  RStation st;
  ASSERT_EQ(c().readStation(2, &st, 0), 0);
  ASSERT_FLOAT_EQ(st.getValue(2, 0, 0.0f), edited);

  const QImage& canvas = *window->canvas()->pixmap;
  EXPECT_TRUE(lineColourNear(canvas, middle(edited), colour, 1)) << "the line through the new value";
  EXPECT_FALSE(lineColourNear(canvas, middle(s.temperature[0]), colour, 1)) << "the old line is gone";
}

TEST_F(PickingTest, ShiftOffersTheStationsDrawnOnOnePixel) {
  ASSERT_EQ(dot(5), dot(6));
  ASSERT_EQ(dot(5), dot(7));
  QString caption;
  int rows = 0;
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<multistatselectDlg&>(d);
    caption = dialog.windowTitle();
    rows = dialog.ListBox1->count();
    dialog.ListBox1->setCurrentRow(1);
    dialog.PB_OK->click();
    return 1;
  });
  clickCanvas(dot(5) + QPoint(1, 0), Qt::ShiftModifier);
  EXPECT_EQ(caption, "3 Matching Stations: Select...");
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cursor().index, 6) << "the second row";

  // Without Shift the first of them, with no question.
  clickCanvas(dot(1));
  clickCanvas(dot(5));
  EXPECT_EQ(cursor().index, 5);
  // With Shift on a dot of its own: no question either.
  clickCanvas(dot(2), Qt::ShiftModifier);
  EXPECT_EQ(cursor().index, 2);
  // Cancel drops the pick.
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<multistatselectDlg&>(d).PB_Cancel->click();
    return 0;
  });
  clickCanvas(dot(6), Qt::ShiftModifier);
  EXPECT_EQ(cursor().index, 2);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

TEST_F(PickingTest, AClickInAProfileWindowPicksTheNearestSample) {
  for (int k : {1, 4}) {
    clickCanvas(dot(k));
    QTest::keyRelease(window, Qt::Key_P);
  }
  ASSERT_EQ(c().currentStation().picked().count(), 2);
  const WindowSettings& w = profileWindow();
  const ProfileSpec s = pickStations()[0];
  clickCanvas(windowPixel(w, s.temperature[1], s.depth[1]) + QPoint(1, 1));
  EXPECT_EQ(cursor().index, 1);
  EXPECT_EQ(cursor().sample, 1);
  EXPECT_EQ(window->txtWin()->text().line3.substr(0, 4), "   2");
  // Resting on the strip's sample column shows that sample's values.
  RTxtWin& strip = *window->txtWin();
  hover(window->txtWin(), {3 * strip.charWidth(), (strip.firstLineBottom() + strip.height()) / 2});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->popupWin() != nullptr; }, kWaitMs));
  EXPECT_EQ(window->popupWin()->kind(), kPopupSample);
  EXPECT_EQ(window->popupWin()->heading(), "Data for level: 2/3");
  ASSERT_EQ(window->popupWin()->rows().size(), 3u);
  EXPECT_EQ(window->popupWin()->rows()[0].value, "100");
  EXPECT_EQ(window->popupWin()->rows()[1].value, "12");
  EXPECT_EQ(window->popupWin()->rows()[2].value, "34.7");
  // Only picked stations are candidates: where station 3's middle sample
  // would lie, the nearest picked sample is station 4's middle one.
  const ProfileSpec other = pickStations()[2];
  clickCanvas(windowPixel(w, other.temperature[1], other.depth[1]));
  EXPECT_EQ(cursor().index, 4);
  EXPECT_EQ(cursor().sample, 1);
}

// The cross of the current sample: in a STATION window at its values, in a
// SECTION window at the station's distance along the section, in a SURFACE
// window at the station's row of the iso-surface table.
TEST_F(PickingTest, MarkersStandAtTheCurrentSample) {
  clickCanvas(dot(2));
  QTest::keyRelease(window, Qt::Key_P);
  cursor().sample = 1;
  window->showCurrentStation();
  const WindowSettings& w = profileWindow();
  const ProfileSpec s = pickStations()[1];
  const QPoint cross = windowPixel(w, s.temperature[1], s.depth[1]);
  const CanvasMarkers& markers = window->canvas()->markers;
  EXPECT_EQ(QPoint(markers.x[1], markers.y[1]), cross);
  const QImage shown = window->canvas()->grab().toImage();
  EXPECT_EQ(shown.pixel(cross.x(), cross.y() - markers.crossHalf), paletteColour(12));
  EXPECT_EQ(shown.pixel(cross.x() + markers.crossHalf, cross.y()), paletteColour(12));

  // The same window as the first of the SECTION mode, its X the distance.
  ViewModel& model = viewModel();
  WindowSettings& section = model.window(kViewSection, 1);
  section = w;
  section.xVar = 0;
  section.xMin = 0.0f;
  section.xMax = 500.0f;
  section.xPixPerUser = static_cast<float>(w.pixelBox[2] - w.pixelBox[0]) / 500.0f;
  model.windowCounts[kViewSection] = 1;
  window->session().runStatus.setViewMode(kViewSection);
  c().currentStation().picked().clear();
  ASSERT_TRUE(c().currentStation().picked().append({2, 2, 125.0f, 0.0f}));
  window->views().stationMap().placeMarkers();
  EXPECT_EQ(QPoint(markers.x[1], markers.y[1]), windowPixel(section, 125.0f, s.depth[1]));
  c().currentStation().picked().clear();
  window->views().stationMap().placeMarkers();
  EXPECT_EQ(markers.x[1], -1) << "a station off the section has no distance";

  // SURFACE: the columns 2 and 3 of the table at the station's row.
  WindowSettings& surface = model.window(kViewSurface, 1);
  surface = w;
  surface.xVar = 2;
  surface.yVar = 3;
  model.windowCounts[kViewSurface] = 1;
  window->session().runStatus.setViewMode(kViewSurface);
  writableVariables(c()).isoVarCount = 4;
  viewModel().isoSurfaces.values.assign(4 * 7, 0.0f);
  viewModel().isoSurfaces.values[2 * 7 + 1] = 12.0f;   // station 2 of 7
  viewModel().isoSurfaces.values[3 * 7 + 1] = 200.0f;
  window->views().stationMap().placeMarkers();
  EXPECT_EQ(markers.x[1], -1) << "no table yet";
  viewModel().isoSurfaces.valid = true;
  window->views().stationMap().placeMarkers();
  EXPECT_EQ(QPoint(markers.x[1], markers.y[1]), windowPixel(surface, 12.0f, 200.0f));
  viewModel().isoSurfaces.valid = false;
  viewModel().isoSurfaces.values.clear();
  window->session().runStatus.setViewMode(kViewStation);
}

// Two picked stations with the same sample at the click: the later one in
// the picked list wins.
TEST_F(PickingTest, AmongSamplesAtOneDistanceTheLaterPickedWins) {
  for (const auto& order : {std::pair{6, 7}, std::pair{7, 6}}) {
    c().currentStation().picked().clear();
    for (int k : {order.first, order.second}) {
      c().currentStation().select(c(), k, 0);
      QTest::keyRelease(window, Qt::Key_P);
    }
    ASSERT_EQ(c().currentStation().picked().count(), 2);
    const ProfileSpec s = pickStations()[5];
    clickCanvas(windowPixel(profileWindow(), s.temperature[1], s.depth[1]));
    EXPECT_EQ(cursor().index, order.second);
    EXPECT_EQ(cursor().sample, 1);
  }
}

TEST_F(PickingTest, SelectByNameAndByNumberFromTheMenu) {
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<selstatnameDlg&>(d);
    EXPECT_EQ(dialog.ComboBox1->currentText(), "P16");
    EXPECT_EQ(dialog.LineEdit1->text(), "1") << "the current station's label";
    dialog.LineEdit1->setText("4");
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::SelectStationByName);
  EXPECT_EQ(window->session().currentStation.station().number, 4);

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<selstatnumberDlg&>(d);
    EXPECT_EQ(dialog.LineEdit1->text(), "4");
    dialog.LineEdit1->setText("6");
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::SelectStationByNumber);
  EXPECT_EQ(window->session().currentStation.station().number, 6);

  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<selstatnumberDlg&>(d);
    dialog.LineEdit1->setText("12x");
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::SelectStationByNumber);
  EXPECT_EQ(window->session().currentStation.station().number, 6) << "no number, no change";
  EXPECT_TRUE(prompter.prompts().empty());
}

}  // namespace
}  // namespace qel::test
