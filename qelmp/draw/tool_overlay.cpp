/*
 * Paints a tool's marks with the widget's painter. The box, the entered points and the outline are
 * independent of each other; clearing empties them but keeps their colours, and drawing leaves the
 * painter's state as it found it.
 */
#include "qelmp/draw/tool_overlay.h"

#include <QPainter>
#include <QPen>

namespace qel {

void ToolOverlay::clear() {
  boxShown = false;
  handles.clear();
  points.clear();
  outline.clear();
}

void ToolOverlay::draw(QPainter& screen) const {
  screen.save();
  screen.setClipping(false);
  screen.setRenderHint(QPainter::Antialiasing, false);
  if (boxShown) {
    screen.setPen(QPen(boxColour, 1, Qt::SolidLine));
    screen.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one column and row more than the size given: left 10 and width 5
    // must stroke columns 10 to 14, so width 4 is passed.
    screen.drawRect(box.left(), box.top(), box.width() - 1, box.height() - 1);
    for (const QRect& square : handles) screen.fillRect(square, boxColour);
  }
  if (!points.empty()) {
    screen.setPen(QPen(pointColour, 1, Qt::SolidLine));
    screen.setBrush(Qt::NoBrush);
    for (const QPoint& p : points) screen.drawEllipse(p, 4, 4);
    std::vector<QPoint> path = points;
    path.push_back(pointer);
    screen.drawPolyline(path.data(), static_cast<int>(path.size()));
  }
  if (!outline.empty()) {
    screen.setPen(QPen(outlineColour, 1, Qt::DotLine));
    screen.setBrush(Qt::NoBrush);
    screen.drawPolyline(outline.data(), static_cast<int>(outline.size()));
  }
  screen.restore();
}

}  // namespace qel
