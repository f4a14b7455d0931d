#pragma once
// A paint device that keeps no pixels: it notes the box round everything
// drawn on it in a colour other than white, within the clip, where a
// picture of the drawing would show ink. Finding that box costs the
// drawing calls alone, without the memory of a picture and the passes
// over it.
#include <QPaintDevice>
#include <QRectF>
#include <memory>

class QPaintEngine;
class QPainter;

namespace qel {

class InkExtentDevice final : public QPaintDevice {
 public:
  // A device of width x height pixels at the resolution of a picture.
  InkExtentDevice(int width, int height);
  ~InkExtentDevice() override;

  QPaintEngine* paintEngine() const override;
  // The box round the ink in device pixels; empty when nothing was drawn.
  QRectF extent() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  std::unique_ptr<Engine> engine_;
  int width_;
  int height_;
};

// The viewport of the current user system filled in ink: what a drawing
// of extents puts in place of the content that may cover it.
void fillViewportExtent(QPainter& p);

}  // namespace qel
