/*
 * Draws the three-line text strip into an off-screen image, copies that to the screen on paint,
 * and turns pointer positions into popups. setStationText only fills text_; showText has to follow
 * to make it visible. Pointer moves start a single-shot timer whose timeout runs showPopupWindow,
 * which works from the last position left in the globals CM_Xpos and CM_Ypos. While an interactive
 * tool waits, presses and releases go to the key ring instead.
 */
#include "qelmp/views/info/rtxtwin.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <string>

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "platform/latin1.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/info/info_host.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"

namespace qel {
namespace {

using bromlet::CM_Bstatus;
using bromlet::CM_Xpos;
using bromlet::CM_Ypos;

constexpr int kHoverDelay = 500;      // ms the pointer rests before a popup opens
constexpr int kNextFieldDelay = 200;  // ms when it moves on from one field to the next

// Alt with the left button does not count as a left click; the press and release handlers treat it
// as a right click.
bool leftClick(const QMouseEvent* event) {
  return event->button() == Qt::LeftButton && !(event->modifiers() & Qt::AltModifier);
}

void recordPointer(const QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  CM_Xpos = at.x();
  CM_Ypos = at.y();
  gMouseButton = event->button();
}

}  // namespace

RTxtWin::RTxtWin(QWidget* parent, InfoHost* owner, const ViewModel& model, int widgetId, int x, int y, int w, int h,
                 QColor background)
    : QWidget(parent), widgetId_(widgetId), background_(background), owner_(owner), model_(model) {
  setObjectName("text window");
  // The image covers every pixel: nothing to erase before a paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setGeometry(x, y, w, h);
  // At least 1 x 1, since a painter cannot work on an empty image.
  pixmap_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  painter_ = new QPainter(&pixmap_);
  // Line heights and the open painter must both exist before setTextFont and clearText below use
  // them.
  setGeometryValues(w, h);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &RTxtWin::showPopupWindow);
  setTextFont(8);
  clearText();
}

// The body runs before the members are destroyed, so the painter ends while its image still
// exists.
RTxtWin::~RTxtWin() { delete painter_; }

void RTxtWin::setGeometryValues(int w, int h) {
  w_ = w;
  h_ = h;
  lineHeight_ = (h - 10) / 3;
  firstLineBottom_ = h / 3;
}

void RTxtWin::resizeStrip(int w, int h) {
  setGeometry(x(), y(), w, h);
  // The painter must let go of the old image before it is replaced. Beginning again resets its
  // state, which is why the font is set anew.
  painter_->end();
  pixmap_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  painter_->begin(&pixmap_);
  painter_->setFont(font_);
  setGeometryValues(w, h);
  clearText();
  update();
}

void RTxtWin::setTextFont(int pointSize) {
  font_ = QFont("courier", pointSize, QFont::Normal, false);
  font_.setStyleHint(QFont::TypeWriter);
  font_.setFixedPitch(true);
  setFont(font_);
  painter_->setFont(font_);
  // The font has a fixed pitch, so the width of one "W" converts columns to pixels in the pointer
  // tests.
  charWidth_ = std::max(QFontMetrics(font_).horizontalAdvance('W'), 1);
}

void RTxtWin::clearText() {
  const int band = lineHeight_ + 6;
  painter_->fillRect(pixmap_.rect(), background_);
  painter_->fillRect(0, 0, w_, band, QColor(225, 225, 225));
  painter_->setPen(Qt::white);
  painter_->drawLine(0, band - 1, w_, band - 1);
  painter_->setPen(Qt::black);
  painter_->drawLine(0, band, w_, band);
  painter_->drawLine(0, 0, 0, h_);
  // While this is set, mouseMoveEvent ignores the columns and fields still held in text_.
  cleared_ = true;
  hoveredField_ = -1;
  // A hover started over the old text opens nothing.
  timer_.stop();
}

void RTxtWin::showText() {
  clearText();
  const int l = lineHeight_;
  painter_->drawText(2, l, platform::toQString(text_.line1));
  // With a line height of 20 the three baselines are 20, 45 and 65; the extra 5 clears the band's
  // lower edge.
  painter_->drawText(2, 2 * l + 5, platform::toQString(text_.line2));
  painter_->drawText(2, 3 * l + 5, platform::toQString(text_.line3));
  cleared_ = false;
  // repaint draws at once, where update would wait for the event loop.
  repaint();
}

void RTxtWin::showLine(const std::string& line3) {
  // A fresh StripText also drops the station's fields and column marks, which would otherwise
  // still answer the pointer.
  text_ = StripText{};
  text_.line3 = line3;
  showText();
}

void RTxtWin::setStationText(RCollection* c, RStation* s) {
  if (!c || !s) return;
  const MapSettings& map = model_.map;
  buildStripText(text_, *c, model_.isoSurfaces, *s, owner_->currentStation().cursor(), owner_->runStatus().viewMode(),
                 {map.lonMin, map.lonMax});
}

void RTxtWin::paintEvent(QPaintEvent*) {
  QPainter screen(this);
  screen.drawImage(0, 0, pixmap_);
}

// Column marks are scaled to pixels and both ends are excluded: headerEnd 12 with characters 8
// wide takes x from 9 to 95. Between the ranges the result is 0, no popup.
int RTxtWin::lineOneKind(int x) const {
  const int c = charWidth_;
  if (c < x && x < text_.headerEnd * c) return kPopupSelectionCriteria;
  if (text_.cruiseStart * c < x && x < text_.cruiseEnd * c) return kPopupCruise;
  if (text_.stationStart * c < x && x < text_.stationEnd * c) return kPopupVariables;
  return 0;
}

void RTxtWin::mouseMoveEvent(QMouseEvent* event) {
  // Kept because the field is reset below on each move, and only a change of field may close the
  // popup.
  const int before = hoveredField_;
  recordPointer(event);
  const Qt::MouseButtons held = event->buttons();
  CM_Bstatus = held == Qt::LeftButton ? 1 : held == Qt::RightButton ? 2 : 0;
  owner_->setHoverKey(widgetId_);
  hoveredField_ = -1;
  owner_->setHoverVariable(0);
  const int state = owner_->runStatus().runState();
  if (state != kRunIdle && state != kRunLayoutView) return;
  const int x = CM_Xpos, y = CM_Ypos, c = charWidth_;
  const StationCursor& cursor = owner_->currentStation().cursor();
  if (state == kRunIdle && cursor.index >= 0 && cursor.sample >= 0) {
    if (y > 0 && y <= firstLineBottom_ && !cleared_) {
      if (lineOneKind(x) != 0) {
        // Each move restarts the timer, so the popup opens only once the pointer has rested for
        // the whole delay.
        if (!owner_->popupOpen()) timer_.start(kHoverDelay);
      } else {
        owner_->closePopupWindow();
      }
    } else if (y > firstLineBottom_ && y < h_ && c < x && x < owner_->canvasWidth() - c - 3 && !cleared_) {
      // The first field ending beyond x wins, so fields must be in ascending order: ends 9 and 19
      // with characters 8 wide give edges 80 and 160, and x 100 finds the second.
      for (int k = 0; k < static_cast<int>(text_.fields.size()); ++k)
        if ((text_.fields[static_cast<size_t>(k)].endColumn + 1) * c > x) {
          hoveredField_ = k;
          owner_->setHoverVariable(text_.fields[static_cast<size_t>(k)].variable);
          break;
        }
    }
    if (hoveredField_ != before && !cleared_) {
      owner_->closePopupWindow();
      // Leaving the fields starts the timer too; showPopupWindow then finds no kind for the spot
      // and opens nothing.
      timer_.start(before != -1 && hoveredField_ != -1 ? kNextFieldDelay : kHoverDelay);
    }
  }
  if (y > 0 && y <= h_) owner_->pointerOverTextStrip();
}

void RTxtWin::showPopupWindow() {
  // Checked again because the run state or the popup may have changed during the delay.
  if (owner_->runStatus().runState() != kRunIdle || owner_->popupOpen()) return;
  const int y = CM_Ypos;
  // Field 0 opens the popup of the whole sample, later fields that of their own value.
  int kind = 0;
  if (y > 0 && y <= firstLineBottom_)
    kind = lineOneKind(CM_Xpos);
  else if (y > firstLineBottom_ && y < h_ && hoveredField_ >= 0)
    kind = hoveredField_ == 0 ? kPopupSample : kPopupValue;
  if (kind != 0) owner_->openPopupWindow(kind);
}

void RTxtWin::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool waiting = mCGS.idle == 0;  // an interactive tool reads the key ring
  if (leftClick(event)) {
    CM_Bstatus = 1;
    if (waiting) qel::KBAddKey(bromlet::kLeftPressed, at.x(), at.y());
  } else if (event->button() == Qt::RightButton || event->button() == Qt::LeftButton) {
    CM_Bstatus = 2;
    if (waiting) {
      qel::KBAddKey(bromlet::kRightPressed, at.x(), at.y());
    } else {
      owner_->closePopupWindow();
      // Recorded before the menu is dispatched, so that code run from it finds this click in the
      // globals.
      recordPointer(event);
      owner_->openTextStripMenu(event->globalPosition().toPoint());
      return;
    }
  }
  recordPointer(event);
}

void RTxtWin::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (mCGS.idle == 0) {
    if (leftClick(event))
      qel::KBAddKey(bromlet::kLeftReleased, at.x(), at.y());
    else if (event->button() == Qt::RightButton || event->button() == Qt::LeftButton)
      qel::KBAddKey(bromlet::kRightReleased, at.x(), at.y());
  }
  recordPointer(event);
  CM_Bstatus = 0;
}

}  // namespace qel
