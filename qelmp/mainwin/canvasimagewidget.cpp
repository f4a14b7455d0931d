/*
 * Fills the backing image once at construction, then copies just the exposed rectangle on each
 * paint.
 */
#include "qelmp/mainwin/canvasimagewidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace qel {

CanvasImageWidget::CanvasImageWidget(QWidget* parent, QSize size, QColor background)
    : QWidget(parent), image_(size, QImage::Format_RGB32), background_(background) {
  setFixedSize(size);
  // Qt need not erase first, since the image covers every exposed pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  clear();
}

void CanvasImageWidget::clear() { image_.fill(background_); }

void CanvasImageWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), image_, event->rect());
}

}  // namespace qel
