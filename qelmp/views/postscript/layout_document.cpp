#include "qelmp/views/postscript/layout_document.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/collection_stamp.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/view_host.h"

namespace qel {
namespace {

// The box round the pixels of a picture that are not white.
QRect inkBounds(const QImage& picture) {
  const QRgb white = qRgb(255, 255, 255);
  int left = picture.width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    int first = 0;
    while (first < picture.width() && row[first] == white) ++first;
    if (first == picture.width()) continue;
    int last = picture.width() - 1;
    while (row[last] == white) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    if (top < 0) top = y;
    bottom = y;
  }
  return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether a window of the view mode still waits for its redraw.
bool windowsOwed(const ViewModel& model, int mode) {
  if (mode < kViewStation || mode > kViewSurface) return false;
  for (int n = 1; n <= model.windowCounts[mode]; ++n)
    if (model.window(mode, n).redraw) return true;
  return false;
}

}  // namespace

LayoutDocument::LayoutDocument(ViewHost& host, RCollection& collection, ViewModel& model,
                               const LayoutGeometry& geometry, Passes passes)
    : host_(host), collection_(collection), model_(model), geometry_(geometry), passes_(std::move(passes)) {}

void LayoutDocument::completeScreen() {
  if (!collection_.isOpen) return;
  const int mode = host_.viewMode();
  for (int pass = 0; pass < 2 && (model_.map.redraw || windowsOwed(model_, mode)); ++pass) passes_.replot();
}

void LayoutDocument::saveViewState() {
  saved_ = SavedState{};
  SavedState& saved = *saved_;
  saved.map = model_.map;
  saved.mode = host_.viewMode();
  if (saved.mode >= kViewStation)
    for (int n = 1; n <= kMaxWindows; ++n) saved.windows.push_back(model_.window(saved.mode, n));
  saved.markers = host_.canvas().markers;
}

void LayoutDocument::restoreViewState() {
  if (!saved_) return;
  model_.map = saved_->map;
  for (size_t i = 0; i < saved_->windows.size(); ++i)
    model_.window(saved_->mode, static_cast<int>(i) + 1) = saved_->windows[i];
  host_.canvas().markers = saved_->markers;
  saved_.reset();
}

void LayoutDocument::markForRedraw(int window) {
  const int mode = host_.viewMode();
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
  if (stamp)
    writePSCollectionStamp(&painter, nullptr,
                           collectionStampFor(collection_, collection_.host().userName(), host_.applicationVersion(),
                                              host_.viewMode()),
                           1);
}

QRect LayoutDocument::windowRect(int window) const { return geometry_.windowRect(window); }

bool LayoutDocument::documentShowsMap(int window) const {
  const int mode = host_.viewMode();
  return mode <= kViewSection || (mode == kViewSurface && window == 0);
}

void LayoutDocument::drawDocumentContent(QPainter& painter, int window, int showMap) {
  const GObjectScene scene = passes_.objectScene();
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 0, 0, scene);
  if (host_.viewMode() >= kViewStation && window != 0) passes_.drawWindows(painter);
  if (showMap && documentShowsMap(window)) passes_.drawMap(painter);
  if (window < 0) drawWindowGObjects(&painter, nullptr, -1, 1, 0, scene);
}

std::optional<PageRect> LayoutDocument::documentInk(int window, int showMap) {
  // At twice the screen's resolution text and lines come closer to the
  // widths they have on the page; text set in whole pixels may still be
  // narrower by a few of them, which the box takes in.
  constexpr int kScale = 2;
  constexpr int kTextSlack = 4;
  const SavedDrawingState drawing;
  VX.pixExtent *= kScale;
  VY.pixExtent *= kScale;
  VX.pixPerPage *= static_cast<float>(kScale);
  VY.pixPerPage *= static_cast<float>(kScale);
  QImage picture(VX.pixExtent, VY.pixExtent, QImage::Format_RGB32);
  if (picture.isNull()) {
    drawing.restore();
    return std::nullopt;
  }
  picture.fill(Qt::white);
  saveViewState();
  markForRedraw(window);
  host_.setDrawingForOutput(1);
  {
    QPainter painter(&picture);
    painter.setClipping(false);
    drawDocumentContent(painter, window, showMap);
  }
  host_.setDrawingForOutput(0);
  restoreViewState();
  const QRect drawn = inkBounds(picture);
  const float height = static_cast<float>(VY.pixExtent), xPerCm = VX.pixPerPage, yPerCm = VY.pixPerPage;
  drawing.restore();
  if (drawn.isEmpty()) return std::nullopt;
  const QRect ink = drawn.adjusted(-kTextSlack, -kTextSlack, kTextSlack, kTextSlack);
  return PageRect{static_cast<float>(ink.left()) / xPerCm, (height - static_cast<float>(ink.bottom() + 1)) / yPerCm,
                  static_cast<float>(ink.right() + 1) / xPerCm, (height - static_cast<float>(ink.top())) / yPerCm};
}

void LayoutDocument::redrawScreen() {
  model_.map.redraw = 0;
  passes_.redrawMap();
  drawAllGObjects(host_.canvas().painter, nullptr, 1, 1, passes_.objectScene());
  host_.canvas().repaint();
}

}  // namespace qel
