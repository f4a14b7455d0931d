/*
 * Converts gridding settings and contour level definitions to and from fixed-size records in a
 * chosen byte order. An encoder and its decoder repeat the same offsets, so a field moved in one
 * must be moved in the other.
 */
#include "qelmp/views/gridding_properties.h"

namespace qel {

void setDefaultGridding(GriddingProperties& record) { record = GriddingProperties{}; }

void encodeGriddingProperties(const GriddingProperties& g, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::RecordWriter w(out, kGriddingPropertiesSize, order);
  w.i32(0, g.markDataPoints);
  w.f32(4, g.markSize);
  w.i32(8, g.markColor);
  // The reserved values are carried through in both directions, so decoding and encoding a record
  // again preserves them.
  w.i32(12, g.excludeOutliers);
  w.f32(16, g.reserved4);
  w.f32(20, g.reserved5);
  w.f32(24, g.outlierLimit);
  w.i32(28, g.hideBadEstimates);
  w.f32(32, g.errorLimit);
  w.i32(36, g.colorShading);
  w.i32(40, g.contourLines);
  // The offset is a named constant shared with the decoder, so both follow if it changes.
  w.i32(gridding_offset::levelCount, g.levelCount);
}

GriddingProperties decodeGriddingProperties(const unsigned char* in, bromlet::ByteOrder order) {
  bromlet::RecordReader r(in, kGriddingPropertiesSize, order);
  GriddingProperties g;
  g.markDataPoints = r.i32(0);
  g.markSize = r.f32(4);
  g.markColor = r.i32(8);
  g.excludeOutliers = r.i32(12);
  g.reserved4 = r.f32(16);
  g.reserved5 = r.f32(20);
  g.outlierLimit = r.f32(24);
  g.hideBadEstimates = r.i32(28);
  g.errorLimit = r.f32(32);
  g.colorShading = r.i32(36);
  g.contourLines = r.i32(40);
  g.levelCount = r.i32(gridding_offset::levelCount);
  return g;
}

void encodeContourLevelDef(const ContourLevelDef& c, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::RecordWriter w(out, kContourLevelDefSize, order);
  w.f32(0, c.level);
  w.i32(4, c.lineColour);
  w.i32(8, c.lineStyle);
  w.i32(12, c.lineWidth);
  w.i32(16, c.labelsPerPath);
  w.i32(20, c.labelColour);
  w.i32(24, c.labelSize);
  w.i32(28, c.labelFill);
}

ContourLevelDef decodeContourLevelDef(const unsigned char* in, bromlet::ByteOrder order) {
  bromlet::RecordReader r(in, kContourLevelDefSize, order);
  // The values are matched to the members by position, so their order here must follow the
  // declaration order in ContourLevelDef.
  return {r.f32(0), r.i32(4), r.i32(8), r.i32(12), r.i32(16), r.i32(20), r.i32(24), r.i32(28)};
}

}  // namespace qel
