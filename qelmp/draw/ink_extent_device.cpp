#include "qelmp/draw/ink_extent_device.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/quiet_paint_engine.h"

namespace qel {
namespace {

constexpr int kDotsPerInch = 96;  // a picture's, which text sizes are set for

// Whether a brush leaves ink: some pattern, or a colour neither white nor
// transparent.
bool inks(const QBrush& brush) {
  if (brush.style() == Qt::NoBrush) return false;
  if (brush.style() != Qt::SolidPattern) return true;
  const QColor c = brush.color();
  return c.alpha() > 0 && c.rgb() != qRgb(255, 255, 255);
}

}  // namespace

// Every figure reaches the engine as a path, a polygon or a picture; text
// comes as the outlines of its glyphs (QPaintEngine's own text drawing).
class InkExtentDevice::Engine final : public QuietPaintEngine {
 public:
  void drawPath(const QPainterPath& path) override { noteFigure(path, true); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPainterPath path;
    if (count > 0) path.moveTo(points[0]);
    for (int i = 1; i < count; ++i) path.lineTo(points[i]);
    if (mode != PolylineMode) path.closeSubpath();
    noteFigure(path, mode != PolylineMode);
  }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { noteArea(r); }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { noteArea(r); }

  QRectF extent;

 private:
  // The path filled (when filled) with the brush and outlined with the pen.
  void noteFigure(const QPainterPath& path, bool filled) {
    const QPainter& p = *painter();
    if (filled && inks(p.brush())) noteArea(path.boundingRect());
    const QPen& pen = p.pen();
    if (pen.style() == Qt::NoPen || !inks(pen.brush())) return;
    const double width = pen.widthF() > 0.0 ? pen.widthF() : 1.0;
    if (pen.isCosmetic()) {
      // A width in device pixels, whatever the transform.
      noteDevice(p.combinedTransform().mapRect(path.boundingRect()).adjusted(-width / 2, -width / 2, width / 2,
                                                                              width / 2));
      return;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    noteArea(stroker.createStroke(path).boundingRect());
  }
  // A rectangle in the painter's coordinates.
  void noteArea(const QRectF& r) { noteDevice(painter()->combinedTransform().mapRect(r)); }
  void noteDevice(QRectF r) {
    const QPainter& p = *painter();
    if (p.hasClipping()) r &= p.combinedTransform().mapRect(p.clipBoundingRect());
    if (!r.isEmpty()) extent |= r;
  }
};

void fillViewportExtent(QPainter& p) { p.fillRect(QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)), Qt::black); }

InkExtentDevice::InkExtentDevice(int width, int height)
    : engine_(std::make_unique<Engine>()), width_(width), height_(height) {}

InkExtentDevice::~InkExtentDevice() = default;

QPaintEngine* InkExtentDevice::paintEngine() const { return engine_.get(); }

QRectF InkExtentDevice::extent() const { return engine_->extent; }

int InkExtentDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    case PdmWidthMM: return width_ * 254 / (10 * kDotsPerInch);
    case PdmHeightMM: return height_ * 254 / (10 * kDotsPerInch);
    case PdmNumColors: return 0;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return kDotsPerInch;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
  }
}

}  // namespace qel
