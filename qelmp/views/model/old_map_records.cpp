#include "qelmp/views/model/old_map_records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>
#include <vector>

#include "bromlet/record_fields.h"
#include "qelmp/views/model/map_settings.h"

namespace qel {

namespace {

// The old records as stored. Their texts are kept as the bytes they were
// stored as: a name may fill its field without a terminator.

// What both old map layouts hold; each stores it at places of its own but
// for the head (bytes 0..203), which they share.
struct OldMapFields {
  int32_t valid = 0;
  int32_t painted = 0;
  int32_t redraw = 0;
  int32_t pixelBox[4] = {};
  int32_t projection = 0;
  float centerLon = 0.0f;
  float words[39] = {};  // words 13..51 of the map record: xLengthCm through dotSize
  int32_t dotColor = 0;
  int32_t reserved3 = 0;
  int32_t reserved4 = 0;
  int32_t gridOn = 0;
  int32_t annotationMode = 0;
  int32_t annotationFontSize = 0;
  int32_t bathyCount = 0;
  int32_t bathyStyle = 0;
  int32_t coastStyle = 0;
  uint8_t coastName[31] = {};
  uint8_t coastlineSet[81] = {};
  uint8_t palette[31] = {};
};

inline constexpr auto oldMapHeadFields = [](auto& m, auto& v) {
  v(m.valid);
  v(m.painted);
  v(m.redraw);
  v(m.pixelBox);
  v(m.projection);
  v(m.centerLon);
  v(m.words);
  v.pad(8);
  v(m.dotColor);
};

// The layout of versions 26 to 28 (26 stored only its first 1140 bytes).
struct OldMap1228 : OldMapFields {
  int32_t backgroundColor = 0;
  uint8_t bathyNames[50][15] = {};
  float centerLat = 0.0f;
  int32_t drawColorBar = 0;
};

inline constexpr auto oldMap1228Fields = [](auto& m, auto& v) {
  oldMapHeadFields(m, v);
  v(m.annotationMode);
  v(m.annotationFontSize);
  v(m.bathyCount);
  v(m.coastStyle);
  v(m.bathyStyle);
  v(m.backgroundColor);
  v.pad(4);
  v(m.reserved3);
  v(m.reserved4);
  v(m.gridOn);
  for (auto& name : m.bathyNames) v(name);
  v(m.coastName);
  v(m.coastlineSet);
  v(m.palette);
  v.pad(3);
  v(m.centerLat);
  v.pad(40);
  v(m.drawColorBar);
  v.pad(40);
};

// The layout of versions 19 to 25: 868 bytes up to 21, 900 up to 24, 908 in
// 25; the shorter records lack the fields at their end.
struct OldMap908 : OldMapFields {
  uint8_t bathyNames[15][31] = {};
};

inline constexpr auto oldMap908Fields = [](auto& m, auto& v) {
  oldMapHeadFields(m, v);
  v.pad(60);
  v(m.gridOn);
  v(m.annotationMode);
  v(m.annotationFontSize);
  v(m.bathyCount);
  for (auto& name : m.bathyNames) v(name);
  v(m.coastName);
  v(m.coastlineSet);
  v.pad(3);
  v(m.reserved3);
  v(m.reserved4);
  v(m.palette);
  v.pad(1);
  v(m.coastStyle);
  v(m.bathyStyle);
};

// One annotation of the block of versions 21 to 25.
struct OldAnnotation {
  int32_t textColor = 0;
  int32_t ptSize = 0;
  int32_t textAlign = 0;
  float x = 0.0f;
  float y = 0.0f;
  float orientation = 0.0f;
  uint8_t text[296] = {};
};

inline constexpr auto oldAnnotationFields = [](auto& a, auto& v) {
  v.pad(4);
  v(a.textColor);
  v(a.ptSize);
  v(a.textAlign);
  v.pad(8);
  v(a.x);
  v(a.y);
  v(a.orientation);
  v(a.text);
};

constexpr size_t kOld1228 = 1228;
constexpr size_t kOld908 = 908;
static_assert(bromlet::storedSize<OldMap1228>(oldMap1228Fields) == kOld1228);
static_assert(bromlet::storedSize<OldMap908>(oldMap908Fields) == kOld908);
static_assert(bromlet::storedSize<OldAnnotation>(oldAnnotationFields) == kOldAnnotationSize);

// The old record of size bytes read into its layout, the missing rest zero.
template <typename Layout, typename Fields>
Layout decodeOldRecord(const Fields& fields, size_t layoutSize, const unsigned char* record, size_t size,
                       bromlet::ByteOrder order) {
  std::vector<unsigned char> buffer(layoutSize, 0);
  std::memcpy(buffer.data(), record, std::min(size, layoutSize));
  return bromlet::decodeRecord<Layout>(fields, buffer.data(), layoutSize, order);
}

// The stored bytes up to their first NUL, as much of them as the field holds.
template <size_t N, size_t M>
void copyText(char (&field)[N], const uint8_t (&stored)[M]) {
  const size_t n = std::min(strnlen(reinterpret_cast<const char*>(stored), M), N - 1);
  std::memset(field, 0, N);
  std::memcpy(field, stored, n);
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

// What both layouts hold, in the map record and the layer sets 1
// (bathymetry, in the style bathyStyle) and 3 (the coastline, in coastStyle).
template <typename Layout>
void upgradeSharedFields(const Layout& old, int bathyStyle, int coastStyle, MapSettings& map, MapLayerSets& layers) {
  map = MapSettings{};
  map.valid = old.valid;
  map.painted = old.painted;
  map.redraw = old.redraw;
  map.reserved3 = old.reserved3;
  map.reserved4 = old.reserved4;
  map.projection = old.projection;
  map.centerLon = old.centerLon;
  map.gridOn = old.gridOn;
  std::copy(std::begin(old.pixelBox), std::end(old.pixelBox), map.pixelBox);
  // Words 13..51 of the map record (lengths, offsets, ranges, domains, dot
  // size) are all floats, stored in one run.
  unsigned char mapBytes[kMapSettingsSize] = {};
  encodeMapSettings(map, mapBytes, bromlet::ByteOrder::Little);
  bromlet::RecordWriter words(mapBytes + bromlet::storedOffset(mapSettingsFields, &MapSettings::xLengthCm),
                              sizeof old.words, bromlet::ByteOrder::Little);
  for (size_t i = 0; i < std::size(old.words); ++i) words.f32(4 * i, old.words[i]);
  map = decodeMapSettings(mapBytes, bromlet::ByteOrder::Little);

  map.dotColor = old.dotColor;
  map.axisColor = 0;
  map.annotationMode = old.annotationMode;
  map.annotationFontSize = old.annotationFontSize;
  copyText(map.coastlineSet, old.coastlineSet);

  const int bathyCount = std::clamp(old.bathyCount, 0, static_cast<int32_t>(std::size(old.bathyNames)));
  map.layerCount[1] = bathyCount;
  for (int i = 0; i < bathyCount; ++i) {
    MapLayer& layer = layers.layers[1][i];
    layer = MapLayer{};
    copyText(layer.fileName, old.bathyNames[i]);
    styleLayer(layer, bathyStyle, false);
  }
  MapLayer& coast = layers.layers[3][0];
  coast = MapLayer{};
  copyText(coast.fileName, old.coastName);
  styleLayer(coast, coastStyle, true);
  map.layerCount[3] = 1;
}

}  // namespace

size_t storedMapRecordSize(int version) {
  if (version <= 21) return 868;
  if (version <= 24) return 900;
  if (version == 25) return kOld908;
  if (version == 26) return 1140;
  if (version <= 28) return kOld1228;
  return kMapSettingsSize;
}

void upgradeOldMapRecord(const unsigned char* record, size_t size, int version, int viewMode,
                         bromlet::ByteOrder order, MapSettings& map, MapLayerSets& layers) {
  if (version >= 26) {
    const auto old = decodeOldRecord<OldMap1228>(oldMap1228Fields, kOld1228, record, size, order);
    upgradeSharedFields(old, old.bathyStyle, old.coastStyle, map, layers);
    map.centerLat = old.centerLat;
    map.drawColorBar = old.drawColorBar;
    map.backgroundColor = version != 26 ? old.backgroundColor : 31;
    copyText(map.palette, old.palette);
    return;
  }
  const auto old = decodeOldRecord<OldMap908>(oldMap908Fields, kOld908, record, size, order);
  // Before version 25 every layer had style 1.
  const bool styled = version == 25;
  upgradeSharedFields(old, styled ? old.bathyStyle : 1, styled ? old.coastStyle : 1, map, layers);
  map.centerLat = 0.0f;
  map.drawColorBar = viewMode == -1 ? 1 : 0;
  map.backgroundColor = 31;
  if (version <= 21)
    std::strcpy(map.palette, "Qel.pal");
  else
    copyText(map.palette, old.palette);
}

void readOldAnnotationBlock(ByteSource& in, GObjectTable& table) {
  table.removeAll();
  int32_t count = 0;
  if (!in.i32(count)) return;
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char* p = in.take(kOldAnnotationSize);
    if (!p) return;
    const auto old = bromlet::decodeRecord<OldAnnotation>(oldAnnotationFields, p, kOldAnnotationSize, in.order());
    GObject* o = table.create(GO_ANNOTATION, -1, -1, -1, 1, 0, 0, {});
    if (!o) return;
    auto& a = std::get<GOAnnotation>(o->body);
    a.textColor = old.textColor;
    a.ptSize = old.ptSize;
    a.textAlign = old.textAlign;
    a.x = old.x;
    a.y = old.y;
    a.Orientation = old.orientation;
    // Texts up to 295 characters are cut to the 255 an annotation holds.
    copyText(a.Text, old.text);
    a.bckgrdColor = -1;
    a.frameColor = -1;
    a.frameWidth = 1;
  }
}

}  // namespace qel
