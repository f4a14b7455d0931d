/*
 * Paints a picture file centred over a black shadow, loading it again at each paint, so a changed
 * pictureFile shows at the next repaint.
 */
#include "qelmp/mainwin/smalldialogs/userdrawnwidget.h"

#include <QImage>
#include <QPainter>

namespace qel {
namespace {

constexpr int kShadow = 4;

}  // namespace

UserDrawnWidget::UserDrawnWidget(QWidget* parent, int kind) : QWidget(parent), kind_(kind) {
  // The parent's size is taken once; later resizing is not followed.
  if (parent) setGeometry(0, 0, parent->width(), parent->height());
}

void UserDrawnWidget::paintEvent(QPaintEvent*) {
  if (kind_ != kUserDrawnPicture) return;
  QImage image(pictureFile);
  if (image.isNull()) return;
  const int w = width() - kShadow;
  const int h = height() - kShadow;
  // A widget no larger than the shadow leaves no room for a picture.
  if (w <= 0 || h <= 0) return;
  image = image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const int x = (w - image.width()) / 2;
  const int y = (h - image.height()) / 2;
  QPainter painter(this);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawRect(x + kShadow, y + kShadow, image.width(), image.height());
  // Source mode replaces pixels instead of blending, so the black rectangle does not show through
  // transparent parts.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(x, y, image);
}

}  // namespace qel
