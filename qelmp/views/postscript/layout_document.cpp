/*
 * Draws the layout again for printers, pictures and PostScript through the passes it was given,
 * and measures how much of the canvas that drawing covers. The redraw and painted flags in the
 * view model tell the window passes what to draw, so output goes in the order save, mark, draw,
 * restore. layoutExtent and documentExtent run that whole cycle themselves on an ink-recording
 * device, while drawLayout leaves saving and marking to its caller.
 */
#include "qelmp/views/postscript/layout_document.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/ink_extent_device.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/postscript/collection_stamp.h"
#include "qelmp/views/view_host.h"

namespace qel {
namespace {

// Whether a window of the view mode still waits for its redraw.
bool windowsOwed(const ViewModel& model, int mode) {
  // Modes outside the station to surface range have no data windows, so nothing can be owed and
  // windowCounts is not indexed.
  if (mode < kViewStation || mode > kViewSurface) return false;
  for (int n = 1; n <= model.windowCounts[mode]; ++n)
    if (model.window(mode, n).redraw) return true;
  return false;
}

}  // namespace

LayoutDocument::LayoutDocument(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model,
                               CurrentStation& current, const LayoutGeometry& geometry, Passes passes)
    : host_(host),
      run_(run),
      collection_(collection),
      model_(model),
      current_(current),
      geometry_(geometry),
      passes_(std::move(passes)) {}

void LayoutDocument::completeScreen() {
  if (!collection_.isOpen) return;
  const int mode = run_.viewMode();
  // A replot may leave flags set, so it is tried again, but at most twice; a flag that stays set
  // cannot loop forever.
  for (int pass = 0; pass < 2 && (model_.map.redraw || windowsOwed(model_, mode)); ++pass) passes_.replot();
}

void LayoutDocument::saveViewState() {
  // There is one slot: a second save before the restore replaces the first. Do not call the extent
  // methods between a save and its restore, as they use the same slot.
  saved_ = SavedState{};
  SavedState& saved = *saved_;
  saved.map = model_.map;
  saved.mode = run_.viewMode();
  // Takes all kMaxWindows settings, not just the windows in use. Entry 0 holds window 1, which is
  // why the restore adds 1.
  if (saved.mode >= kViewStation)
    for (int n = 1; n <= kMaxWindows; ++n) saved.windows.push_back(model_.window(saved.mode, n));
  saved.markers = host_.canvas().markers;
}

void LayoutDocument::restoreViewState() {
  // Without a saved state this does nothing, so a second restore is harmless.
  if (!saved_) return;
  model_.map = saved_->map;
  for (size_t i = 0; i < saved_->windows.size(); ++i)
    model_.window(saved_->mode, static_cast<int>(i) + 1) = saved_->windows[i];
  host_.canvas().markers = saved_->markers;
  saved_.reset();
}

// Below 0 marks the map and all windows of the mode, 0 the map alone, and n window n alone. Flags
// already set on other windows stay set, unlike with markOnlyForOutput.
void LayoutDocument::markForRedraw(int window) {
  const int mode = run_.viewMode();
  if (window <= 0) {
    model_.map.redraw = 1;
    model_.map.painted = 0;
  }
  if (mode < kViewStation) return;
  for (int n = 1; n <= model_.windowCounts[mode]; ++n)
    if (window < 0 || window == n) {
      model_.window(mode, n).redraw = 1;
      model_.window(mode, n).painted = 0;
    }
}

void LayoutDocument::drawLayout(QPainter& painter, int window, bool stamp) {
  if (!collection_.isOpen) {
    // Without a collection the canvas shows the start logo: taken as it stands.
    const QImage& image = *host_.canvas().pixmap;
    painter.drawImage(QRect(0, 0, painter.device()->width(), painter.device()->height()), image);
    return;
  }
  drawDocumentContent(painter, window, window <= 0 ? 1 : 0);
  if (stamp) drawStamp(painter);
}

void LayoutDocument::drawStamp(QPainter& painter) {
  writePSCollectionStamp(&painter, nullptr,
                         collectionStampFor(collection_.paths, model_, collection_.host().userName(),
                                            host_.applicationVersion(), run_.viewMode()),
                         1);
}

// Without a collection the whole device counts as covered, matching drawLayout, which stretches
// the logo over all of it.
QRectF LayoutDocument::layoutExtent(QSize device, bool stamp) {
  if (!collection_.isOpen) return QRectF(QPointF(0, 0), QSizeF(device));
  InkExtentDevice ink(device.width(), device.height());
  saveViewState();
  markForRedraw(-1);
  {
    // The inner scope ends the painter before the view state is put back and the extent is read.
    QPainter painter(&ink);
    painter.setClipping(false);
    drawDocumentContent(painter, -1, 1, true);
    if (stamp) drawStamp(painter);
  }
  restoreViewState();
  return ink.extent();
}

QRect LayoutDocument::windowRect(int window) const { return geometry_.windowRect(window); }

bool LayoutDocument::documentShowsMap(int window) const {
  const int mode = run_.viewMode();
  // Relies on the numeric order of the modes. In surface mode the map appears just when it is
  // asked for by itself (window 0), so a document of the whole canvas leaves it out there.
  return mode <= kViewSection || (mode == kViewSurface && window == 0);
}

void LayoutDocument::drawDocumentContent(QPainter& painter, int window, int showMap, bool extentOnly) {
  const GObjectScene scene = passes_.objectScene();
  // Canvas objects are drawn in two rounds, one before the windows and map and one after, so the
  // second lies on top. The PostScript body follows the same order; change both together.
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 0, 0, scene);
  // window does not pick a data window here, it merely skips them all for 0; the redraw flags set
  // beforehand decide which are drawn.
  if (run_.viewMode() >= kViewStation && window != 0)
    (extentOnly ? passes_.drawWindowExtents : passes_.drawWindows)(painter);
  if (showMap && documentShowsMap(window)) (extentOnly ? passes_.drawMapExtent : passes_.drawMap)(painter);
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 1, 0, scene);
}

std::optional<PageRect> LayoutDocument::documentExtent(int window, int showMap, float pointsPerCm) {
  // Drawn at two pixels to the page's point (twice the screen's at least),
  // the drawing's whole pixels come within a quarter point of the page;
  // text is drawn at the size the page gives it.
  constexpr float kPixelsPerPoint = 2.0f;
  // With 28 points per cm and 20 pixels per cm the factor is 56 / 20 = 2.8; with 40 pixels it
  // would be 1.4, so the minimum of 2 applies.
  const float scale = std::max(pointsPerCm * kPixelsPerPoint / std::max(VX.pixPerPage, 1.0f), 2.0f);
  // Must be taken before the axes are enlarged below, since restore() brings back what it captured
  // here.
  const SavedDrawingState drawing;
  VX.pixExtent = static_cast<int>(std::lround(static_cast<float>(VX.pixExtent) * scale));
  VY.pixExtent = static_cast<int>(std::lround(static_cast<float>(VY.pixExtent) * scale));
  VX.pixPerPage *= scale;
  VY.pixPerPage *= scale;
  InkExtentDevice device(VX.pixExtent, VY.pixExtent);
  saveViewState();
  markOnlyForOutput(window);
  host_.setDrawingForOutput(1);
  mCGSCanvas.pageText = 1;
  {
    QPainter painter(&device);
    painter.setClipping(false);
    drawDocumentContent(painter, window, showMap, true);
  }
  host_.setDrawingForOutput(0);
  restoreViewState();
  const QRectF ink = device.extent();
  // Read while the axes are still enlarged; after restore() they would no longer match the ink's
  // pixels.
  const float height = static_cast<float>(VY.pixExtent), xPerCm = VX.pixPerPage, yPerCm = VY.pixPerPage;
  drawing.restore();
  if (ink.isEmpty()) return std::nullopt;
  // Device y runs down and PageRect y runs up, hence the subtraction. With 1120 pixels of height
  // and 56 per cm, ink from y 112 to 560 gives top 18 cm and bottom 10 cm.
  return PageRect{static_cast<float>(ink.left()) / xPerCm, (height - static_cast<float>(ink.bottom())) / yPerCm,
                  static_cast<float>(ink.right()) / xPerCm, (height - static_cast<float>(ink.top())) / yPerCm};
}

void LayoutDocument::redrawScreen() {
  // Clears the pending map redraw before the light pass, then draws the objects over the map and
  // shows the canvas last.
  model_.map.redraw = 0;
  passes_.redrawMap();
  drawAllGObjects(host_.canvas().painter, nullptr, 1, 1, passes_.objectScene());
  host_.canvas().repaint();
}

}  // namespace qel
