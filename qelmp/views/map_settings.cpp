#include "qelmp/views/map_settings.h"

namespace qel {

namespace o = map_offset;

namespace {

// The record's numbers up to the text fields are alternately int32 and float
// words; one table drives both directions so they cannot drift apart.
template <typename Record, typename Access>
void visitNumbers(Record& m, Access&& a) {
  a.i(o::valid, m.valid);
  a.i(o::painted, m.painted);
  a.i(o::redraw, m.redraw);
  a.i(o::reserved3, m.reserved3);
  a.i(o::reserved4, m.reserved4);
  a.i(o::projection, m.projection);
  a.f(o::centerLon, m.centerLon);
  a.f(o::centerLat, m.centerLat);
  a.i(o::gridOn, m.gridOn);
  for (int i = 0; i < 4; ++i) a.i(o::pixelBox + 4 * i, m.pixelBox[i]);
  a.f(o::xLengthCm, m.xLengthCm);
  a.f(o::xOffsetCm, m.xOffsetCm);
  a.f(o::xPixPerUser, m.xPixPerUser);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(o::xLengthCmByMode + 4 * i, m.xLengthCmByMode[i]);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(o::xOffsetCmByMode + 4 * i, m.xOffsetCmByMode[i]);
  a.f(o::yLengthCm, m.yLengthCm);
  a.f(o::yOffsetCm, m.yOffsetCm);
  a.f(o::yPixPerUser, m.yPixPerUser);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(o::yLengthCmByMode + 4 * i, m.yLengthCmByMode[i]);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(o::yOffsetCmByMode + 4 * i, m.yOffsetCmByMode[i]);
  a.f(o::projXMin, m.projXMin);
  a.f(o::projXMax, m.projXMax);
  a.f(o::projYMin, m.projYMin);
  a.f(o::projYMax, m.projYMax);
  a.f(o::lonMin, m.lonMin);
  a.f(o::lonMax, m.lonMax);
  a.f(o::latMin, m.latMin);
  a.f(o::latMax, m.latMax);
  a.f(o::fullLonMin, m.fullLonMin);
  a.f(o::fullLonMax, m.fullLonMax);
  a.f(o::fullLatMin, m.fullLatMin);
  a.f(o::fullLatMax, m.fullLatMax);
  a.f(o::dotSize, m.dotSize);
  a.i(o::drawColorBar, m.drawColorBar);
  a.i(o::dotColor, m.dotColor);
  a.i(o::backgroundColor, m.backgroundColor);
  a.i(o::axisColor, m.axisColor);
  a.i(o::annotationMode, m.annotationMode);
  a.i(o::annotationFontSize, m.annotationFontSize);
  for (int i = 0; i < kMapLayerSetCount; ++i) a.i(o::layerCount + 4 * i, m.layerCount[i]);
  for (int i = 0; i < 20; ++i) a.i(o::reserved + 4 * i, m.reserved[i]);
}

struct Put {
  bromlet::RecordWriter& w;
  void i(int off, int32_t v) { w.i32(off, v); }
  void f(int off, float v) { w.f32(off, v); }
};

struct Get {
  bromlet::RecordReader& r;
  void i(int off, int32_t& v) { v = r.i32(off); }
  void f(int off, float& v) { v = r.f32(off); }
};

}  // namespace

void encodeMapSettings(const MapSettings& m, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::RecordWriter w(out, kMapSettingsSize, order);
  visitNumbers(m, Put{w});
  w.bytes(o::coastlineSet, m.coastlineSet, sizeof m.coastlineSet);
  w.bytes(o::palette, m.palette, sizeof m.palette);
}

MapSettings decodeMapSettings(const unsigned char* in, bromlet::ByteOrder order) {
  bromlet::RecordReader r(in, kMapSettingsSize, order);
  MapSettings m;
  visitNumbers(m, Get{r});
  r.bytes(o::coastlineSet, m.coastlineSet, sizeof m.coastlineSet);
  r.bytes(o::palette, m.palette, sizeof m.palette);
  // Names stored without their NUL stay inside their fields.
  m.coastlineSet[sizeof m.coastlineSet - 1] = '\0';
  m.palette[sizeof m.palette - 1] = '\0';
  return m;
}

}  // namespace qel
