/*
 * Paints the icon at 16 and 32 pixels, with black gaps between the swatches.
 */
#include "tintra/app_icon.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include "bromlet/colour_table.h"

namespace tintra {

QIcon appIcon() {
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    // 4 or 8 pixels, leaving swatches of 3 or 7.
    const int cell = size / 4;
    // Sixteen steps along the built-in colour scale, row by row.
    for (int i = 0; i < 16; ++i) {
      // Indices run from 33 to 138.
      const auto& rgb = bromlet::kBuiltinPalette[33 + i * 7];
      painter.fillRect((i % 4) * cell + 1, (i / 4) * cell + 1, cell - 1, cell - 1, QColor(rgb[0], rgb[1], rgb[2]));
    }
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace tintra
