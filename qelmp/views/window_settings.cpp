#include "qelmp/views/window_settings.h"

#include <cstring>

namespace qel {

namespace o = window_offset;

void encodeWindowSettings(const WindowSettings& s, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::RecordWriter w(out, kWindowSettingsSize, order);
  w.i32(o::valid, s.valid);
  w.i32(o::painted, s.painted);
  w.i32(o::redraw, s.redraw);
  for (int i = 0; i < 4; ++i) w.i32(o::pixelBox + 4 * i, s.pixelBox[i]);
  w.i32(o::xVar, s.xVar);
  w.f32(o::xMin, s.xMin);
  w.f32(o::xMax, s.xMax);
  w.f32(o::xLengthCm, s.xLengthCm);
  w.f32(o::xOffsetCm, s.xOffsetCm);
  w.f32(o::xPixPerUser, s.xPixPerUser);
  w.i32(o::yVar, s.yVar);
  w.f32(o::yMin, s.yMin);
  w.f32(o::yMax, s.yMax);
  w.f32(o::yLengthCm, s.yLengthCm);
  w.f32(o::yOffsetCm, s.yOffsetCm);
  w.f32(o::yPixPerUser, s.yPixPerUser);
  w.f32(o::templateXLengthCm, s.templateXLengthCm);
  w.f32(o::templateXOffsetCm, s.templateXOffsetCm);
  w.f32(o::templateYLengthCm, s.templateYLengthCm);
  w.f32(o::templateYOffsetCm, s.templateYOffsetCm);
  w.i32(o::zVar, s.zVar);
  w.f32(o::zMin, s.zMin);
  w.f32(o::zMax, s.zMax);
  w.f32(o::colorStretchLow, s.colorStretchLow);
  w.f32(o::colorStretchHigh, s.colorStretchHigh);
  w.f32(o::dotSize, s.dotSize);
  w.f32(o::symbolSize, s.symbolSize);
  w.i32(o::profileLineWidth, s.profileLineWidth);
  w.i32(o::plotMode, s.plotMode);
  w.i32(o::gridOn, s.gridOn);
  w.f32(o::xScaleLength, s.xScaleLength);
  w.f32(o::yScaleLength, s.yScaleLength);
  w.i32(o::isopycnalsOn, s.isopycnalsOn);
  w.f32(o::isopycnalRefPressure, s.isopycnalRefPressure);
  w.bytes(o::palette, s.palette, sizeof s.palette);
  w.i32(o::dotColor, s.dotColor);
  w.i32(o::isopycnalColor, s.isopycnalColor);
  w.i32(o::backgroundColor, s.backgroundColor);
  w.i32(o::axisColor, s.axisColor);
  w.i32(o::drawColorBar, s.drawColorBar);
  w.u8(o::arrowXComponent, s.arrowXComponent);
  w.u8(o::arrowYComponent, s.arrowYComponent);
  w.u8(o::arrowColor, s.arrowColor);
  w.u8(o::arrowLineWidth, s.arrowLineWidth);
  w.f32(o::arrowScale, s.arrowScale);
  w.u8(o::manualAxisLabels, s.manualAxisLabels);
  for (int i = 1; i < 4; ++i) w.u8(o::manualAxisLabels + i, 0);
  for (int i = 0; i < 6; ++i) w.i32(o::reserved + 4 * i, s.reserved[i]);
}

WindowSettings decodeWindowSettings(const unsigned char* in, bromlet::ByteOrder order) {
  bromlet::RecordReader r(in, kWindowSettingsSize, order);
  WindowSettings s;
  s.valid = r.i32(o::valid);
  s.painted = r.i32(o::painted);
  s.redraw = r.i32(o::redraw);
  for (int i = 0; i < 4; ++i) s.pixelBox[i] = r.i32(o::pixelBox + 4 * i);
  s.xVar = r.i32(o::xVar);
  s.xMin = r.f32(o::xMin);
  s.xMax = r.f32(o::xMax);
  s.xLengthCm = r.f32(o::xLengthCm);
  s.xOffsetCm = r.f32(o::xOffsetCm);
  s.xPixPerUser = r.f32(o::xPixPerUser);
  s.yVar = r.i32(o::yVar);
  s.yMin = r.f32(o::yMin);
  s.yMax = r.f32(o::yMax);
  s.yLengthCm = r.f32(o::yLengthCm);
  s.yOffsetCm = r.f32(o::yOffsetCm);
  s.yPixPerUser = r.f32(o::yPixPerUser);
  s.templateXLengthCm = r.f32(o::templateXLengthCm);
  s.templateXOffsetCm = r.f32(o::templateXOffsetCm);
  s.templateYLengthCm = r.f32(o::templateYLengthCm);
  s.templateYOffsetCm = r.f32(o::templateYOffsetCm);
  s.zVar = r.i32(o::zVar);
  s.zMin = r.f32(o::zMin);
  s.zMax = r.f32(o::zMax);
  s.colorStretchLow = r.f32(o::colorStretchLow);
  s.colorStretchHigh = r.f32(o::colorStretchHigh);
  s.dotSize = r.f32(o::dotSize);
  s.symbolSize = r.f32(o::symbolSize);
  s.profileLineWidth = r.i32(o::profileLineWidth);
  s.plotMode = r.i32(o::plotMode);
  s.gridOn = r.i32(o::gridOn);
  s.xScaleLength = r.f32(o::xScaleLength);
  s.yScaleLength = r.f32(o::yScaleLength);
  s.isopycnalsOn = r.i32(o::isopycnalsOn);
  s.isopycnalRefPressure = r.f32(o::isopycnalRefPressure);
  r.bytes(o::palette, s.palette, sizeof s.palette);
  s.palette[sizeof s.palette - 1] = '\0';  // a stored name without its NUL stays inside the field
  s.dotColor = r.i32(o::dotColor);
  s.isopycnalColor = r.i32(o::isopycnalColor);
  s.backgroundColor = r.i32(o::backgroundColor);
  s.axisColor = r.i32(o::axisColor);
  s.drawColorBar = r.i32(o::drawColorBar);
  s.arrowXComponent = r.u8(o::arrowXComponent);
  s.arrowYComponent = r.u8(o::arrowYComponent);
  s.arrowColor = r.u8(o::arrowColor);
  s.arrowLineWidth = r.u8(o::arrowLineWidth);
  s.arrowScale = r.f32(o::arrowScale);
  s.manualAxisLabels = r.u8(o::manualAxisLabels);
  for (int i = 0; i < 6; ++i) s.reserved[i] = r.i32(o::reserved + 4 * i);
  return s;
}

int storedWindowRecordSize(int version) {
  if (version == 19) return 148;
  if (version >= 20 && version <= 22) return 180;
  if (version >= 23 && version <= 25) return 188;
  if (version == 26) return 196;
  if (version >= 27 && version <= 31) return kWindowSettingsSize;
  return 0;
}

WindowSettings decodeStoredWindowRecord(const unsigned char* in, int version, bromlet::ByteOrder order) {
  unsigned char record[kWindowSettingsSize] = {};
  const int size = storedWindowRecordSize(version);
  if (size > 0) std::memcpy(record, in, size);
  WindowSettings s = decodeWindowSettings(record, order);
  if (version == 19) std::strcpy(s.palette, "Qel.pal");
  if (version <= 22) {
    s.dotColor = 1;
    s.isopycnalColor = 8;
  }
  if (version <= 25) s.backgroundColor = 31;
  if (version <= 27) s.drawColorBar = 1;
  return s;
}

}  // namespace qel
