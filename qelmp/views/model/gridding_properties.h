#pragma once
// Gridding and contour settings of the windows of the SCATTER, SECTION and
// SURFACE view modes. Stored in configuration files as a 48-byte record per
// window followed by its 32-byte contour levels.
#include <cstdint>

#include "bromlet/byteorder.h"
#include "bromlet/contour.h"
#include "bromlet/record_fields.h"

namespace qel {

inline constexpr int kGriddingPropertiesSize = 48;
inline constexpr int kContourLevelDefSize = 32;
inline constexpr int kMaxContourLevels = 50;

// Initial values are the defaults of a reset view.
struct GriddingProperties {
  int32_t markDataPoints = 0;
  float markSize = 0.2f;
  int32_t markColor = 0;
  int32_t excludeOutliers = 0;
  float reserved4 = 1.5f;
  float reserved5 = 1.5f;
  float outlierLimit = 3.0f;
  int32_t hideBadEstimates = 1;
  float errorLimit = 2.5f;
  int32_t colorShading = 1;
  int32_t contourLines = 0;
  int32_t levelCount = 0;  // levels in use, 0..50
};

// One contour level of a window: value, line colour (-1 automatic), style
// 0 solid .. 4 dash-dot-dot, width 0 very thin .. 5 extra thick, label mode
// (1: lines labelled with the value), label colour (-1 automatic), label
// size in points and a reserved word; the library's contour level record.
using ContourLevelDef = bromlet::ContourLevel;

// The stored layouts, field after field.
inline constexpr auto griddingPropertiesFields = [](auto& g, auto& v) {
  v(g.markDataPoints);
  v(g.markSize);
  v(g.markColor);
  v(g.excludeOutliers);
  v(g.reserved4);
  v(g.reserved5);
  v(g.outlierLimit);
  v(g.hideBadEstimates);
  v(g.errorLimit);
  v(g.colorShading);
  v(g.contourLines);
  v(g.levelCount);
};
inline constexpr auto contourLevelDefFields = [](auto& c, auto& v) {
  v(c.level);
  v(c.lineColour);
  v(c.lineStyle);
  v(c.lineWidth);
  v(c.labelsPerPath);
  v(c.labelColour);
  v(c.labelSize);
  v(c.labelFill);
};

// The default record of a window.
void setDefaultGridding(GriddingProperties& record);

// out receives kGriddingPropertiesSize / kContourLevelDefSize bytes.
void encodeGriddingProperties(const GriddingProperties& g, unsigned char* out, bromlet::ByteOrder order);
GriddingProperties decodeGriddingProperties(const unsigned char* in, bromlet::ByteOrder order);
void encodeContourLevelDef(const ContourLevelDef& c, unsigned char* out, bromlet::ByteOrder order);
ContourLevelDef decodeContourLevelDef(const unsigned char* in, bromlet::ByteOrder order);

}  // namespace qel
