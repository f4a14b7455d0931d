/*
 * Shows the back buffer bromlet::hdcMem in a scrollable viewport and turns mouse input into hover
 * tracking, control-point drags and colour picks. Each scroll axis keeps its own state, which is
 * published to bromlet globals; painting and mouse handling read those to map window pixels to
 * back-buffer pixels. A paint composes background, back buffer and live curves on an off-screen
 * surface and then draws it in one step. theEditor.viewMode carries a drag from the press through
 * the moves to the release.
 */
#include "tintra/graph_window.h"

#include <QAbstractSlider>
#include <QColor>
#include <QFrame>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSize>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_edit.h"
#include "tintra/palette_model.h"

namespace tintra {

using bromlet::ScrollBar;

namespace {

// Slider actions without a counterpart, such as a jump to either end, become Other.
ScrollRequest requestOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollRequest::LineBack;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollRequest::LineForward;
    case QAbstractSlider::SliderPageStepSub: return ScrollRequest::PageBack;
    case QAbstractSlider::SliderPageStepAdd: return ScrollRequest::PageForward;
    case QAbstractSlider::SliderMove: return ScrollRequest::Track;
    default: return ScrollRequest::Other;
  }
}

// True for the editor entries on either side of the colour scale; -1, the value for no entry under
// the mouse, fails both ranges.
bool isFixedColour(int e) { return (e >= 0 && e < kScaleFirst) || (e > kScaleLast && e < kEditorEntries); }

}  // namespace

GraphWindow::GraphWindow(QWidget* parent) : HostWidget<QAbstractScrollArea>(parent) {
  setFocusPolicy(Qt::NoFocus);
  viewport()->setFocusPolicy(Qt::NoFocus);
  // Without tracking, Qt reports moves only while a button is down, and hovering would not update
  // the current entry.
  viewport()->setMouseTracking(true);
  // paintEvent covers the whole viewport, so Qt need not erase it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
  verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  // actionTriggered reports user actions, not setValue calls, so moving the bar from code does not
  // come back through barAction.
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { barAction(ScrollBar::Horizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { barAction(ScrollBar::Vertical, action); });
}

GraphWindow::~GraphWindow() = default;

// A scroll area's content is drawn on its viewport, so that is the widget to repaint, here at
// once; presentSurface only schedules a paint.
void GraphWindow::repaint() { viewport()->repaint(); }

void GraphWindow::presentSurface() { viewport()->update(); }

void GraphWindow::scrollTo(ScrollBar bar, int position) {
  const ScrollAxis& a = bar == ScrollBar::Horizontal ? h_ : v_;
  scroll(bar, ScrollRequest::Track, std::clamp(position, 0, a.lim));
}

void GraphWindow::scroll(ScrollBar bar, ScrollRequest request, int trackPosition) {
  const bool horizontalBar = bar == ScrollBar::Horizontal;
  ScrollAxis& a = horizontalBar ? h_ : v_;
  const int client = horizontalBar ? bromlet::cxClient : bromlet::cyClient;
  // When the axis does not move, as at either end of its range, nothing is published or painted.
  if (!a.scrollBy(ScrollAxis::step(request, client, trackPosition, a.pos))) return;
  // Has to come before the repaint, because paintEvent takes its offsets from the published
  // globals.
  publishScrollState();
  viewport()->repaint();
  QScrollBar* sb = horizontalBar ? horizontalScrollBar() : verticalScrollBar();
  // Keeps setValue from emitting valueChanged, which would make the scroll area scroll a second
  // time.
  const QSignalBlocker block(sb);
  sb->setValue(a.pos);
}

void GraphWindow::barAction(ScrollBar bar, int action) {
  QScrollBar* sb = bar == ScrollBar::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  // At this moment sliderPosition already holds the target of the action, while the bar's value is
  // still the old one; a Track request needs the former.
  scroll(bar, requestOf(action), sb->sliderPosition());
  // The bar has already moved by its own step; the position is ours.
  sb->setSliderPosition((bar == ScrollBar::Horizontal ? h_ : v_).pos);
}

void GraphWindow::publishScrollState() {
  // The position is what the bar shows; the offset, published next, is the back-buffer pixel at
  // the viewport's left edge. The vertical axis has the same pair.
  bromlet::iHscrPos = h_.pos;
  bromlet::iHscrollPos = h_.offset;
  bromlet::iHscrollMax = h_.max;
  bromlet::iHscrollLim = h_.lim;
  bromlet::iHscrollPage = h_.page;
  bromlet::iVscrPos = v_.pos;
  bromlet::iVscrollPos = v_.offset;
  bromlet::iVscrollMax = v_.max;
  bromlet::iVscrollLim = v_.lim;
  bromlet::iVscrollPage = v_.page;
}

void GraphWindow::setScrollBars() {
  const auto set = [](QScrollBar* sb, const ScrollAxis& a) {
    const QSignalBlocker block(sb);
    // The range comes first because setValue clamps to it: a new position beyond the old maximum
    // would be cut off.
    sb->setRange(0, a.lim);
    sb->setPageStep(a.page);
    sb->setSingleStep(5);
    sb->setValue(a.pos);
  };
  set(horizontalScrollBar(), h_);
  set(verticalScrollBar(), v_);
}

void GraphWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // These are the sizes of the whole widget, with frame and scroll bars; the bar thickness is
  // passed to the axes separately.
  bromlet::cxClient = width();
  bromlet::cyClient = height();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  v_.resize(bromlet::Vbmp_size_cy, bromlet::cyClient, bar);
  h_.resize(bromlet::Vbmp_size_cx, bromlet::cxClient, bar);
  publishScrollState();
  setScrollBars();
}

void GraphWindow::paintEvent(QPaintEvent*) {
  const QSize size = viewport()->size();
  if (size.isEmpty()) return;
  // The surface is kept between paints and replaced only when the viewport size changes.
  if (!surface_ || surface_->width() != size.width() || surface_->height() != size.height())
    surface_ = std::make_unique<bromlet::RasterSurface>(size.width(), size.height());
  const QColor light = palette().color(QPalette::Midlight);
  // Stays visible where the back buffer does not reach, and fills the whole viewport while there
  // is no back buffer.
  surface_->fillRect(0, 0, size.width(), size.height(),
                     bromlet::Brush{bromlet::rgbColor(light.red(), light.green(), light.blue()), false});
  if (bromlet::hdcMem) {
    surface_->copyFrom(*bromlet::hdcMem, 0, 0, size.width(), size.height(), bromlet::iHscrollPos,
                       bromlet::iVscrollPos);
    // The curves and control points live on the window only: a drag step
    // redraws them without touching the back buffer.
    if (theEditor.viewMode != kNoPalette) {
      // Later curves cover earlier ones: where all three coincide, blue is seen.
      DrawChannelLine(surface_.get(), thePalette.intensity[kRed], bromlet::rgbColor(255, 0, 0));
      DrawChannelLine(surface_.get(), thePalette.intensity[kGreen], bromlet::rgbColor(0, 255, 0));
      DrawChannelLine(surface_.get(), thePalette.intensity[kBlue], bromlet::rgbColor(0, 0, 255));
      if (theEditor.selectedChannel != kNoChannel) DrawControlPoints(surface_.get());
    }
  }
  QPainter painter(viewport());
  painter.drawImage(0, 0, surface_->bitmap()->image());
}

void GraphWindow::storeMouse(int x, int y, int buttons) {
  bromlet::CM_Bstatus = buttons;
  bromlet::CM_Xpos = x;
  bromlet::CM_Ypos = y;
}

void GraphWindow::TrackHoverEntry() {
  // Without a palette on show the row records are those of a picture that
  // is gone; nothing is under the mouse then.
  theEditor.currentEntry = theEditor.viewMode == kNoPalette
                               ? -1
                               : entryAtPixel(bromlet::CM_Xpos + bromlet::iHscrollPos,
                                              bromlet::CM_Ypos + bromlet::iVscrollPos);
  // Sent on every tracked move, even if the entry is the same as before.
  emit entryTracked();
}

void GraphWindow::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  int buttons = 0;
  if (event->buttons() & Qt::LeftButton) buttons |= bromlet::kLeftButton;
  if (event->buttons() & Qt::RightButton) buttons |= bromlet::kRightButton;
  storeMouse(x, y, buttons);
  TrackHoverEntry();
  // A drag step needs more than 3 pixels of combined movement since the anchor: 2 across and 1
  // down is ignored, 2 and 2 moves the point. The anchor is in back-buffer pixels, hence the
  // scroll offsets.
  if (theEditor.viewMode == kDragging &&
      std::abs(x + bromlet::iHscrollPos - theEditor.anchorX) + std::abs(y + bromlet::iVscrollPos - theEditor.anchorY) >
          3)
    MoveControlPoint(bromlet::hdcMem, x, y);
  QAbstractScrollArea::mouseMoveEvent(event);
}

void GraphWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
    storeMouse(x, y, bromlet::kLeftButton);
    if (bromlet::mCGS.idle == 0) bromlet::KBAddKey(bromlet::kLeftPressed, x, y);
    const int bx = x + bromlet::iHscrollPos, by = y + bromlet::iVscrollPos;
    // A miss stores -1 and leaves the mode alone. FindControlPoint also returns -1 when no channel
    // is selected, so a drag can start only on a selected curve.
    theEditor.draggedPoint = theEditor.viewMode == kNoPalette ? -1 : FindControlPoint(bx, by);
    if (theEditor.draggedPoint >= 0) {
      theEditor.anchorX = bx;
      theEditor.anchorY = by;
      theEditor.viewMode = kDragging;
    }
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void GraphWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
    storeMouse(x, y, 0);
    if (bromlet::mCGS.idle == 0) bromlet::KBAddKey(bromlet::kLeftReleased, x, y);
    if (theEditor.viewMode == kDragging) {
      // The movement threshold does not apply here, so the point gets the release position even if
      // the last few pixels were too short for a step.
      MoveControlPoint(bromlet::hdcMem, x, y);
      theEditor.viewMode = kPaletteShown;
    }
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void GraphWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // Not passed on as a press: the second click of a double click picks no
  // control point.
  if (event->button() != Qt::LeftButton) return;
  storeMouse(event->position().toPoint().x(), event->position().toPoint().y(), 0);
  // The entry is the one found by the last mouse move. Scale entries are turned away because their
  // colours come from the intensity curves.
  if (!isFixedColour(theEditor.currentEntry)) return;
  DrawColorScale(bromlet::hdcMem);
  // Cleared before the view is updated, so the next paint leaves out the control points.
  theEditor.selectedChannel = kNoChannel;
  theEditor.viewMode = kPaletteShown;
  bromlet::UpdateView();
  PickColorEntry(bromlet::hdcMem, theEditor.currentEntry);
}

void GraphWindow::scrollContentsBy(int, int) {
  // Scrolling repaints from the back buffer at the new offsets (scroll()).
}

}  // namespace tintra
