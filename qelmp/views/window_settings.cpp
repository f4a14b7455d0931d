/*
 * Translates a data window's settings to and from the fixed 236-byte record of configuration
 * files. Encoding and decoding go field by field through the offsets in window_offset, so the
 * stored form depends neither on the compiler's padding nor on the machine's byte order. Records
 * of older versions are shorter leading parts: they are copied over a zeroed full record, decoded
 * like a current one and then given values for the fields they lacked. A new or moved field
 * therefore has to be changed in the offsets, the encoder and the decoder together.
 */
#include "qelmp/views/window_settings.h"

#include <cstring>

namespace qel {

namespace wo = window_offset;

// The write offsets must match the reads in decodeWindowSettings one for one, since the record
// carries no field names or tags.
void encodeWindowSettings(const WindowSettings& s, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::RecordWriter w(out, kWindowSettingsSize, order);
  w.i32(wo::valid, s.valid);
  w.i32(wo::painted, s.painted);
  w.i32(wo::redraw, s.redraw);
  for (int i = 0; i < 4; ++i) w.i32(wo::pixelBox + 4 * i, s.pixelBox[i]);
  w.i32(wo::xVar, s.xVar);
  w.f32(wo::xMin, s.xMin);
  w.f32(wo::xMax, s.xMax);
  w.f32(wo::xLengthCm, s.xLengthCm);
  w.f32(wo::xOffsetCm, s.xOffsetCm);
  w.f32(wo::xPixPerUser, s.xPixPerUser);
  w.i32(wo::yVar, s.yVar);
  w.f32(wo::yMin, s.yMin);
  w.f32(wo::yMax, s.yMax);
  w.f32(wo::yLengthCm, s.yLengthCm);
  w.f32(wo::yOffsetCm, s.yOffsetCm);
  w.f32(wo::yPixPerUser, s.yPixPerUser);
  w.f32(wo::templateXLengthCm, s.templateXLengthCm);
  w.f32(wo::templateXOffsetCm, s.templateXOffsetCm);
  w.f32(wo::templateYLengthCm, s.templateYLengthCm);
  w.f32(wo::templateYOffsetCm, s.templateYOffsetCm);
  w.i32(wo::zVar, s.zVar);
  w.f32(wo::zMin, s.zMin);
  w.f32(wo::zMax, s.zMax);
  w.f32(wo::colorStretchLow, s.colorStretchLow);
  w.f32(wo::colorStretchHigh, s.colorStretchHigh);
  w.f32(wo::dotSize, s.dotSize);
  w.f32(wo::symbolSize, s.symbolSize);
  w.i32(wo::profileLineWidth, s.profileLineWidth);
  w.i32(wo::plotMode, s.plotMode);
  w.i32(wo::gridOn, s.gridOn);
  w.f32(wo::xScaleLength, s.xScaleLength);
  w.f32(wo::yScaleLength, s.yScaleLength);
  w.i32(wo::isopycnalsOn, s.isopycnalsOn);
  w.f32(wo::isopycnalRefPressure, s.isopycnalRefPressure);
  // The whole 32-byte field is written, including what follows the name's end.
  w.bytes(wo::palette, s.palette, sizeof s.palette);
  w.i32(wo::dotColor, s.dotColor);
  w.i32(wo::isopycnalColor, s.isopycnalColor);
  w.i32(wo::backgroundColor, s.backgroundColor);
  w.i32(wo::axisColor, s.axisColor);
  w.i32(wo::drawColorBar, s.drawColorBar);
  w.u8(wo::arrowXComponent, s.arrowXComponent);
  w.u8(wo::arrowYComponent, s.arrowYComponent);
  w.u8(wo::arrowColor, s.arrowColor);
  w.u8(wo::arrowLineWidth, s.arrowLineWidth);
  w.f32(wo::arrowScale, s.arrowScale);
  w.u8(wo::manualAxisLabels, s.manualAxisLabels);
  // The flag takes one byte at 208; bytes 209 to 211 are filled with zeros up to the reserved
  // words at 212, which end at 212 + 6 * 4 = 236.
  for (int i = 1; i < 4; ++i) w.u8(wo::manualAxisLabels + i, 0);
  for (int i = 0; i < 6; ++i) w.i32(wo::reserved + 4 * i, s.reserved[i]);
}

// Needs a full kWindowSettingsSize bytes of input; shorter stored records go through
// decodeStoredWindowRecord. Values are taken as stored, without a range check.
WindowSettings decodeWindowSettings(const unsigned char* in, bromlet::ByteOrder order) {
  bromlet::RecordReader r(in, kWindowSettingsSize, order);
  WindowSettings s;
  s.valid = r.i32(wo::valid);
  s.painted = r.i32(wo::painted);
  s.redraw = r.i32(wo::redraw);
  for (int i = 0; i < 4; ++i) s.pixelBox[i] = r.i32(wo::pixelBox + 4 * i);
  s.xVar = r.i32(wo::xVar);
  s.xMin = r.f32(wo::xMin);
  s.xMax = r.f32(wo::xMax);
  s.xLengthCm = r.f32(wo::xLengthCm);
  s.xOffsetCm = r.f32(wo::xOffsetCm);
  s.xPixPerUser = r.f32(wo::xPixPerUser);
  s.yVar = r.i32(wo::yVar);
  s.yMin = r.f32(wo::yMin);
  s.yMax = r.f32(wo::yMax);
  s.yLengthCm = r.f32(wo::yLengthCm);
  s.yOffsetCm = r.f32(wo::yOffsetCm);
  s.yPixPerUser = r.f32(wo::yPixPerUser);
  s.templateXLengthCm = r.f32(wo::templateXLengthCm);
  s.templateXOffsetCm = r.f32(wo::templateXOffsetCm);
  s.templateYLengthCm = r.f32(wo::templateYLengthCm);
  s.templateYOffsetCm = r.f32(wo::templateYOffsetCm);
  s.zVar = r.i32(wo::zVar);
  s.zMin = r.f32(wo::zMin);
  s.zMax = r.f32(wo::zMax);
  s.colorStretchLow = r.f32(wo::colorStretchLow);
  s.colorStretchHigh = r.f32(wo::colorStretchHigh);
  s.dotSize = r.f32(wo::dotSize);
  s.symbolSize = r.f32(wo::symbolSize);
  s.profileLineWidth = r.i32(wo::profileLineWidth);
  s.plotMode = r.i32(wo::plotMode);
  s.gridOn = r.i32(wo::gridOn);
  s.xScaleLength = r.f32(wo::xScaleLength);
  s.yScaleLength = r.f32(wo::yScaleLength);
  s.isopycnalsOn = r.i32(wo::isopycnalsOn);
  s.isopycnalRefPressure = r.f32(wo::isopycnalRefPressure);
  r.bytes(wo::palette, s.palette, sizeof s.palette);
  s.palette[sizeof s.palette - 1] = '\0';  // a stored name without its NUL stays inside the field
  s.dotColor = r.i32(wo::dotColor);
  s.isopycnalColor = r.i32(wo::isopycnalColor);
  s.backgroundColor = r.i32(wo::backgroundColor);
  s.axisColor = r.i32(wo::axisColor);
  s.drawColorBar = r.i32(wo::drawColorBar);
  s.arrowXComponent = r.u8(wo::arrowXComponent);
  s.arrowYComponent = r.u8(wo::arrowYComponent);
  s.arrowColor = r.u8(wo::arrowColor);
  s.arrowLineWidth = r.u8(wo::arrowLineWidth);
  s.arrowScale = r.f32(wo::arrowScale);
  s.manualAxisLabels = r.u8(wo::manualAxisLabels);
  for (int i = 0; i < 6; ++i) s.reserved[i] = r.i32(wo::reserved + 4 * i);
  return s;
}

// Each size ends where a later field begins: 148 is the offset of palette, 180 of dotColor, 188 of
// backgroundColor and 196 of drawColorBar.
int storedWindowRecordSize(int version) {
  if (version == 19) return 148;
  if (version >= 20 && version <= 22) return 180;
  if (version >= 23 && version <= 25) return 188;
  if (version == 26) return 196;
  if (version >= 27 && version <= 31) return kWindowSettingsSize;
  return 0;
}

WindowSettings decodeStoredWindowRecord(const unsigned char* in, int version, bromlet::ByteOrder order) {
  // The zeros stand for each field past the stored part, so the struct's own defaults do not show
  // through: decodeWindowSettings overwrites them.
  unsigned char record[kWindowSettingsSize] = {};
  const int size = storedWindowRecordSize(version);
  // An unknown version has size 0; in is then not read and the record stays zero apart from the
  // values set below.
  if (size > 0) std::memcpy(record, in, size);
  WindowSettings s = decodeWindowSettings(record, order);
  if (version == 19) std::strcpy(s.palette, "Qel.pal");
  // Records up to version 22 end at byte 180 or before, just ahead of both colours. The dot colour
  // becomes 1 here, not the 0 of a new WindowSettings.
  if (version <= 22) {
    s.dotColor = 1;
    s.isopycnalColor = 8;
  }
  // Versions 23 to 25 end at byte 188, so the background is the first field they lack. The axis
  // colour after it keeps the zero of the cleared record.
  if (version <= 25) s.backgroundColor = 31;
  // Version 26 ends right before this field. Version 27 stores a full record, but its value is
  // replaced by 1 as well.
  if (version <= 27) s.drawColorBar = 1;
  return s;
}

}  // namespace qel
