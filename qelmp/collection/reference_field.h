#pragma once
// The gridded reference field of a Difference from Reference variable: a
// field over two coordinates of the collection, loaded from exported
// reference data into one of the collection's ten reference slots. The
// derived-variable engine reads it through this interface only; the
// objective analysis that grids and estimates the field implements it.
// A slot without a field leaves its Difference variable absent.

namespace qel {

inline constexpr int kReferenceSlots = 10;

class ReferenceField {
 public:
  virtual ~ReferenceField() = default;
  // Extents of the field's x and y axis grids.
  virtual void extents(float& x0, float& x1, float& y0, float& y1) const = 0;
  // A data point of the set within dx and dy of (x, y): true with its value.
  virtual bool findVeryClosePoint(float x, float y, float dx, float dy, float& value) = 0;
  // The field's estimate at (x, y) with its error measure, the length scales
  // times lengthFactor; false when none.
  virtual bool estimateValue(float x, float y, float lengthFactor, float& value, float& error) = 0;
};

}  // namespace qel
