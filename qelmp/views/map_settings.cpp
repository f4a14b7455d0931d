/*
 * Converts the map settings to and from their stored record. Numbers go through visitNumbers,
 * which calls an accessor with each field's offset and the field itself; the writer and reader
 * accessors decide the direction. The two text fields are copied separately, as raw bytes.
 * Together they cover the whole record, so encoding leaves no byte of the output as it was.
 */
#include "qelmp/views/map_settings.h"

namespace qel {

namespace mo = map_offset;

namespace {

// The record's numbers up to the text fields are alternately int32 and float
// words; one table drives both directions so they cannot drift apart.
template <typename Record, typename Access>
void visitNumbers(Record& m, Access&& a) {
  // Record is const when encoding and mutable when decoding. Each call carries its own offset, so
  // the order of the calls does not matter, only the pairing of offset and field.
  a.i(mo::valid, m.valid);
  a.i(mo::painted, m.painted);
  a.i(mo::redraw, m.redraw);
  a.i(mo::reserved3, m.reserved3);
  a.i(mo::reserved4, m.reserved4);
  a.i(mo::projection, m.projection);
  a.f(mo::centerLon, m.centerLon);
  a.f(mo::centerLat, m.centerLat);
  a.i(mo::gridOn, m.gridOn);
  // Array elements are four bytes apart: the box fills offsets 36, 40, 44 and 48, and xLengthCm
  // follows at 52.
  for (int i = 0; i < 4; ++i) a.i(mo::pixelBox + 4 * i, m.pixelBox[i]);
  a.f(mo::xLengthCm, m.xLengthCm);
  a.f(mo::xOffsetCm, m.xOffsetCm);
  a.f(mo::xPixPerUser, m.xPixPerUser);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(mo::xLengthCmByMode + 4 * i, m.xLengthCmByMode[i]);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(mo::xOffsetCmByMode + 4 * i, m.xOffsetCmByMode[i]);
  a.f(mo::yLengthCm, m.yLengthCm);
  a.f(mo::yOffsetCm, m.yOffsetCm);
  a.f(mo::yPixPerUser, m.yPixPerUser);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(mo::yLengthCmByMode + 4 * i, m.yLengthCmByMode[i]);
  for (int i = 0; i < kViewModeSlots; ++i) a.f(mo::yOffsetCmByMode + 4 * i, m.yOffsetCmByMode[i]);
  a.f(mo::projXMin, m.projXMin);
  a.f(mo::projXMax, m.projXMax);
  a.f(mo::projYMin, m.projYMin);
  a.f(mo::projYMax, m.projYMax);
  a.f(mo::lonMin, m.lonMin);
  a.f(mo::lonMax, m.lonMax);
  a.f(mo::latMin, m.latMin);
  a.f(mo::latMax, m.latMax);
  a.f(mo::fullLonMin, m.fullLonMin);
  a.f(mo::fullLonMax, m.fullLonMax);
  a.f(mo::fullLatMin, m.fullLatMin);
  a.f(mo::fullLatMax, m.fullLatMax);
  a.f(mo::dotSize, m.dotSize);
  a.i(mo::drawColorBar, m.drawColorBar);
  a.i(mo::dotColor, m.dotColor);
  a.i(mo::backgroundColor, m.backgroundColor);
  a.i(mo::axisColor, m.axisColor);
  a.i(mo::annotationMode, m.annotationMode);
  a.i(mo::annotationFontSize, m.annotationFontSize);
  // These words lie behind the text fields, at 344 to 371.
  for (int i = 0; i < kMapLayerSetCount; ++i) a.i(mo::layerCount + 4 * i, m.layerCount[i]);
  // Carried through unchanged, so that decoding and encoding again keeps whatever they held.
  for (int i = 0; i < 20; ++i) a.i(mo::reserved + 4 * i, m.reserved[i]);
}

struct MapFieldWriter {
  bromlet::RecordWriter& w;
  void i(int off, int32_t v) { w.i32(off, v); }
  void f(int off, float v) { w.f32(off, v); }
};

// The reference parameters also check the table: a float field passed to i, or an integer one to
// f, does not compile here, while the writer would convert it silently.
struct MapFieldReader {
  bromlet::RecordReader& r;
  void i(int off, int32_t& v) { v = r.i32(off); }
  void f(int off, float& v) { v = r.f32(off); }
};

}  // namespace

void encodeMapSettings(const MapSettings& m, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::RecordWriter w(out, kMapSettingsSize, order);
  visitNumbers(m, MapFieldWriter{w});
  w.bytes(mo::coastlineSet, m.coastlineSet, sizeof m.coastlineSet);
  w.bytes(mo::palette, m.palette, sizeof m.palette);
}

MapSettings decodeMapSettings(const unsigned char* in, bromlet::ByteOrder order) {
  bromlet::RecordReader r(in, kMapSettingsSize, order);
  MapSettings m;
  visitNumbers(m, MapFieldReader{r});
  r.bytes(mo::coastlineSet, m.coastlineSet, sizeof m.coastlineSet);
  r.bytes(mo::palette, m.palette, sizeof m.palette);
  // Names stored without their NUL stay inside their fields.
  m.coastlineSet[sizeof m.coastlineSet - 1] = '\0';
  // At most 30 characters of the palette name survive, and 80 of the coastline set's.
  m.palette[sizeof m.palette - 1] = '\0';
  return m;
}

}  // namespace qel
