// Picking on the station map without a main window: a click next to a
// map dot makes its station current, the text strip names it and the
// marker circles it; with Shift held, stations drawn on one pixel are
// offered in the chooser, answered as a user answers it.
#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "qelmp/collection/dialogs/multistatselectdlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/views/info/strip_text.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/commands/command_groups_fixture.h"

namespace qel::test {
namespace {

using Positions = std::vector<int>;

class MapPickingTest : public CommandGroupsTest {
 protected:
  void SetUp() override {
    CommandGroupsTest::SetUp();
    if (IsSkipped()) return;
    collectionHost.onShowCurrentStation = [this] { showCurrentStation(); };
    ui.window = 0;  // the pointer is over the map
    openSample();
  }

  StationListEntry listed(int k) {
    StationListEntry e;
    EXPECT_TRUE(session.collection.readValidStation(k, e)) << k;
    return e;
  }
  QPoint dot(int k) {
    const StationListEntry e = listed(k);
    return {e.x, e.y};
  }

  // The valid stations by the map pixel they are drawn on, with their
  // list positions in list order.
  std::map<std::pair<int, int>, Positions> stationsByPixel() {
    std::map<std::pair<int, int>, Positions> byPixel;
    for (int k = 1; k <= session.collection.selection.validCount; ++k) {
      const QPoint p = dot(k);
      byPixel[{p.x(), p.y()}].push_back(k);
    }
    return byPixel;
  }
  // The first pixel on which several stations are drawn, and its stations.
  std::pair<QPoint, Positions> sharedDot() {
    for (const auto& [pixel, positions] : stationsByPixel())
      if (positions.size() > 1) return {QPoint(pixel.first, pixel.second), positions};
    return {};
  }
  // The list positions of the stations that no other station shares a
  // pixel with, in list order.
  Positions stationsAlone() {
    Positions alone;
    for (const auto& [pixel, positions] : stationsByPixel())
      if (positions.size() == 1) alone.push_back(positions[0]);
    std::sort(alone.begin(), alone.end());
    return alone;
  }
  // The list position of the station whose dot is nearest to p, the
  // earlier on a tie.
  int nearestTo(QPoint p) {
    int nearest = 0;
    long best = 0;
    for (int k = 1; k <= session.collection.selection.validCount; ++k) {
      const QPoint d = dot(k) - p;
      const long squared = static_cast<long>(d.x()) * d.x() + static_cast<long>(d.y()) * d.y();
      if (nearest == 0 || squared < best) {
        nearest = k;
        best = squared;
      }
    }
    return nearest;
  }

  // The list position of the station whose dot is farthest from p.
  int farthestFrom(QPoint p) {
    int farthest = 1;
    for (int k = 2; k <= session.collection.selection.validCount; ++k)
      if ((dot(k) - p).manhattanLength() > (dot(farthest) - p).manhattanLength()) farthest = k;
    return farthest;
  }

  // The beginning of the strip's first line for list position k: the
  // counts of valid and of all stations, the station's number and its
  // three labels.
  std::string stripStart(int k) {
    const StationListEntry e = listed(k);
    RStation station;
    EXPECT_EQ(session.collection.readStation(e.station, &station, 0), 0);
    const StationHeader& h = station.header;
    return platform::cformat("[%d/%d]  %d: %s %s %s", session.collection.selection.validCount,
                             session.collection.stationCount, e.station, h.cruise, h.station, h.type);
  }

  // What the window shows of the current station each time it is told
  // to: the strip's lines and the markers on the canvas.
  void showCurrentStation() {
    const MapSettings& map = viewModel().map;
    strip = {};
    buildStripText(strip, session.collection, viewModel().isoSurfaces, session.currentStation.station(),
                   session.currentStation.cursor(), session.runStatus.viewMode(), {map.lonMin, map.lonMax});
    views.stationMap().placeMarkers();
  }

  // Whether the canvas as shown has a circle of the marker colour round p:
  // a pixel of it within 2 to 12 pixels along at least three of the axis
  // directions.
  bool circleAround(QPoint p) {
    const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb marker = qRgb(Vcolor[12][0], Vcolor[12][1], Vcolor[12][2]);
    int sides = 0;
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      bool found = false;
      for (int d = 2; d <= 12 && !found; ++d) {
        const QPoint q = p + step * d;
        found = shown.rect().contains(q) && shown.pixel(q) == marker;
      }
      sides += found ? 1 : 0;
    }
    return sides >= 3;
  }

  void pick(QPoint at, bool shift) { commands.pickAt(at.x(), at.y(), shift); }

  // The chooser answered with the given row, or cancelled (row -1); the
  // caption and the rows it showed are kept.
  void answerChooser(int row) {
    prompter.onDialog([this, row](QDialog& d) {
      auto& dialog = dynamic_cast<multistatselectDlg&>(d);
      chooserCaption = dialog.windowTitle();
      chooserRows = dialog.ListBox1->count();
      if (row < 0) {
        dialog.PB_Cancel->click();
        return 0;
      }
      dialog.ListBox1->setCurrentRow(row);
      dialog.PB_OK->click();
      return 1;
    });
  }

  MapViewCommands commands{session, views, viewModel(), ui, CommandTable()};
  StripText strip;
  QString chooserCaption;
  int chooserRows = 0;
};

TEST_F(MapPickingTest, AClickNextToADotMakesItsStationCurrent) {
  const int count = session.collection.selection.validCount;
  for (const int k : {count, count / 2, 2}) {
    const QPoint click = dot(k) + QPoint(1, -1);
    const int nearest = nearestTo(click);
    const QPoint far = dot(farthestFrom(dot(nearest)));
    pick(click, false);
    EXPECT_EQ(session.currentStation.cursor().index, nearest);
    EXPECT_EQ(session.currentStation.station().number, listed(nearest).station);
    EXPECT_EQ(strip.line1.rfind(stripStart(nearest), 0), 0u) << strip.line1 << "\n" << stripStart(nearest);
    EXPECT_TRUE(circleAround(dot(nearest))) << "the marker circles station " << nearest;
    EXPECT_FALSE(circleAround(far)) << "and not the station farthest from it";
  }
  // However far the click lies from the dots on the canvas, the nearest is taken.
  const QPoint corner(kCanvasWidth - 2, kCanvasHeight - 2);
  pick(corner, false);
  EXPECT_EQ(session.currentStation.cursor().index, nearestTo(corner));
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

TEST_F(MapPickingTest, ShiftOffersTheStationsDrawnOnOnePixel) {
  const auto [pixel, positions] = sharedDot();
  ASSERT_GT(positions.size(), 1u) << "the sample collection draws two stations on one pixel";
  answerChooser(1);
  pick(pixel, true);
  EXPECT_EQ(chooserCaption, QString("%1 Matching Stations: Select...").arg(positions.size()));
  EXPECT_EQ(chooserRows, static_cast<int>(positions.size()));
  EXPECT_EQ(session.currentStation.cursor().index, positions[1]) << "the second row";
  EXPECT_EQ(strip.line1.rfind(stripStart(positions[1]), 0), 0u) << strip.line1;
  EXPECT_TRUE(circleAround(pixel));

  // Without Shift the first of them, with no question.
  const int alone = stationsAlone().front();
  pick(dot(alone), false);
  pick(pixel, false);
  EXPECT_EQ(session.currentStation.cursor().index, positions[0]);
  // With Shift on a dot of its own: no question either.
  pick(dot(alone), true);
  EXPECT_EQ(session.currentStation.cursor().index, alone);
  // Cancel leaves the current station and what shows it as they were.
  answerChooser(-1);
  pick(pixel, true);
  EXPECT_EQ(session.currentStation.cursor().index, alone);
  EXPECT_EQ(session.currentStation.station().number, listed(alone).station);
  EXPECT_EQ(strip.line1.rfind(stripStart(alone), 0), 0u) << strip.line1;
  EXPECT_TRUE(circleAround(dot(alone)));
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

}  // namespace
}  // namespace qel::test
