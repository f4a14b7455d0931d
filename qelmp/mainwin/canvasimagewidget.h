#pragma once
// The canvas area of the main window: a backing image that the program
// paints into and that paintEvent copies to the screen. Nothing is painted
// straight onto the widget.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace qel {

class CanvasImageWidget : public QWidget {
 public:
  CanvasImageWidget(QWidget* parent, QSize size, QColor background);

  QImage& image() { return image_; }
  const QImage& image() const { return image_; }
  // Fills the backing image with the background colour.
  void clear();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  QColor background_;
};

}  // namespace qel
