#pragma once
// What an interactive tool shows over the canvas image while it runs: a
// rubber-band rectangle with its handle squares, the points entered so far
// with the line on to the pointer, or a dragged outline. The canvas paints
// it on the widget after the image, never into the image, so the plot is
// never changed and clearing a part takes it off the screen at the next
// paint.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <vector>

class QPainter;

namespace qel {

struct ToolOverlay {
  // The rectangle (left, top, right and bottom pixels of its outline) and
  // its filled handle squares.
  bool boxShown = false;
  QRect box;
  std::vector<QRect> handles;
  QColor boxColour{255, 0, 0};

  // Point entry: a circle of 8 pixels around each point and a line through
  // the points on to the pointer.
  std::vector<QPoint> points;
  QPoint pointer;
  QColor pointColour;

  // A dotted open outline through its points.
  std::vector<QPoint> outline;
  QColor outlineColour;

  bool shown() const { return boxShown || !points.empty() || !outline.empty(); }
  void clear();
  // Paints what is shown onto the widget's painter.
  void draw(QPainter& screen) const;
};

}  // namespace qel
