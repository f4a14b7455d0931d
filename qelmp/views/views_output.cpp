// The layout drawn once more for a printer or a picture file, with the view
// state that drawing changes kept and put back.
#include <QPainter>
#include <vector>

#include "bromlet/projection.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/collection_stamp.h"
#include "qelmp/views/map/dot_stamp.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"

namespace qel {

void Views::completeScreen() {
  if (!collection_.isOpen) return;
  const int mode = host_.viewMode();
  for (int pass = 0; pass < 2 && (viewModel().map.redraw || countWindowsToRedraw(mode) > 0); ++pass) replot(0);
}

void Views::saveViewState() {
  saved_ = std::make_unique<SavedState>();
  const ViewModel& model = viewModel();
  saved_->map = model.map;
  saved_->mode = host_.viewMode();
  if (saved_->mode >= kViewStation)
    for (int n = 1; n <= kMaxWindows; ++n) saved_->windows.push_back(model.window(saved_->mode, n));
  saved_->markers = host_.canvas().markers;
}

void Views::restoreViewState() {
  if (!saved_) return;
  ViewModel& model = viewModel();
  model.map = saved_->map;
  for (size_t i = 0; i < saved_->windows.size(); ++i)
    model.window(saved_->mode, static_cast<int>(i) + 1) = saved_->windows[i];
  host_.canvas().markers = saved_->markers;
  saved_.reset();
}

void Views::markForRedraw(int window) {
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
  if (window <= 0) {
    model.map.redraw = 1;
    model.map.painted = 0;
  }
  if (mode < kViewStation) return;
  for (int n = 1; n <= model.windowCounts[mode]; ++n)
    if (window < 0 || window == n) {
      model.window(mode, n).redraw = 1;
      model.window(mode, n).painted = 0;
    }
}

void Views::drawLayout(QPainter& painter, int window, bool stamp) {
  if (!collection_.isOpen) {
    // Without a collection the canvas shows the start logo: taken as it stands.
    const QImage& image = *host_.canvas().pixmap;
    painter.drawImage(QRect(0, 0, painter.device()->width(), painter.device()->height()), image);
    return;
  }
  const GObjectScene scene = objectScene();
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 0, 0, scene);
  drawLayoutWindows(painter, window);
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 1, 0, scene);
  if (stamp)
    writePSCollectionStamp(&painter, nullptr,
                           collectionStampFor(collection_, collection_.host().userName(), host_.applicationVersion(),
                                              host_.viewMode()),
                           1);
}

void Views::drawLayoutWindows(QPainter& painter, int window) {
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
  if (mode >= kViewStation && window != 0) plotViewModeWindows(&painter, 0);
  if (window > 0 || mode == kViewSurface) return;
  // The map with every valid station, as the full pass drew it on the screen.
  drawMapWindow(&painter, 0, 1);
  drawMapOverlays(&painter, 0, 1);
  const MapSettings& m = model.map;
  SetColor(m.dotColor);
  SetDoFill(&painter, 1);
  mCGS.lineWidth = 1;
  const DotStamp dot(m.dotSize * 0.1f);
  DotBatch one(1);
  for (int k = 1; k <= collection_.validCount; ++k) {
    StationListEntry entry;
    if (!collection_.readValidStation(k, entry)) continue;
    float x = entry.lon, y = entry.lat;
    bromlet::Project(&x, &y);
    one.set(0, x, y, VX.pixel(x), VY.pixel(y));
    dot.draw(&painter, one, 1);
  }
  drawMapDecorations(&painter, 0, false);
  if (mode <= kViewStation && collection_.pickedCount != 0) {
    RStation work;
    writePSStationPositions(&painter, nullptr, mapContext(), collection_, work, 0);
  }
  writePSSectionOutline(&painter, nullptr, model, collection_);
  drawWindowGObjects(&painter, nullptr, 0, 1, 0, objectScene());
  model.map.painted = 1;
  model.map.redraw = 0;
}

void Views::redrawScreen() {
  viewModel().map.redraw = 0;
  drawStationMap(&canvasPainter(), 0);
  drawAllGObjects(&canvasPainter(), nullptr, 1, 1, objectScene());
  host_.canvas().repaint();
}

}  // namespace qel
