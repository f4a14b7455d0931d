// Byte layout of the view records as configuration files store them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bromlet/byteorder.h"
#include "bromlet/map_layers.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

using bromlet::ByteOrder;

// Tests that loop over both orders include one foreign to the host, where a field copied without
// swapping would show.
constexpr ByteOrder kOrders[] = {ByteOrder::Little, ByteOrder::Big};

// Reads one 32-bit field for the offset checks. The length given to the reader is a fixed 4096
// whatever the record's size, so the caller must keep offset + 4 inside its own buffer.
int32_t wordAt(const unsigned char* p, int offset, ByteOrder order) {
  bromlet::RecordReader r(p, 4096, order);
  return r.i32(offset);
}

// Sets mostly distinct values, some negative, so a field stored at a neighbour's offset or with a
// lost sign shows up. The remaining fields keep the struct's defaults.
WindowSettings sampleWindow() {
  WindowSettings w;
  w.valid = 1;
  w.painted = 1;
  w.redraw = 0;
  for (int i = 0; i < 4; ++i) w.pixelBox[i] = 10 * i + 3;
  w.xVar = -7;
  w.xMin = 1.5f;
  w.xMax = 33.25f;
  w.yVar = 12;
  w.yMin = -4.0f;
  w.templateYOffsetCm = 15.8f;
  w.zVar = 5;
  w.zMax = 99.0f;
  w.profileLineWidth = -1;
  w.plotMode = 6;
  std::strcpy(w.palette, "Rainbow.pal");
  w.isopycnalColor = 9;
  w.drawColorBar = 0;
  w.arrowXComponent = 3;
  w.arrowYComponent = 4;
  w.arrowColor = 7;
  w.arrowLineWidth = 2;
  w.arrowScale = 12.5f;
  w.manualAxisLabels = 1;
  w.reserved[5] = 77;
  return w;
}

// Compares the encoded bytes rather than the structs, so padding inside the structs cannot cause a
// difference. Both sides use the same order; which one does not matter.
void expectSameWindow(const WindowSettings& a, const WindowSettings& b) {
  unsigned char ea[kWindowSettingsSize], eb[kWindowSettingsSize];
  encodeWindowSettings(a, ea, ByteOrder::Little);
  encodeWindowSettings(b, eb, ByteOrder::Little);
  EXPECT_EQ(0, std::memcmp(ea, eb, kWindowSettingsSize));
}

// The picked-station record: list index, station number, then two floats
// (a pick's label position code and 0; a section entry's coordinate and
// bottom depth).
TEST(SelListEntryRecord, FieldsAreTwoIntsAndTwoFloats) {
  unsigned char bytes[kStationListEntrySize] = {};
  encodeSelListEntry({12, 345, 6.0f, 4321.5f}, bytes);
  // The encoder takes no byte order, and the fields are read back in the host's own: unlike the
  // other records here, this one is laid out in host order.
  bromlet::RecordReader r(bytes, sizeof bytes, bromlet::hostByteOrder());
  EXPECT_EQ(r.i32(0), 12);
  EXPECT_EQ(r.i32(4), 345);
  EXPECT_FLOAT_EQ(r.f32(8), 6.0f);
  EXPECT_FLOAT_EQ(r.f32(12), 4321.5f);
  const SelListEntry back = decodeSelListEntry(bytes);
  EXPECT_EQ(back.listPosition, 12);
  EXPECT_EQ(back.station, 345);
  EXPECT_FLOAT_EQ(back.position, 6.0f);
  EXPECT_FLOAT_EQ(back.bottomDepth, 4321.5f);
}

TEST(WindowSettingsRecord, FieldOffsetsAndRoundTripInBothOrders) {
  static_assert(kWindowSettingsSize == 236);
  for (ByteOrder order : kOrders) {
    const WindowSettings w = sampleWindow();
    unsigned char bytes[kWindowSettingsSize];
    // Fills the buffer with a non-zero pattern first, so a byte the encoder leaves alone cannot
    // pass for a written zero, as checked at offset 209.
    std::memset(bytes, 0xEE, sizeof bytes);
    encodeWindowSettings(w, bytes, order);
    EXPECT_EQ(-7, wordAt(bytes, 28, order));
    EXPECT_EQ(5, wordAt(bytes, 92, order));
    EXPECT_EQ(6, wordAt(bytes, 124, order));
    EXPECT_STREQ("Rainbow.pal", reinterpret_cast<const char*>(bytes + 148));
    EXPECT_EQ(9, wordAt(bytes, 184, order));
    // The arrow component, the arrow colour and the label flag are single bytes, so they read the
    // same in both orders.
    EXPECT_EQ(3, bytes[200]);
    EXPECT_EQ(7, bytes[202]);
    EXPECT_EQ(1, bytes[208]);
    EXPECT_EQ(0, bytes[209]);  // reserved bytes after the label flag are written as zero
    EXPECT_EQ(77, wordAt(bytes, 232, order));
    const WindowSettings back = decodeWindowSettings(bytes, order);
    expectSameWindow(w, back);
    EXPECT_FLOAT_EQ(12.5f, back.arrowScale);
    EXPECT_FLOAT_EQ(15.8f, back.templateYOffsetCm);
  }
}

TEST(WindowSettingsRecord, PaletteWithoutTerminatorStaysInsideItsField) {
  unsigned char bytes[kWindowSettingsSize] = {};
  // Fills the 32 palette bytes, 148 to 179, leaving no terminator. The decoder must give up the
  // last character for one, hence a length of 31; otherwise strlen would run on past the field.
  std::memset(bytes + 148, 'A', 32);
  const WindowSettings w = decodeWindowSettings(bytes, ByteOrder::Little);
  EXPECT_EQ(31u, std::strlen(w.palette));
}

// Older versions store a leading part of the record; what they lack gets
// fixed values.
TEST(WindowSettingsRecord, OlderVersionsReadTheirLeadingPartAndFillTheRest) {
  struct Case {
    int version, size;
    const char* palette;
    int dotColor, isopycnalColor, background, colorBar;
  };
  // The sizes mark where each stored part ends: 148 is just before the palette, 180 just after its
  // 32 bytes, 188 takes in the dot and isopycnal colours, 196 the background and axis colours, 236
  // the rest. Version 27 has the full size but still gets the colour bar switched on; from 28 the
  // stored 0 counts.
  const Case cases[] = {
      {19, 148, "Qel.pal", 1, 8, 31, 1},      {20, 180, "Old.pal", 1, 8, 31, 1},
      {22, 180, "Old.pal", 1, 8, 31, 1},      {23, 188, "Old.pal", 4, 5, 31, 1},
      {25, 188, "Old.pal", 4, 5, 31, 1},      {26, 196, "Old.pal", 4, 5, 6, 1},
      {27, 236, "Old.pal", 4, 5, 6, 1},       {28, 236, "Old.pal", 4, 5, 6, 0},
      {31, 236, "Old.pal", 4, 5, 6, 0},
  };
  for (ByteOrder order : kOrders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.version);
      EXPECT_EQ(c.size, storedWindowRecordSize(c.version));
      // The stored values differ from the fixed ones in the table, 4 against 1 for the dot colour
      // for instance, so the result tells which source was used.
      WindowSettings full;
      full.xVar = 4;
      full.yScaleLength = 3.5f;
      std::strcpy(full.palette, "Old.pal");
      full.dotColor = 4;
      full.isopycnalColor = 5;
      full.backgroundColor = 6;
      full.axisColor = 2;
      full.drawColorBar = 0;
      full.arrowScale = 2.0f;
      unsigned char bytes[kWindowSettingsSize];
      encodeWindowSettings(full, bytes, order);
      // What lies beyond the stored size must not be read.
      std::vector<unsigned char> stored(bytes, bytes + c.size);
      const WindowSettings w = decodeStoredWindowRecord(stored.data(), c.version, order);
      EXPECT_EQ(4, w.xVar);
      EXPECT_FLOAT_EQ(3.5f, w.yScaleLength);
      EXPECT_STREQ(c.palette, w.palette);
      EXPECT_EQ(c.dotColor, w.dotColor);
      EXPECT_EQ(c.isopycnalColor, w.isopycnalColor);
      EXPECT_EQ(c.background, w.backgroundColor);
      EXPECT_EQ(c.size >= 196 ? 2 : 0, w.axisColor);
      EXPECT_EQ(c.colorBar, w.drawColorBar);
      EXPECT_FLOAT_EQ(c.size >= 236 ? 2.0f : 0.0f, w.arrowScale);
    }
  }
  // Versions 18 and 32 lie just outside the range from 19 to 31, and their size is 0.
  EXPECT_EQ(0, storedWindowRecordSize(18));
  EXPECT_EQ(0, storedWindowRecordSize(32));
}

TEST(MapSettingsRecord, FieldOffsetsAndRoundTripInBothOrders) {
  for (ByteOrder order : kOrders) {
    MapSettings m;
    m.valid = 1;
    m.projection = 3;
    m.centerLat = -45.5f;
    m.pixelBox[3] = 480;
    m.xLengthCmByMode[4] = 18.0f;
    m.yOffsetCmByMode[0] = 2.7f;
    m.lonMin = -30.0f;
    m.fullLatMax = 66.0f;
    m.annotationFontSize = 10;
    std::strcpy(m.coastlineSet, "GlobHR/");
    std::strcpy(m.palette, "Qel.pal");
    m.layerCount[1] = 8;
    m.layerCount[6] = 50;
    m.reserved[19] = -3;
    unsigned char bytes[kMapSettingsSize];
    encodeMapSettings(m, bytes, order);
    EXPECT_EQ(3, wordAt(bytes, 20, order));
    EXPECT_EQ(480, wordAt(bytes, 48, order));
    EXPECT_EQ(10, wordAt(bytes, 228, order));
    EXPECT_STREQ("GlobHR/", reinterpret_cast<const char*>(bytes + 232));
    EXPECT_STREQ("Qel.pal", reinterpret_cast<const char*>(bytes + 313));
    EXPECT_EQ(8, wordAt(bytes, 348, order));
    // layerCount[1] at 348 puts layerCount[6] at 368 and the end of that element at 372;
    // reserved[19] at 448 puts reserved[0] at the same 372, so the two arrays adjoin.
    EXPECT_EQ(-3, wordAt(bytes, 448, order));
    const MapSettings b = decodeMapSettings(bytes, order);
    unsigned char again[kMapSettingsSize];
    encodeMapSettings(b, again, order);
    // Neither buffer was initialised before encoding, so equality also relies on the encoder
    // writing every byte of the record, gaps included.
    EXPECT_EQ(0, std::memcmp(bytes, again, kMapSettingsSize));
    EXPECT_FLOAT_EQ(-45.5f, b.centerLat);
    EXPECT_FLOAT_EQ(18.0f, b.xLengthCmByMode[4]);
    EXPECT_FLOAT_EQ(66.0f, b.fullLatMax);
    EXPECT_EQ(50, b.layerCount[6]);
  }
}

TEST(MapLayerRecord, LayoutAndRoundTripInBothOrders) {
  for (ByteOrder order : kOrders) {
    MapLayer layer;
    std::strcpy(layer.fileName, "6000m.cdt");
    layer.lineColor = -2;
    layer.lineStyle = 3;
    layer.lineWidth = 5;
    layer.fillColor = 176;
    unsigned char bytes[kMapLayerSize];
    encodeMapLayer(layer, bytes, order);
    EXPECT_STREQ("6000m.cdt", reinterpret_cast<const char*>(bytes));
    EXPECT_EQ(-2, wordAt(bytes, 84, order));
    // The fill colour lies 12 bytes after the line colour, which leaves two words between them for
    // style and width.
    EXPECT_EQ(176, wordAt(bytes, 96, order));
    const MapLayer b = decodeMapLayer(bytes, order);
    EXPECT_STREQ("6000m.cdt", b.fileName);
    EXPECT_EQ(3, b.lineStyle);
    EXPECT_EQ(5, b.lineWidth);
    EXPECT_EQ(176, b.fillColor);
  }
}

TEST(GriddingRecords, DefaultsLayoutAndRoundTripInBothOrders) {
  GriddingProperties defaults;
  // Set to a value that is not the default, so the 0 read at offset 44 proves that
  // setDefaultGridding overwrites the level count.
  defaults.levelCount = 9;
  setDefaultGridding(defaults);
  unsigned char bytes[kGriddingPropertiesSize];
  encodeGriddingProperties(defaults, bytes, ByteOrder::Little);
  // The twelve default fields in order: 0, 0.2, 0, 0, 1.5, 1.5, 3.0, 1, 2.5, 1, 0, 0.
  bromlet::RecordReader r(bytes, sizeof bytes, ByteOrder::Little);
  EXPECT_EQ(0, r.i32(0));
  EXPECT_FLOAT_EQ(0.2f, r.f32(4));
  EXPECT_FLOAT_EQ(1.5f, r.f32(16));
  EXPECT_FLOAT_EQ(1.5f, r.f32(20));
  EXPECT_FLOAT_EQ(3.0f, r.f32(24));
  EXPECT_EQ(1, r.i32(28));
  EXPECT_FLOAT_EQ(2.5f, r.f32(32));
  EXPECT_EQ(1, r.i32(36));
  EXPECT_EQ(0, r.i32(40));
  EXPECT_EQ(0, r.i32(44));

  for (ByteOrder order : kOrders) {
    GriddingProperties g;
    g.markDataPoints = 1;
    g.markColor = 12;
    g.errorLimit = 4.25f;
    g.levelCount = 50;
    encodeGriddingProperties(g, bytes, order);
    EXPECT_EQ(50, wordAt(bytes, 44, order));
    const GriddingProperties gb = decodeGriddingProperties(bytes, order);
    EXPECT_EQ(12, gb.markColor);
    EXPECT_FLOAT_EQ(4.25f, gb.errorLimit);
    EXPECT_EQ(50, gb.levelCount);

    // Values follow the field order of the struct: 8 is the seventh, the label size, and after six
    // fields of four bytes it lies at offset 24.
    const ContourLevelDef c{-1.75f, -1, 2, 4, 1, 14, 8, 0};
    unsigned char level[kContourLevelDefSize];
    encodeContourLevelDef(c, level, order);
    EXPECT_EQ(8, wordAt(level, 24, order));
    const ContourLevelDef cb = decodeContourLevelDef(level, order);
    EXPECT_FLOAT_EQ(-1.75f, cb.level);
    EXPECT_EQ(-1, cb.lineColour);
    EXPECT_EQ(14, cb.labelColour);
    EXPECT_EQ(8, cb.labelSize);
  }
}

}  // namespace
}  // namespace qel
