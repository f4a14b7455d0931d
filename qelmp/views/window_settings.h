#pragma once
// One data window of a view mode. The record is stored whole in
// configuration files (236 bytes, 59 words), so its layout is fixed; older
// configuration versions store a shorter leading part of it.
#include <cstdint>

#include "bromlet/byteorder.h"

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

namespace window_offset {
inline constexpr int valid = 0, painted = 4, redraw = 8, pixelBox = 12, xVar = 28, xMin = 32, xMax = 36,
                     xLengthCm = 40, xOffsetCm = 44, xPixPerUser = 48, yVar = 52, yMin = 56, yMax = 60,
                     yLengthCm = 64, yOffsetCm = 68, yPixPerUser = 72, templateXLengthCm = 76,
                     templateXOffsetCm = 80, templateYLengthCm = 84, templateYOffsetCm = 88, zVar = 92, zMin = 96,
                     zMax = 100, colorStretchLow = 104, colorStretchHigh = 108, dotSize = 112, symbolSize = 116,
                     profileLineWidth = 120, plotMode = 124, gridOn = 128, xScaleLength = 132, yScaleLength = 136,
                     isopycnalsOn = 140, isopycnalRefPressure = 144, palette = 148, dotColor = 180,
                     isopycnalColor = 184, backgroundColor = 188, axisColor = 192, drawColorBar = 196,
                     arrowXComponent = 200, arrowYComponent = 201, arrowColor = 202, arrowLineWidth = 203,
                     arrowScale = 204, manualAxisLabels = 208, reserved = 212;
}  // namespace window_offset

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
