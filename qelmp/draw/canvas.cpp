#include "qelmp/draw/canvas.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QWheelEvent>
#include <QPainter>
#include <cstdlib>

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"

namespace qel {

int gMouseButton = 0;
int gClickX = 0, gClickY = 0;
int gHoverX = 0, gHoverY = 0;

namespace {

using bromlet::CM_Bstatus;
using bromlet::CM_Xpos;
using bromlet::CM_Ypos;

constexpr int kCanvasHoverId = 2;
constexpr int kHoverDelay = 500;      // ms the pointer rests before a popup opens
constexpr int kHoverSlack = 3;        // pixels the pointer may move off an open popup's place
constexpr int kPickSlackSquared = 20;  // a release farther from its press drags, it does not pick

// An interactive drawing routine runs its own event loop and reads the
// mouse through the key buffer.
bool interactiveRunning() { return mCGS.idle == 0; }

// A right click is the right button, or the left button with Alt.
bool rightClick(const QMouseEvent* event) {
  return event->button() == Qt::RightButton ||
         (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier));
}
bool leftClick(const QMouseEvent* event) {
  return event->button() == Qt::LeftButton && !(event->modifiers() & Qt::AltModifier);
}

}  // namespace

RCanvas::RCanvas(QWidget* parentView, CanvasHost* host, int x, int y, int width, int height, QColor background)
    : QWidget(parentView), background(background), parentView(parentView), host_(host) {
  setObjectName("canvas");
  // The image covers every pixel: nothing to erase before a paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  pixmap = new QImage(width, height, QImage::Format_RGB32);
  setGeometry(x, y, width, height);
  setFixedSize(width, height);
  painter = new QPainter(pixmap);
  hoverTimer.setSingleShot(true);
  connect(&hoverTimer, &QTimer::timeout, this, &RCanvas::pointerRested);
  clear();
}

RCanvas::~RCanvas() {
  delete painter;
  delete pixmap;
}

void RCanvas::clear() {
  painter->setClipping(false);
  painter->fillRect(pixmap->rect(), background);
  ++clears;
}

void RCanvas::refresh() {
  markers.reset();
  repaint();
}

void RCanvas::setMarkerSize(int radius) {
  markers.dotRadius = radius;
  markers.crossHalf = static_cast<int>(0.25f * VX.pixPerPage);
}

// The map marker is a circle; a window's cross is left out where a
// later window covers it.
void RCanvas::drawOverlay(QPainter& screen) const {
  if (!showsCurrentStation(host_->runStatus().runState())) return;
  host_->drawOverlay(screen);
  const QColor colour(Vcolor[12][0], Vcolor[12][1], Vcolor[12][2]);
  screen.setPen(QPen(colour, 1, Qt::SolidLine));
  screen.setBrush(Qt::NoBrush);
  const int r = markers.dotRadius, h = markers.crossHalf;
  if (markers.x[0] >= 0) screen.drawEllipse(QPoint(markers.x[0], markers.y[0]), r, r);
  std::array<bool, CanvasMarkers::kCount> covered{};
  for (int n = CanvasMarkers::kCount - 1; n >= 1; --n) {
    if (markers.x[n] < 0 || markers.box[n].isEmpty()) continue;
    const int x = markers.x[n], y = markers.y[n];
    if (!covered[n]) {
      screen.drawLine(x, y + h, x, y - h - 1);
      screen.drawLine(x + h, y, x - h - 1, y);
    }
    for (int k = 1; k < n; ++k)
      if (markers.x[k] >= 0 && markers.box[n].contains(markers.x[k], markers.y[k])) covered[k] = true;
  }
}

void RCanvas::resizeCanvas(int width, int height) {
  painter->end();
  // A canvas of the same size keeps its image: a new one of the canvas's
  // size costs more to map than to clear.
  if (pixmap->size() != QSize(width, height)) *pixmap = QImage(width, height, QImage::Format_RGB32);
  painter->begin(pixmap);
  setFixedSize(width, height);
  clear();
}

void RCanvas::wheelEvent(QWheelEvent* event) {
  QWidget* view = parentWidget();
  if (!view) {
    event->ignore();
    return;
  }
  QWheelEvent moved(mapTo(view, event->position()), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                    event->buttons(), event->modifiers(), event->phase(), event->inverted());
  QCoreApplication::sendEvent(view, &moved);
  event->setAccepted(moved.isAccepted());
}

void RCanvas::paintEvent(QPaintEvent*) {
  QPainter screen(this);
  screen.drawImage(0, 0, *pixmap);
  drawOverlay(screen);
  toolOverlay.draw(screen);
}

void RCanvas::mousePressEvent(QMouseEvent* event) {
  // A press is no resting pointer: a place is named only after the next rest.
  hoverTimer.stop();
  const QPoint at = event->position().toPoint();
  gClickX = CM_Xpos;
  gClickY = CM_Ypos;
  CM_Xpos = at.x();
  CM_Ypos = at.y();
  gMouseButton = event->button();
  const bool ctrl = event->modifiers() & Qt::ControlModifier, shift = event->modifiers() & Qt::ShiftModifier;
  const int state = host_->runStatus().runState();
  const int window = host_->hitTest(at.x(), at.y());
  if (leftClick(event)) {
    CM_Bstatus = 1;
    if (interactiveRunning()) qel::KBAddKey(bromlet::kLeftPressed, at.x(), at.y());
    if (host_->pressOnGraphicsObject()) return;
    if (host_->canvasScrollable() && (state == kRunNoCollection || state == kRunIdle) && !ctrl && !shift) {
      // The grabbed point follows the pointer until the release.
      host_->runStatus().setSavedRunState(state);
      host_->runStatus().setRunState(kRunCanvasDrag);
      savedStatus = host_->runStatus().statusText();
      host_->runStatus().setStatusText("Move Canvas ...", StatusPaint::Later);
      QApplication::setOverrideCursor(Qt::SizeAllCursor);
    } else if (state == kRunIdle && ctrl && !shift && window >= 0) {
      host_->zoomWindowAt(window);
    }
  } else if (rightClick(event)) {
    CM_Bstatus = 2;
    if (interactiveRunning()) {
      if (state == kRunPointEntry) {
        qel::KBAddKey(bromlet::kRightPressed, at.x(), at.y());
      } else {
        CM_Bstatus = 0;
        qel::KBAddKey(bromlet::kKeyTyped, bromlet::kKeyEscape, 0);
      }
      return;
    }
    // The menu takes the press's release: no button stays held for the
    // point entry or other tool a menu item starts, which reads keys only
    // while no button is down.
    CM_Bstatus = 0;
    host_->openContextMenu(event->globalPosition().toPoint());
  }
}

void RCanvas::mouseReleaseEvent(QMouseEvent* event) {
  int d2 = 0;
  if (host_->runStatus().runState() == kRunCanvasDrag) {
    QApplication::restoreOverrideCursor();
    d2 = (gClickX - CM_Xpos) * (gClickX - CM_Xpos) + (gClickY - CM_Ypos) * (gClickY - CM_Ypos);
    host_->runStatus().setRunState(host_->runStatus().savedRunState());
    host_->runStatus().setStatusText(savedStatus, StatusPaint::Later);
  }
  if (leftClick(event)) {
    if (interactiveRunning()) qel::KBAddKey(bromlet::kLeftReleased, gClickX, gClickY);
    if (host_->runStatus().runState() == kRunIdle && d2 < kPickSlackSquared)
      host_->pickAt(gClickX, gClickY, event->modifiers() & Qt::ShiftModifier);
  } else if (rightClick(event)) {
    if (interactiveRunning()) qel::KBAddKey(bromlet::kRightReleased, gClickX, gClickY);
  }
  const QPoint at = event->position().toPoint();
  CM_Xpos = at.x();
  CM_Ypos = at.y();
  CM_Bstatus = 0;
  gMouseButton = event->button();
}

void RCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  CM_Xpos = at.x();
  CM_Ypos = at.y();
  CM_Bstatus = 0;
  gMouseButton = event->button();
  if (event->button() != Qt::LeftButton) return;
  if (interactiveRunning()) {
    qel::KBAddKey(bromlet::kKeyTyped, bromlet::kKeyEnter, 0);
  } else if (host_->hitTest(at.x(), at.y()) == 0 && host_->runStatus().runState() == kRunIdle) {
    gClickX = at.x();
    gClickY = at.y();
    host_->plotPickedStation();
  }
}

void RCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (host_->runStatus().runState() == kRunCanvasDrag) {
    // Scrolling moves the canvas under the pointer back onto the grabbed point.
    host_->scrollCanvasBy(CM_Xpos - at.x(), CM_Ypos - at.y());
    return;
  }
  CM_Xpos = at.x();
  CM_Ypos = at.y();
  gMouseButton = event->button();
  const Qt::MouseButtons held = event->buttons();
  CM_Bstatus = (held & Qt::LeftButton) ? 1 : (held & Qt::RightButton) ? 2 : 0;
  const int state = host_->runStatus().runState();
  const bool enteredNow = host_->hoverKey() != kCanvasHoverId;
  if (state == kRunIdle || state == kRunLayoutView) trackHover(at.x(), at.y(), host_->hitTest(at.x(), at.y()), state);
  // A popup opened over the text strip closes when the pointer comes over.
  if (enteredNow) {
    host_->closePopupWindow();
    host_->setHoverKey(kCanvasHoverId);
  }
}

// The rest was recorded from the last move the canvas was sent, which may
// be one a redraw sent at a position the pointer has long left (after a
// click, a menu or a dialog): only the pointer itself, still there, names
// a place.
void RCanvas::pointerRested() {
  const QPoint at = mapFromGlobal(QCursor::pos());
  if (!rect().contains(at) || std::abs(at.x() - gHoverX) > kHoverSlack || std::abs(at.y() - gHoverY) > kHoverSlack)
    return;
  host_->showGazetteerPopup(gHoverX, gHoverY);
}

void RCanvas::trackHover(int x, int y, int window, int state) {
  const bool overMap = window == 0;
  if (host_->popupOpen() && (!host_->gazetteerShown() || !overMap || std::abs(x - gHoverX) > kHoverSlack ||
                             std::abs(y - gHoverY) > kHoverSlack))
    host_->closePopupWindow();
  if (state == kRunIdle && host_->gazetteerShown() && overMap && !host_->popupOpen()) {
    gHoverX = x;
    gHoverY = y;
    hoverTimer.start(kHoverDelay);
  }
}

}  // namespace qel
