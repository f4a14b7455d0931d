/*
 * Brackets a tool's modal loop between a constructor and a destructor that undo each other through
 * the host found at construction. The loop runs on the shared flag mCGS.idle: the constructor sets
 * it to 0, and finish(), or other code setting it non-zero, ends the loop. Canvas, event and
 * coordinate calls use the host unchecked, so valid() or running() must be true first.
 */
#include "qelmp/views/tools/tool_session.h"

#include <QApplication>
#include <QCursor>

#include "bromlet/interactive.h"
#include "bromlet/zoom_handles.h"
#include "platform/latin1.h"
#include "qelmp/common/run_status.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/tools/tool_host.h"

namespace qel {

ToolSession::ToolSession(const QString& message, int runState) : host_(toolHost()) {
  if (!host_) return;
  // Both values must be read before the setters below overwrite them.
  savedMessage_ = host_->runStatus().statusText();
  savedRunState_ = host_->runStatus().runState();
  host_->runStatus().setStatusText(platform::fromQString(message));
  host_->runStatus().setRunState(runState);
  mCGS.idle = 0;
  bromlet::KBInitialize();
}

ToolSession::~ToolSession() {
  if (!host_) return;
  removeCursor();
  host_->canvas().toolOverlay.clear();
  host_->runStatus().setStatusText(savedMessage_);
  host_->setCoordinateText(QString());
  host_->runStatus().setRunState(savedRunState_);
  bromlet::KBInitialize();
  mCGS.idle = 1;
  host_->canvas().repaint();
}

bool ToolSession::running() const { return host_ && mCGS.idle == 0; }

void ToolSession::finish() { mCGS.idle = 1; }

void ToolSession::processEvents() {
  host_->processToolEvents();
  bromlet::normalisePointer();
}

RCanvas& ToolSession::canvas() { return host_->canvas(); }
ToolOverlay& ToolSession::overlay() { return host_->canvas().toolOverlay; }

void ToolSession::showCoordinates(const QString& text) { host_->setCoordinateText(text); }

void ToolSession::showCursor(int shape) {
  if (shape == cursorShape_) return;
  // Qt stacks override cursors: the first shape pushes an entry and later ones replace it, so the
  // single restore in removeCursor() is enough.
  if (cursorShape_ < 0)
    QApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
  else
    QApplication::changeOverrideCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
  cursorShape_ = shape;
}

void ToolSession::removeCursor() {
  // At -1 this session has pushed nothing, so a repeated call pops no entry.
  if (cursorShape_ < 0) return;
  QApplication::restoreOverrideCursor();
  cursorShape_ = -1;
}

void ToolSession::updateCanvas() { host_->canvas().update(); }

}  // namespace qel
