#pragma once
// Helpers shared by the raster back end's drawing routines.
#include <QFont>
#include <QPoint>
#include <cmath>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_state.h"
#include "bromlet/draw/raster_surface.h"

namespace bromlet::draw {

// A length of k * size page units (times sizeScale) in pixels along the axis.
inline int pagePixels(double k, double size, const AxisSystem& axis) {
  return truncToPixel(k * size * mCGS.sizeScale * axis.pixPerPage);
}

// Whether a point is drawn: neither coordinate missing nor no number.
inline bool drawable(float x, float y, float missing = xmiss) {
  return x != missing && y != missing && std::isfinite(x) && std::isfinite(y);
}

inline QPoint pixelOf(float x, float y) { return QPoint(VX.pixel(x), VY.pixel(y)); }

// The font SetMYFont selects for text of the kind (kTextFont, kSymbolFont)
// and size: a cell 0.04 page units high per point (times sizeScale and the
// font set's size factor).
QFont textFont(int kind, float size);

// The bracket of every drawing operation: the library palette, a pen of the
// current colour (and a solid or hollow brush of it) selected for the
// operation's lifetime, the stock objects selected back at its end.
class DrawScope {
 public:
  enum class Fill { None, Solid, Hollow };
  DrawScope(RasterSurface* hdc, int penStyle, int penWidth, Fill fill = Fill::None) : hdc_(hdc), fill_(fill) {
    SelectMyPalette(hdc_, hMYpal);
    pen_ = SelectMyPen(hdc_, penStyle, penWidth, mCGS.color);
    if (fill_ == Fill::Solid) brush_ = SelectMyBrush(hdc_, mCGS.color);
    if (fill_ == Fill::Hollow && hdc_) hdc_->selectBrush(kHollowBrush);
  }
  ~DrawScope() {
    ResetMyPen(hdc_, pen_);
    if (fill_ != Fill::None) ResetMyBrush(hdc_, brush_);
    ResetMyPalette(hdc_);
  }
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;

 private:
  RasterSurface* hdc_;
  Fill fill_;
  Pen pen_;
  Brush brush_;
};

}  // namespace bromlet::draw
