#pragma once
// Whether the screen shows the current station, judged by an oracle that
// shares nothing with the drawing: the pixels where its samples must fall in
// each drawn data window are worked out from its values and the window's
// ranges and pixel box (profile_oracle.h), and the profile's colour must be
// there, with the cross of the current sample; on the station map a circle
// of the marker colour must stand round the station's position. A SURFACE
// window over the stations' projected positions must show the cross of the
// marker colour at the current station's position in its ranges. Only the
// pixels these checks look at are read from the screen.
#include <QApplication>
#include <QBackingStore>
#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QInternal>
#include <QPaintDevice>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/projection.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/profile_style.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/profile_oracle.h"

namespace qel::test {

// The colour of the current station's profile and markers.
inline constexpr int kCurrentStationColour = 12;

// What the screen shows of the canvas within rect (canvas pixels), once
// the paints the window has asked for are done: the pixels the window last
// painted, not the canvas drawn again. Parts of rect outside the view read
// black.
//
// The offscreen platform keeps what a window painted in its backing store's
// image, which its screen grab copies into a fresh image each time: a
// canvas-sized block the sanitizer's allocator maps, faults in and unmaps
// again, a third of the time of a test that reads the screen after every
// command. The same pixels are copied here into an image kept from the
// last call while no caller still holds that one.
inline QImage screenPixels(RAppWindow& window, const QRect& rect) {
  QApplication::processEvents();
  const QPoint at = window.canvas()->mapTo(&window, rect.topLeft());
  QBackingStore* store = window.backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  const auto* painted = device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
  if (!painted || painted->size() != window.size() || painted->devicePixelRatio() != 1.0) {
    const QPixmap shown = window.screen()->grabWindow(window.winId(), at.x(), at.y(), rect.width(), rect.height());
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
  }
  // As the grab: the part of the painted image within rect, at the painted
  // image's origin.
  const QRect part = QRect(at, rect.size()) & painted->rect();
  if (part.isEmpty()) return {};
  static QImage kept;
  if (kept.size() != part.size() || !kept.isDetached()) kept = QImage(part.size(), QImage::Format_RGB32);
  const QImage rows =
      painted->format() == QImage::Format_RGB32 ? *painted : painted->convertToFormat(QImage::Format_RGB32);
  const size_t rowBytes = 4 * static_cast<size_t>(part.width());
  for (int y = 0; y < part.height(); ++y)
    std::memcpy(kept.scanLine(y), rows.constScanLine(part.top() + y) + 4 * static_cast<size_t>(part.left()), rowBytes);
  return kept;
}

// The main window resized to size, once the canvas has been fitted to the
// view that size leaves and drawn again.
inline void resizeSettled(RAppWindow& window, QSize size) {
  window.resize(size);
  QApplication::processEvents();
  QElapsedTimer clock;
  clock.start();
  while (window.canvasFitPending() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The main window resized so that its scroll view is `view` large.
inline void resizeViewSettled(RAppWindow& window, QSize view) {
  resizeSettled(window, window.size() - window.scrollView()->size() + view);
}

// The main window as large as it must be for its view to show the whole canvas.
inline void showWholeCanvas(RAppWindow& window) {
  resizeViewSettled(window, QSize(window.canvasLayout().canvasWidth, window.canvasLayout().canvasHeight));
}

// The canvas pixels a screen part grabbed at origin shows, readable by canvas position.
struct ScreenPart {
  QImage image;
  QPoint origin;
  bool inkNear(QPoint p, QRgb colour, const std::vector<QRgb>& beneath, int reach) const {
    return qel::test::inkNear(image, p - origin, colour, beneath, reach);
  }
  bool colourNear(QPoint p, QRgb colour, int reach) const {
    return qel::test::colourNear(image, p - origin, colour, reach);
  }
};

// What a window draws under the profile: its background (the canvas's
// white without one), its grid and frame, and the dots of its data (where
// they take no colour of their own from a Z variable).
inline std::vector<QRgb> beneathProfile(const WindowSettings& w) {
  return {w.backgroundColor >= 0 ? paletteColour(w.backgroundColor) : qRgb(255, 255, 255),
          paletteColour(std::max(w.axisColor, 0)), paletteColour(std::max(w.dotColor, 0))};
}

// The place of the current station in the picked-station list (1-based,
// the last entry naming it), 0 when it is not picked.
inline int pickedPlace(RAppWindow& window) {
  PickedStations& picked = window.session().currentStation.picked();
  int place = 0;
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry e;
    if (picked.read(k, e) && e.station == window.session().currentStation.station().number) place = k;
  }
  return place;
}

// The colour a STATION window draws the current station's profile in: the
// colour of its place among the picked stations, the marker colour when it
// is not picked (or its line is hidden).
inline QRgb profileColour(RAppWindow& window, const WindowSettings& w) {
  const int place =
      window.session().runStatus.viewMode() == kViewStation && w.profileLineWidth >= 0 ? pickedPlace(window) : 0;
  return paletteColour(place > 0 ? kProfileColors[(place - 1) % 16] : kCurrentStationColour);
}

// The pixel of a position on the station map: the default projection puts
// longitude and latitude straight on the axes of the map's box; another
// projection goes through the library's projection, tested on its own.
inline QPoint mapPositionPixel(float lon, float lat) {
  const MapSettings& m = viewModel().map;
  if (m.lonMin < 0.0f && lon > m.lonMax) lon -= 360.0f;
  const int* box = m.pixelBox;
  double fx = 0, fy = 0;
  if (bromlet::proj.type == bromlet::kProjDefault) {
    fx = (static_cast<double>(lon) - m.lonMin) / (static_cast<double>(m.lonMax) - m.lonMin);
    fy = (static_cast<double>(lat) - m.latMin) / (static_cast<double>(m.latMax) - m.latMin);
  } else {
    bromlet::Project(&lon, &lat);
    fx = (static_cast<double>(lon) - m.projXMin) / (static_cast<double>(m.projXMax) - m.projXMin);
    fy = (static_cast<double>(lat) - m.projYMin) / (static_cast<double>(m.projYMax) - m.projYMin);
  }
  return {static_cast<int>(std::lround(box[0] + fx * (box[2] - box[0]))),
          static_cast<int>(std::lround(box[3] - fy * (box[3] - box[1])))};
}

// A circle of the marker colour round p: along at least three of the four
// axis directions a pixel of the colour between 2 and 12 pixels out.
inline bool circleAround(const ScreenPart& screen, QPoint p, QRgb colour) {
  int sides = 0;
  for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
    bool found = false;
    for (int d = 2; d <= 12 && !found; ++d) found = screen.colourNear(p + step * d, colour, 0);
    sides += found ? 1 : 0;
  }
  return sides >= 3;
}

// Arms of the current sample's cross three pixels out on each side of p.
inline bool crossAround(const ScreenPart& screen, QPoint p, QRgb colour, const std::vector<QRgb>& beneath) {
  for (const QPoint arm : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)})
    if (!screen.inkNear(p + arm, colour, beneath, 1)) return false;
  return true;
}

// A SURFACE window whose axes are the projected longitude and latitude
// (iso-surface records 0 and 1): the map-type windows of the templates.
inline bool onProjectedPosition(const WindowSettings& w) { return std::abs(w.xVar) == 0 && std::abs(w.yVar) == 1; }

// The data windows of the view mode drawn with nothing pending that fit,
// in drawing order.
template <typename Fits>
std::vector<int> drawnWindowsWhere(const RAppWindow& window, Fits fits) {
  std::vector<int> windows;
  const int mode = window.session().runStatus.viewMode();
  if (mode < kViewStation) return windows;
  for (int n = 1; n <= viewModel().windowCounts[mode]; ++n) {
    const WindowSettings& w = viewModel().window(mode, n);
    if (w.valid && w.painted == 1 && w.redraw == 0 && fits(w)) windows.push_back(n);
  }
  return windows;
}

// The data windows the oracle judges: drawn, nothing pending, with the
// current station's variables on both axes; in the SURFACE mode the
// windows over the stations' projected positions.
inline std::vector<int> judgedWindows(const RAppWindow& window) {
  const int mode = window.session().runStatus.viewMode();
  return drawnWindowsWhere(window, [mode](const WindowSettings& w) {
    return mode == kViewSurface ? onProjectedPosition(w) : w.xVar != 0 && w.yVar != 0;
  });
}

// Where a SURFACE window over the projected positions shows a position:
// brought into the map's domain and projected as the map projects it, in
// the window's ranges and pixel box; none when it lies outside the ranges.
inline std::optional<QPoint> positionInWindow(float lon, float lat, const WindowSettings& w) {
  const MapSettings& m = viewModel().map;
  float x = m.lonMin < 0.0f && lon > m.lonMax ? lon - 360.0f : lon;
  float y = lat;
  if (bromlet::proj.type != bromlet::kProjDefault) bromlet::Project(&x, &y);
  const double fx = (static_cast<double>(x) - w.xMin) / (static_cast<double>(w.xMax) - w.xMin);
  const double fy = (static_cast<double>(y) - w.yMin) / (static_cast<double>(w.yMax) - w.yMin);
  if (!(fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1)) return std::nullopt;
  const int* box = w.pixelBox;
  return QPoint(static_cast<int>(std::lround(box[0] + fx * (box[2] - box[0]))),
                static_cast<int>(std::lround(box[3] - fy * (box[3] - box[1]))));
}

// Where such a window must mark the current station.
inline std::optional<QPoint> surfaceMarkPixel(const RStation& s, const WindowSettings& w) {
  return positionInWindow(s.header.lon, s.header.lat, w);
}

// The cross of the marker colour round p, drawn over whatever the window
// shows there: each arm's pixel three out of the colour, within a pixel.
inline bool markerCrossAround(const ScreenPart& screen, QPoint p, QRgb colour) {
  for (const QPoint arm : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)})
    if (!screen.colourNear(p + arm, colour, 1)) return false;
  return true;
}

// What the screen shows wrong of the current station, as text ("window 2:
// sample 3 at (120, 45)"); empty when it shows it where it must. In the
// MAP mode and beside the data windows the station map carries the circle
// when the map is drawn and the station lies within it. shown: what the
// screen shows of the whole canvas, when the caller took it already.
// With whateverTheState, the marks and profiles are looked for in any run
// state (a box asking in the middle of a command).
inline std::string currentStationFaults(RAppWindow& window, const QImage* shown = nullptr,
                                        bool whateverTheState = false) {
  RCollection& c = window.session().collection;
  if (!c.isOpen || c.selection.validCount < 1 || window.session().currentStation.cursor().index < 1) return {};
  if (!whateverTheState && !showsCurrentStation(window.session().runStatus.runState()))
    return "the run state " + std::to_string(window.session().runStatus.runState()) + " shows no current station";
  const RStation& s = window.session().currentStation.station();
  const ViewModel& model = viewModel();
  std::string faults;
  const QRgb marker = paletteColour(kCurrentStationColour);
  const MapSettings& m = model.map;
  const QRect mapBox(QPoint(m.pixelBox[0], m.pixelBox[1]), QPoint(m.pixelBox[2], m.pixelBox[3]));
  const QPoint station = mapPositionPixel(s.header.lon, s.header.lat);
  const bool mapShown = m.painted == 1 && mapBox.contains(station);
  QRect needed = mapShown ? QRect(station, station).adjusted(-13, -13, 13, 13) : QRect();
  const int limit = c.selection.criteria.qualityLimit;
  struct Judged {
    int n;
    std::vector<ProfilePoint> points;
  };
  std::vector<Judged> windows;
  std::vector<std::pair<int, QPoint>> surfaceMarks;
  for (const int n : judgedWindows(window)) {
    const WindowSettings& w = model.window(window.session().runStatus.viewMode(), n);
    if (window.session().runStatus.viewMode() == kViewSurface) {
      if (const std::optional<QPoint> p = surfaceMarkPixel(s, w)) {
        surfaceMarks.emplace_back(n, *p);
        needed |= QRect(*p, *p).adjusted(-5, -5, 5, 5);
      }
      continue;
    }
    Judged judged{n, profileInWindow(s, limit, w)};
    for (const ProfilePoint& p : judged.points) needed |= QRect(p.pixel, p.pixel).adjusted(-5, -5, 5, 5);
    windows.push_back(std::move(judged));
  }
  if (needed.isEmpty()) return {};
  needed &= window.canvas()->rect();
  const ScreenPart screen = shown ? ScreenPart{*shown, QPoint(0, 0)} : ScreenPart{screenPixels(window, needed), needed.topLeft()};
  if (mapShown && !circleAround(screen, station, marker))
    faults += "map: no circle round (" + std::to_string(station.x()) + ", " + std::to_string(station.y()) + "); ";
  for (const auto& [n, p] : surfaceMarks)
    if (!markerCrossAround(screen, p, marker))
      faults += "window " + std::to_string(n) + ": no cross at the station's position (" + std::to_string(p.x()) +
                ", " + std::to_string(p.y()) + "); ";
  for (const Judged& judged : windows) {
    const WindowSettings& w = model.window(window.session().runStatus.viewMode(), judged.n);
    const std::vector<QRgb> beneath = beneathProfile(w);
    const QRgb colour = profileColour(window, w);
    std::string missing;
    int without = 0;
    // A gridded field stands for the stations' values: no profile is drawn over it.
    const bool profileDrawn =
        window.session().runStatus.viewMode() == kViewStation || (w.plotMode != 1 && w.plotMode != 2);
    for (const ProfilePoint& p : judged.points) {
      // The first few samples without ink are named, the others counted.
      if (profileDrawn && !screen.inkNear(p.pixel, colour, beneath, 1) && ++without <= 3)
        missing += "sample " + std::to_string(p.sample) + " at (" + std::to_string(p.pixel.x()) + ", " +
                   std::to_string(p.pixel.y()) + ") ";
      if (p.sample == window.session().currentStation.cursor().sample && !crossAround(screen, p.pixel, marker, beneath))
        missing += "no cross at sample " + std::to_string(p.sample) + " ";
    }
    if (without > 3) missing += "and " + std::to_string(without - 3) + " more ";
    if (!missing.empty())
      faults += "window " + std::to_string(judged.n) + " (" + std::to_string(judged.points.size()) +
                " samples in range): " + missing + "without ink; ";
  }
  return faults;
}

}  // namespace qel::test
