// The layout drawn once more for a printer, a picture file or the measure
// of a document's ink, with the view state that drawing changes kept and
// put back.
#include <QPainter>
#include <algorithm>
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
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/postscript/document_page.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"

namespace qel {
namespace {

// The box round the pixels of a picture that are not white.
QRect inkBounds(const QImage& picture) {
  // qRgb sets the alpha byte to 255, and a Format_RGB32 picture stores its pixels the same way, so
  // whole words can be compared.
  const QRgb white = qRgb(255, 255, 255);
  int left = picture.width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    int first = 0;
    while (first < picture.width() && row[first] == white) ++first;
    if (first == picture.width()) continue;
    // The row holds at least one inked pixel here, so the backward search stops at column first at
    // the latest and needs no lower bound.
    int last = picture.width() - 1;
    while (row[last] == white) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    if (top < 0) top = y;
    bottom = y;
  }
  // Both corners are inclusive: a single inked pixel at (3, 5) gives a box of width and height 1.
  // A blank picture gives the null rectangle.
  return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// A replot with the map flagged runs the full map pass and leaves the data windows marked, so they
// need a second pass. The limit of two ends the loop even when windows stay marked because they
// cannot be drawn.
void Views::completeScreen() {
  if (!collection_.isOpen) return;
  const int mode = host_.viewMode();
  for (int pass = 0; pass < 2 && (viewModel().map.redraw || countWindowsToRedraw(mode) > 0); ++pass) replot(0);
}

// Keeps the map settings, the markers and, in modes with data windows, all kMaxWindows records of
// the current mode. There is one slot only: a second save before the restore replaces the first.
void Views::saveViewState() {
  saved_ = std::make_unique<SavedState>();
  const ViewModel& model = viewModel();
  saved_->map = model.map;
  saved_->mode = host_.viewMode();
  if (saved_->mode >= kViewStation)
    for (int n = 1; n <= kMaxWindows; ++n) saved_->windows.push_back(model.window(saved_->mode, n));
  saved_->markers = host_.canvas().markers;
}

// The windows go back under the mode that was saved, not the mode of the moment; entry i belongs
// to window i + 1. Without a saved state nothing happens, so a repeated call does no harm.
void Views::restoreViewState() {
  if (!saved_) return;
  ViewModel& model = viewModel();
  model.map = saved_->map;
  for (size_t i = 0; i < saved_->windows.size(); ++i)
    model.window(saved_->mode, static_cast<int>(i) + 1) = saved_->windows[i];
  host_.canvas().markers = saved_->markers;
  saved_.reset();
}

// A negative number marks the map and every window in use, 0 the map alone, and a positive number
// just that window.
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

// Leaves the view state changed by drawing as it is: unlike documentInk, it neither saves and
// restores that state nor marks anything for redraw.
void Views::drawLayout(QPainter& painter, int window, bool stamp) {
  if (!collection_.isOpen) {
    // Without a collection the canvas shows the start logo: taken as it stands.
    const QImage& image = *host_.canvas().pixmap;
    painter.drawImage(QRect(0, 0, painter.device()->width(), painter.device()->height()), image);
    return;
  }
  drawDocumentContent(painter, window, window <= 0 ? 1 : 0);
  if (stamp)
    writePSCollectionStamp(&painter, nullptr,
                           collectionStampFor(collection_, collection_.host().userName(), host_.applicationVersion(),
                                              host_.viewMode()),
                           1);
}

// In the SURFACE mode the map belongs only to a document of the map alone (window 0); a whole
// layout (-1) leaves it out.
bool Views::documentShowsMap(int window) const {
  const int mode = host_.viewMode();
  return mode <= kViewSection || (mode == kViewSurface && window == 0);
}

void Views::drawDocumentContent(QPainter& painter, int window, int showMap) {
  const GObjectScene scene = objectScene();
  // The layout's objects come in two calls, one before the windows and the map and one after them,
  // so that the second group lies on top of the plots.
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 0, 0, scene);
  // The window number is not passed on: a single window is chosen by marking it beforehand, as
  // documentInk does through markForRedraw.
  if (host_.viewMode() >= kViewStation && window != 0) plotViewModeWindows(&painter, 0);
  if (showMap && documentShowsMap(window)) drawLayoutMap(painter);
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 1, 0, scene);
}

// Draws the content into a white picture off the screen, takes the box of its ink and converts it
// to centimetres, with y counted upwards from the bottom edge. The result is empty when the
// picture cannot be allocated or nothing was drawn.
std::optional<PageRect> Views::documentInk(int window, int showMap) {
  // At twice the screen's resolution text and lines come closer to the
  // widths they have on the page; text set in whole pixels may still be
  // narrower by a few of them, which the box takes in.
  constexpr int kScale = 2;
  constexpr int kTextSlack = 4;
  // Must be taken before VX and VY are scaled; each way out below restores it.
  const SavedDrawingState drawing;
  // Extent and pixels per centimetre grow together, so the page keeps its size: 800 pixels at 40
  // per cm become 1600 at 80, still 20 cm.
  VX.pixExtent *= kScale;
  VY.pixExtent *= kScale;
  VX.pixPerPage *= static_cast<float>(kScale);
  VY.pixPerPage *= static_cast<float>(kScale);
  QImage picture(VX.pixExtent, VY.pixExtent, QImage::Format_RGB32);
  if (picture.isNull()) {
    drawing.restore();
    return std::nullopt;
  }
  // A new QImage holds undefined pixels, which inkBounds would count as ink.
  picture.fill(Qt::white);
  saveViewState();
  markForRedraw(window);
  host_.setDrawingForOutput(1);
  {
    // The block ends the painter before the picture's pixels are read.
    QPainter painter(&picture);
    painter.setClipping(false);
    drawDocumentContent(painter, window, showMap);
  }
  host_.setDrawingForOutput(0);
  restoreViewState();
  const QRect drawn = inkBounds(picture);
  // Copied now because the restore below brings back the screen's values, while the box is in
  // pixels of the enlarged picture.
  const float height = static_cast<float>(VY.pixExtent), xPerCm = VX.pixPerPage, yPerCm = VY.pixPerPage;
  drawing.restore();
  // Tested before the slack is added, which would turn the null rectangle into a box of 8 by 8
  // pixels.
  if (drawn.isEmpty()) return std::nullopt;
  const QRect ink = drawn.adjusted(-kTextSlack, -kTextSlack, kTextSlack, kTextSlack);
  // With a height of 1200 pixels at 80 per cm, ink rows 80 to 399 give a lower edge of (1200 -
  // 400) / 80 = 10 cm and an upper edge of (1200 - 80) / 80 = 14 cm. The + 1 takes in the whole
  // last pixel.
  return PageRect{static_cast<float>(ink.left()) / xPerCm, (height - static_cast<float>(ink.bottom() + 1)) / yPerCm,
                  static_cast<float>(ink.right() + 1) / xPerCm, (height - static_cast<float>(ink.top())) / yPerCm};
}

void Views::drawLayoutMap(QPainter& painter) {
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
  // The map with every valid station, as the full pass drew it on the screen.
  stationMap_->drawMapWindow(&painter, 0, 1);
  stationMap_->drawMapOverlays(&painter, 0, 1);
  const MapSettings& m = model.map;
  SetColor(m.dotColor);
  SetDoFill(&painter, 1);
  mCGS.lineWidth = 1;
  const DotStamp dot(m.dotSize * 0.1f);
  // One slot serves all stations: it is overwritten and drawn at once in each round.
  DotBatch one(1);
  for (int k = 1; k <= collection_.validCount; ++k) {
    StationListEntry entry;
    if (!collection_.readValidStation(k, entry)) continue;
    // Project changes its arguments in place, from longitude and latitude to map coordinates,
    // which VX and VY then turn into pixels.
    float x = entry.lon, y = entry.lat;
    bromlet::Project(&x, &y);
    one.set(0, x, y, VX.pixel(x), VY.pixel(y));
    dot.draw(&painter, one, 1);
  }
  stationMap_->drawMapDecorations(&painter, 0, false);
  if (mode <= kViewStation && collection_.pickedCount != 0) {
    RStation work;
    writePSStationPositions(&painter, nullptr, stationMap_->mapContext(), collection_, work, 0);
  }
  writePSSectionOutline(&painter, nullptr, model, collection_);
  drawWindowGObjects(&painter, nullptr, 0, 1, 0, objectScene());
  // These flags describe the output drawing, not the canvas; documentInk undoes them with
  // restoreViewState.
  model.map.painted = 1;
  model.map.redraw = 0;
}

// Draws the map and the objects over it without a replot. Clearing the flag first drops a full map
// pass that was still owed, and the data windows are not plotted anew.
void Views::redrawScreen() {
  viewModel().map.redraw = 0;
  stationMap_->drawStationMap(&canvasPainter());
  drawAllGObjects(&canvasPainter(), nullptr, 1, 1, objectScene());
  host_.canvas().repaint();
}

}  // namespace qel
