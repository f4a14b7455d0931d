/*
 * Turns map records and annotation blocks of old file versions into the current map settings,
 * layer sets and graphics objects. storedMapRecordSize tells how many bytes a version's record
 * takes; upgradeOldMapRecord pads such a record with zeros and reads it through a table of offsets
 * chosen by the same version. The stored layer names and style codes become MapLayer entries on
 * the way. Annotation blocks take a separate path, from a sequential source straight into the
 * object table.
 */
#include "qelmp/views/old_map_records.h"

#include <algorithm>
#include <cstring>

namespace qel {

namespace {

// Where the fields lie in the two old layouts: the 1228-byte one (versions
// 26 to 28; 26 stored only its first 1140 bytes) and the 868/900/908-byte
// one (versions 19 to 25).
struct OldLayout {
  int reserved3, reserved4, gridOn, annotationMode, annotationFontSize;
  int coastlineSet, palette;
  int bathyCount, bathyNames, bathyNameSize, bathyNameCount;
  int coastName;
  int bathyStyle, coastStyle;  // -1: not stored (style 1)
};

constexpr OldLayout kLayout1228{232, 236, 240, 204, 208, 1025, 1106, 212, 244, 15, 50, 994, 220, 216};
// The offsets explain the record sizes: the palette name starts at 868, where the shortest record
// ends, and the two style codes at 900 and 904, where the 900-byte one ends.
constexpr OldLayout kLayout908{860, 864, 264, 268, 272, 776, 868, 276, 280, 31, 15, 745, 904, 900};

constexpr size_t kOld1228 = 1228;

void copyText(char* field, size_t fieldSize, const unsigned char* src, size_t srcSize) {
  // The source may fill its field without a terminator, so the search stops at srcSize; one byte
  // of the target stays free for the closing zero.
  const size_t n = std::min(strnlen(reinterpret_cast<const char*>(src), srcSize), fieldSize - 1);
  std::memset(field, 0, fieldSize);
  std::memcpy(field, src, n);
}

void styleLayer(MapLayer& layer, int code, bool coast) {
  layer.lineStyle = 0;
  switch (code) {
    case 0:
      layer.lineColor = kLayerColorNone;
      layer.lineWidth = 0;
      layer.fillColor = kLayerColorNone;
      break;
    case 1:
      layer.lineColor = coast ? 0 : kLayerColorNone;
      layer.lineWidth = 0;
      layer.fillColor = kLayerColorAuto;
      break;
    case 2:
    case 3:
    case 4:
      layer.lineColor = kLayerColorAuto;
      // Codes 2, 3 and 4 give widths 1, 2 and 3.
      layer.lineWidth = code - 1;
      layer.fillColor = kLayerColorNone;
      break;
    case 5:
      layer.lineColor = coast ? kLayerColorNone : 8;
      layer.lineWidth = 0;
      layer.fillColor = kLayerColorAuto;
      break;
    default:
      break;
  }
}

}  // namespace

size_t storedMapRecordSize(int version) {
  if (version <= 21) return 868;
  if (version <= 24) return 900;
  if (version == 25) return 908;
  if (version == 26) return 1140;
  if (version <= 28) return kOld1228;
  return kMapSettingsSize;
}

void upgradeOldMapRecord(const unsigned char* record, size_t size, int version, int viewMode,
                         bromlet::ByteOrder order, MapSettings& map, MapLayerSets& layers) {
  // The record is read into the larger of the old layouts, the rest zero.
  unsigned char buffer[kOld1228] = {};
  // Fields beyond the end of a shorter record read as zero: a 1140-byte record of version 26 thus
  // gets centerLat 0 and no colour bar.
  std::memcpy(buffer, record, std::min(size, kOld1228));
  bromlet::RecordReader r(buffer, kOld1228, order);
  const bool newer = version >= 26;
  const OldLayout& l = newer ? kLayout1228 : kLayout908;

  map = MapSettings{};
  map.valid = r.i32(0);
  map.painted = r.i32(4);
  map.redraw = r.i32(8);
  map.reserved3 = r.i32(l.reserved3);
  map.reserved4 = r.i32(l.reserved4);
  map.projection = r.i32(28);
  map.centerLon = r.f32(32);
  map.centerLat = newer ? r.f32(1140) : 0.0f;
  map.gridOn = r.i32(l.gridOn);
  for (int i = 0; i < 4; ++i) map.pixelBox[i] = r.i32(12 + 4 * i);
  // Words 13..51 of the map record (lengths, offsets, ranges, domains, dot
  // size) are all floats, stored in one run.
  unsigned char words[39 * 4];
  bromlet::RecordWriter w(words, sizeof words, bromlet::ByteOrder::Little);
  // Each float is read in the record's byte order and rewritten as little-endian, to match the
  // encoded settings it is pasted into below.
  for (int i = 0; i < 39; ++i) w.f32(4 * i, r.f32(36 + 4 * i));
  unsigned char mapBytes[kMapSettingsSize] = {};
  encodeMapSettings(map, mapBytes, bromlet::ByteOrder::Little);
  // This relies on the current stored form keeping the same 39 floats in one run from xLengthCm; a
  // field inserted among them would shift the values after it.
  std::memcpy(mapBytes + bromlet::storedOffset(mapSettingsFields, &MapSettings::xLengthCm), words, sizeof words);
  map = decodeMapSettings(mapBytes, bromlet::ByteOrder::Little);

  map.drawColorBar = newer ? r.i32(1184) : (viewMode == -1 ? 1 : 0);
  map.dotColor = r.i32(200);
  map.backgroundColor = newer && version != 26 ? r.i32(224) : 31;
  map.axisColor = 0;
  map.annotationMode = r.i32(l.annotationMode);
  map.annotationFontSize = r.i32(l.annotationFontSize);
  copyText(map.coastlineSet, sizeof map.coastlineSet, buffer + l.coastlineSet, 81);
  if (version <= 21)
    std::strcpy(map.palette, "Qel.pal");
  else
    copyText(map.palette, sizeof map.palette, buffer + l.palette, 31);

  const int bathyStyle = version <= 24 ? 1 : r.i32(l.bathyStyle);
  const int coastStyle = version <= 24 ? 1 : r.i32(l.coastStyle);
  // The clamp keeps the loop within the record's name table: a stored count of 60 becomes 50 in
  // the newer layout, a negative one 0.
  const int bathyCount = std::clamp(r.i32(l.bathyCount), 0, l.bathyNameCount);
  map.layerCount[1] = bathyCount;
  for (int i = 0; i < bathyCount; ++i) {
    MapLayer& layer = layers.layers[1][i];
    layer = MapLayer{};
    copyText(layer.fileName, sizeof layer.fileName, buffer + l.bathyNames + i * l.bathyNameSize, l.bathyNameSize);
    styleLayer(layer, bathyStyle, false);
  }
  MapLayer& coast = layers.layers[3][0];
  coast = MapLayer{};
  copyText(coast.fileName, sizeof coast.fileName, buffer + l.coastName, 31);
  styleLayer(coast, coastStyle, true);
  map.layerCount[3] = 1;
}

void readOldAnnotationBlock(ByteSource& in, GObjectTable& table) {
  // The table is emptied even if the count cannot be read; input that ends early keeps the
  // annotations read so far.
  table.removeAll();
  int32_t count = 0;
  if (!in.i32(count)) return;
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char* p = in.take(kOldAnnotationSize);
    if (!p) return;
    bromlet::RecordReader r(p, kOldAnnotationSize, in.order());
    GObject* o = table.create(GO_ANNOTATION, -1, -1, -1, 1, 0, 0, {});
    if (!o) return;
    auto& a = std::get<GOAnnotation>(o->body);
    a.textColor = r.i32(4);
    a.ptSize = r.i32(8);
    a.textAlign = r.i32(12);
    a.x = r.f32(24);
    a.y = r.f32(28);
    a.Orientation = r.f32(32);
    // Texts up to 295 characters are cut to the 255 an annotation holds.
    copyText(a.Text, sizeof a.Text, p + 36, kOldAnnotationSize - 36);
    a.bckgrdColor = -1;
    a.frameColor = -1;
    a.frameWidth = 1;
  }
}

}  // namespace qel
