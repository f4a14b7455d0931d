#pragma once
// One data window of a view mode. The record is stored whole in
// configuration files (236 bytes, 59 words), so its layout is fixed; older
// configuration versions store a shorter leading part of it.
#include <cstdint>

#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"

namespace qel {

inline constexpr int kWindowSettingsSize = 236;
inline constexpr float kUnsetRange = -1.0e10f;  // a range minimum not yet set: automatic

struct WindowSettings {
  int32_t valid = 0;
  int32_t painted = 0;
  int32_t redraw = 1;
  int32_t pixelBox[4] = {};  // left, top, right, bottom pixel of the viewport
  int32_t xVar = 0;          // negative: the same variable on a reversed axis
  float xMin = kUnsetRange;
  float xMax = 0.0f;
  float xLengthCm = 0.0f;
  float xOffsetCm = 0.0f;
  float xPixPerUser = 0.0f;
  int32_t yVar = 0;
  float yMin = kUnsetRange;
  float yMax = 0.0f;
  float yLengthCm = 0.0f;
  float yOffsetCm = 0.0f;
  float yPixPerUser = 0.0f;
  float templateXLengthCm = 0.0f;
  float templateXOffsetCm = 0.0f;
  float templateYLengthCm = 0.0f;
  float templateYOffsetCm = 0.0f;
  int32_t zVar = 0;  // 0: no colour variable
  float zMin = kUnsetRange;
  float zMax = 0.0f;
  float colorStretchLow = -0.1f;
  float colorStretchHigh = 0.1f;
  float dotSize = 0.9f;
  float symbolSize = 1.6f;
  int32_t profileLineWidth = 0;  // -1: no line
  int32_t plotMode = 0;          // 0 symbols, 1 quick gridding, 2 VG gridding, 4 numbers, 6 arrows
  int32_t gridOn = 1;
  float xScaleLength = 2.0f;
  float yScaleLength = 2.0f;
  int32_t isopycnalsOn = 0;
  float isopycnalRefPressure = 0.0f;
  char palette[32] = "Qel.pal";
  int32_t dotColor = 0;
  int32_t isopycnalColor = 8;
  int32_t backgroundColor = 31;  // -1: none
  int32_t axisColor = 0;         // -1: no frame on map-type windows
  int32_t drawColorBar = 1;
  uint8_t arrowXComponent = 0;
  uint8_t arrowYComponent = 0;
  uint8_t arrowColor = 0;  // 0, 1: from the colour mapping; n >= 2: colour index n - 2
  uint8_t arrowLineWidth = 0;
  float arrowScale = 0.0f;  // data units per cm of arrow; arrows need > 0
  uint8_t manualAxisLabels = 0;
  int32_t reserved[6] = {};
};

// Whether the window draws arrows: in the arrow plot mode, with both
// components naming a variable (0 names none).
inline bool drawsArrows(const WindowSettings& w) {
  return w.plotMode == 6 && w.arrowXComponent > 0 && w.arrowYComponent > 0;
}

// The stored layout, field after field.
inline constexpr auto windowSettingsFields = [](auto& s, auto& v) {
  v(s.valid);
  v(s.painted);
  v(s.redraw);
  v(s.pixelBox);
  v(s.xVar);
  v(s.xMin);
  v(s.xMax);
  v(s.xLengthCm);
  v(s.xOffsetCm);
  v(s.xPixPerUser);
  v(s.yVar);
  v(s.yMin);
  v(s.yMax);
  v(s.yLengthCm);
  v(s.yOffsetCm);
  v(s.yPixPerUser);
  v(s.templateXLengthCm);
  v(s.templateXOffsetCm);
  v(s.templateYLengthCm);
  v(s.templateYOffsetCm);
  v(s.zVar);
  v(s.zMin);
  v(s.zMax);
  v(s.colorStretchLow);
  v(s.colorStretchHigh);
  v(s.dotSize);
  v(s.symbolSize);
  v(s.profileLineWidth);
  v(s.plotMode);
  v(s.gridOn);
  v(s.xScaleLength);
  v(s.yScaleLength);
  v(s.isopycnalsOn);
  v(s.isopycnalRefPressure);
  v.text(s.palette);
  v(s.dotColor);
  v(s.isopycnalColor);
  v(s.backgroundColor);
  v(s.axisColor);
  v(s.drawColorBar);
  v(s.arrowXComponent);
  v(s.arrowYComponent);
  v(s.arrowColor);
  v(s.arrowLineWidth);
  v(s.arrowScale);
  v(s.manualAxisLabels);
  v.pad(3);
  v(s.reserved);
};

// out receives kWindowSettingsSize bytes.
void encodeWindowSettings(const WindowSettings& w, unsigned char* out, bromlet::ByteOrder order);
WindowSettings decodeWindowSettings(const unsigned char* in, bromlet::ByteOrder order);

// Bytes a data-window record takes in a configuration file of a format
// version (19..31); 0 for other versions.
int storedWindowRecordSize(int version);

// A window record as stored by a configuration file of the given version:
// the record starts from zero, the stored leading part is read over it and
// the fields the version lacked get their values. in holds
// storedWindowRecordSize(version) bytes.
WindowSettings decodeStoredWindowRecord(const unsigned char* in, int version, bromlet::ByteOrder order);

}  // namespace qel
