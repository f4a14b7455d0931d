// What the canvas draws over its image on the screen, besides the markers:
// the current station's profile in each data window that does not show it
// already, and the gazetteer feature that a popup window names.
#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "bromlet/gazetteer.h"
#include "bromlet/lifecycle.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/gazetteer_marks.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/windows/station_values.h"

namespace qel {
namespace {

constexpr int kOverlayColour = 12;

// The drawing state the overlay borrows, put back when it goes.
class OverlayDrawingState {
 public:
  OverlayDrawingState() : vx_(VX), vy_(VY), state_(mCGS), canvas_(mCGSCanvas), colour_(currentColor) {}
  ~OverlayDrawingState() {
    VX = vx_;
    VY = vy_;
    mCGS = state_;
    mCGSCanvas = canvas_;
    currentColor = colour_;
  }
  OverlayDrawingState(const OverlayDrawingState&) = delete;
  OverlayDrawingState& operator=(const OverlayDrawingState&) = delete;

 private:
  bromlet::AxisSystem vx_, vy_;
  GraphicsState state_;
  CanvasGraphicsState canvas_;
  QColor colour_;
};

// The values of a variable at every sample, missing where the flag is above the limit.
std::vector<float> profileValues(const RStation& s, int v, int qualityLimit) {
  std::vector<float> values(static_cast<size_t>(std::max<int>(s.count[1], 0)));
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = acceptedValue(s, v, static_cast<int>(i), qualityLimit);
  }
  return values;
}

bool currentStationPicked(PickedStations& picked, const RStation& s) {
  SelListEntry entry;
  for (int k = 1; k <= picked.count(); ++k)
    if (picked.read(k, entry) && entry.station == s.number) return true;
  return false;
}

bool anySampleInside(const WindowSettings& w, const std::vector<float>& x, const std::vector<float>& y) {
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i] != bromlet::xmiss && y[i] != bromlet::xmiss && insideWindowRanges(w, x[i], y[i])) return true;
  return false;
}

// The viewport of the current user system and the pixels round it: a
// sample at an end of a range lies on the frame, where the rounding of its
// pixel may put it one past the viewport.
void clipToFrame(QPainter& screen) {
  screen.setClipRect(QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)).normalized().adjusted(-1, -1, 1, 1));
}

}  // namespace

// The current station's profile shows in every drawn window that holds one
// of its samples, whether or not the current sample lies in it.
void StationMapView::drawOverlay(QPainter& screen, int highlightedFeature) {
  RCollection& c = collection_;
  if (!c.isOpen || c.stationCount < 1) return;
  const OverlayDrawingState saved;
  const ViewModel& model = model_;
  const int mode = run_.viewMode();
  const RStation& s = current_.station();
  const int current = current_.cursor().index;
  if (mode >= kViewStation && mode <= kViewSection && current >= 1 && current <= c.selection.validCount) {
    const bool picked = mode == kViewStation && currentStationPicked(current_.picked(), s);
    for (int n = model.windowCounts[mode]; n >= 1; --n) {
      const WindowSettings& w = model.window(mode, n);
      if (!w.painted) continue;
      const int xv = std::abs(w.xVar), yv = std::abs(w.yVar);
      if (!stationHasVariable(s, xv) || !stationHasVariable(s, yv)) continue;
      const bool shown = mode == kViewStation ? (w.profileLineWidth >= 0 && picked) : (w.plotMode == 1 || w.plotMode == 2);
      if (shown) continue;
      const std::vector<float> x = profileValues(s, xv, c.selection.criteria.qualityLimit);
      const std::vector<float> y = profileValues(s, yv, c.selection.criteria.qualityLimit);
      if (!anySampleInside(w, x, y)) continue;
      const WindowParams p = getWindowParams(model, mode, n, false);
      SetupUsrSys(p.xMin, p.xMax, p.xLength, p.xOffset, p.yMin, p.yMax, p.yLength, p.yOffset);
      clipToFrame(screen);
      SetColor(kOverlayColour);
      const bool dots = mode == kViewStation && w.profileLineWidth + (s.header.type[0] != 'B' ? 1 : 0) < 0;
      if (dots)
        DrawCurve(&screen, nullptr, x.data(), y.data(), static_cast<int>(x.size()), bromlet::xmiss, 1, 1.0f, -1);
      else
        DrawCurve(&screen, nullptr, x.data(), y.data(), static_cast<int>(x.size()), bromlet::xmiss, 0, 1.0f, 0);
      ClipVWP(&screen, 0);
    }
  }
  const bromlet::Gazetteer& gz = currentGazetteer();
  if (highlightedFeature < 0 || highlightedFeature >= gz.featureCount) return;
  ViewModel& editable = model_;
  setupWindowProjection(editable, c, mode, 0, false);
  useMapUserSystem(&screen);
  ClipVWP(&screen, 1);
  // The named feature stays off the colour bar, as its marks do.
  if (!gazetteerHidden_.isEmpty()) screen.setClipRegion(screen.clipRegion().subtracted(QRegion(gazetteerHidden_)));
  SetColor(kOverlayColour);
  screen.setPen(currentPen(1));
  const MapSettings& m = model.map;
  GazetteerDrawFeature(&screen, gz, highlightedFeature, m.lonMin, m.lonMax, m.latMin, m.latMax);
  ClipVWP(&screen, 0);
}

}  // namespace qel
