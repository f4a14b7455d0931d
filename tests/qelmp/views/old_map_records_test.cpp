// The station-map records and the annotation block of old configuration
// versions, written byte by byte at the offsets their layouts document and
// read back as the current records, in both byte orders.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/old_map_records.h"

namespace qel {
namespace {

using bromlet::ByteOrder;

// Builds old records in memory with RecordWriter, passes them to upgradeOldMapRecord() or
// readOldAnnotationBlock(), and compares the current structures that come out. One buffer serves
// several versions: the size from storedMapRecordSize() says how much of it a version holds, and
// fields past that end must get their defaults although the buffer has values there. The same byte
// order is given to the writer and the reader, and the tests run through both orders.
constexpr int kNoColour = -1;
constexpr int kAutoColour = -2;

// The expected look of a layer; the line style is left out because expectStyle() wants 0 for all
// of them.
struct LayerStyle {
  int lineColor, lineWidth, fillColor;
};

void expectStyle(const MapLayer& layer, LayerStyle style) {
  EXPECT_EQ(layer.lineColor, style.lineColor);
  EXPECT_EQ(layer.lineWidth, style.lineWidth);
  EXPECT_EQ(layer.fillColor, style.fillColor);
  EXPECT_EQ(layer.lineStyle, 0);
}

// Word n of the map record (13..51: xLengthCm through dotSize) lies at 36 + 4 (n - 13).
constexpr size_t wordAt(int n) { return 36 + 4 * static_cast<size_t>(n - 13); }

// The fields both old layouts keep at the same place.
void writeSharedHead(bromlet::RecordWriter& w) {
  w.i32(0, 1);
  w.i32(8, 1);
  w.i32(12, 10);
  w.i32(24, 500);
  w.i32(28, 3);
  w.f32(32, 10.5f);
  w.f32(wordAt(13), 12.5f);
  // wordAt(43) is 36 + 4 * 30 = 156, and wordAt(51) is 188.
  w.f32(wordAt(43), -40.0f);
  w.f32(wordAt(51), 2.25f);
  w.i32(200, 5);
}

void expectSharedHead(const MapSettings& map) {
  EXPECT_EQ(map.valid, 1);
  EXPECT_EQ(map.painted, 0);
  EXPECT_EQ(map.redraw, 1);
  EXPECT_EQ(map.pixelBox[0], 10);
  // The box is four words from offset 12, so its last one is at 12 + 3 * 4 = 24, where
  // writeSharedHead() put 500.
  EXPECT_EQ(map.pixelBox[3], 500);
  EXPECT_EQ(map.projection, 3);
  EXPECT_FLOAT_EQ(map.centerLon, 10.5f);
  EXPECT_FLOAT_EQ(map.xLengthCm, 12.5f);
  EXPECT_FLOAT_EQ(map.lonMin, -40.0f);
  EXPECT_FLOAT_EQ(map.dotSize, 2.25f);
  EXPECT_EQ(map.dotColor, 5);
  EXPECT_EQ(map.axisColor, 0);
}

// The fields both layouts hold, the head and the grid and annotation settings.
void expectSharedFields(const MapSettings& map) {
  expectSharedHead(map);
  EXPECT_EQ(map.reserved3, 11);
  EXPECT_EQ(map.reserved4, 12);
  EXPECT_EQ(map.gridOn, 1);
  EXPECT_EQ(map.annotationMode, 2);
  EXPECT_EQ(map.annotationFontSize, 14);
}

// The 1228-byte layout of versions 26 to 28.
std::vector<unsigned char> record1228(ByteOrder order) {
  // Zeroed at the full size, so fields that are not written read as 0.
  std::vector<unsigned char> bytes(1228, 0);
  bromlet::RecordWriter w(bytes.data(), bytes.size(), order);
  writeSharedHead(w);
  w.i32(204, 2);   // annotation mode
  w.i32(208, 14);  // annotation font size
  w.i32(212, 2);   // two bathymetry layers
  w.i32(216, 5);   // coastline style
  w.i32(220, 3);   // bathymetry style
  w.i32(224, 7);   // background
  w.i32(232, 11);
  w.i32(236, 12);
  w.i32(240, 1);  // grid on
  w.text(244, "Backgrd.cdt", 15);
  // Fifteen characters leave no room for a closing zero, so the reader has to stop at the width of
  // the field and close the string itself.
  w.text(259, "ABCDEFGHIJKLMNO", 15);  // a name that fills its field
  w.text(994, "World.cdt", 31);
  w.text(1025, "GlobHR/", 81);
  w.text(1106, "Ocean.pal", 31);
  // The first field past the 1140 bytes of version 26, which therefore must not see it.
  w.f32(1140, -30.25f);
  w.i32(1184, 1);
  return bytes;
}

TEST(OldMapRecordTest, Layout1228IsReadAtItsOffsets) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    for (int version : {26, 28}) {
      SCOPED_TRACE(testing::Message() << "version " << version << (order == ByteOrder::Big ? " big" : " little"));
      const std::vector<unsigned char> bytes = record1228(order);
      const size_t size = storedMapRecordSize(version);
      EXPECT_EQ(size, version == 26 ? 1140u : 1228u);
      MapSettings map;
      MapLayerSets layers;
      // Takes size and not bytes.size(), so that version 26 ends at 1140 although the buffer goes
      // on. The 0 is the view mode of the file; the other layout's test passes -1, for the map,
      // which turns the colour bar on where the record has none.
      upgradeOldMapRecord(bytes.data(), size, version, 0, order, map, layers);
      expectSharedFields(map);
      EXPECT_STREQ(map.coastlineSet, "GlobHR/");
      EXPECT_STREQ(map.palette, "Ocean.pal");
      // Version 26 stored neither the centre latitude nor the colour bar,
      // and its background is always 31.
      EXPECT_FLOAT_EQ(map.centerLat, version == 26 ? 0.0f : -30.25f);
      EXPECT_EQ(map.drawColorBar, version == 26 ? 0 : 1);
      // The buffer holds 7 at offset 224 for both versions, and version 26 has to ignore it.
      EXPECT_EQ(map.backgroundColor, version == 26 ? 31 : 7);
      ASSERT_EQ(map.layerCount[1], 2);
      EXPECT_STREQ(layers.layers[1][0].fileName, "Backgrd.cdt");
      EXPECT_STREQ(layers.layers[1][1].fileName, "ABCDEFGHIJKLMNO");
      // Bathymetry style 3 becomes an automatic line of width 2 with no fill; style 4 in the other
      // layout gives width 3, so the width is the style less one.
      expectStyle(layers.layers[1][1], {kAutoColour, 2, kNoColour});
      // The record has one coastline name and no count; the single layer comes from the name.
      ASSERT_EQ(map.layerCount[3], 1);
      EXPECT_STREQ(layers.layers[3][0].fileName, "World.cdt");
      expectStyle(layers.layers[3][0], {kNoColour, 0, kAutoColour});
    }
  }
}

// The 868/900/908-byte layout of versions 19 to 25.
std::vector<unsigned char> record908(ByteOrder order) {
  std::vector<unsigned char> bytes(908, 0);
  bromlet::RecordWriter w(bytes.data(), bytes.size(), order);
  writeSharedHead(w);
  w.i32(264, 1);   // grid on
  w.i32(268, 2);   // annotation mode
  w.i32(272, 14);  // annotation font size
  w.i32(276, 15);  // as many bathymetry layers as the layout holds
  w.text(280, "Backgrd.cdt", 31);
  // The fifteenth name starts at 280 + 14 * 31 = 714 and ends at 745, just where the coastline
  // name begins.
  w.text(280 + 14 * 31, "Last.cdt", 31);
  w.text(745, "World.cdt", 31);
  w.text(776, "GlobHR/", 81);
  w.i32(860, 11);
  w.i32(864, 12);
  w.text(868, "Ocean.pal", 31);
  w.i32(900, 0);  // coastline style
  w.i32(904, 4);  // bathymetry style
  return bytes;
}

TEST(OldMapRecordTest, Layout908IsReadAtItsOffsets) {
  struct Case {
    int version;
    size_t size;
    const char* palette;
    LayerStyle bathymetry, coast;
  };
  // The size decides what is known. 868 bytes end right before the palette name, so version 21
  // gets the default palette; 900 bytes include the name but end before the two styles at 900 and
  // 904, so version 24 gets the same default styles as version 21; 908 bytes hold everything.
  const Case cases[] = {
      {21, 868, "Qel.pal", {kNoColour, 0, kAutoColour}, {0, 0, kAutoColour}},
      {24, 900, "Ocean.pal", {kNoColour, 0, kAutoColour}, {0, 0, kAutoColour}},
      {25, 908, "Ocean.pal", {kAutoColour, 3, kNoColour}, {kNoColour, 0, kNoColour}},
  };
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "version " << c.version << (order == ByteOrder::Big ? " big" : " little"));
      const std::vector<unsigned char> bytes = record908(order);
      EXPECT_EQ(storedMapRecordSize(c.version), c.size);
      MapSettings map;
      MapLayerSets layers;
      upgradeOldMapRecord(bytes.data(), c.size, c.version, -1, order, map, layers);
      expectSharedFields(map);
      // This layout has no centre latitude, so it is 0 for all three versions.
      EXPECT_FLOAT_EQ(map.centerLat, 0.0f);
      EXPECT_EQ(map.drawColorBar, 1) << "the file's view mode is MAP";
      EXPECT_EQ(map.backgroundColor, 31);
      EXPECT_STREQ(map.coastlineSet, "GlobHR/");
      EXPECT_STREQ(map.palette, c.palette);
      ASSERT_EQ(map.layerCount[1], 15);
      EXPECT_STREQ(layers.layers[1][0].fileName, "Backgrd.cdt");
      EXPECT_STREQ(layers.layers[1][14].fileName, "Last.cdt");
      expectStyle(layers.layers[1][14], c.bathymetry);
      EXPECT_STREQ(layers.layers[3][0].fileName, "World.cdt");
      expectStyle(layers.layers[3][0], c.coast);
    }
  }
}

TEST(OldMapRecordTest, AnnotationBlockBecomesAnnotations) {
  // With its closing zero this fills the 296 bytes of the old text field exactly.
  const std::string longText(295, 'x');
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(order == ByteOrder::Big ? "big" : "little");
    // A count of four bytes, then the records without gaps: the second starts at 4 +
    // kOldAnnotationSize.
    std::vector<unsigned char> block(4 + 2 * kOldAnnotationSize, 0);
    bromlet::RecordWriter w(block.data(), block.size(), order);
    w.i32(0, 2);
    for (int k = 0; k < 2; ++k) {
      const size_t at = 4 + static_cast<size_t>(k) * kOldAnnotationSize;
      // The colour differs between the records (3 and 4), which shows that the reader steps on by
      // the right size.
      w.i32(at + 4, 3 + k);  // text colour
      w.i32(at + 8, 18);     // point size
      w.i32(at + 12, 2);     // alignment
      w.f32(at + 24, 1.5f);
      w.f32(at + 28, -2.5f);
      w.f32(at + 32, 90.0f);
      w.text(at + 36, k == 0 ? "Label" : longText.c_str(), 296);
    }
    GObjectTable table;
    ByteSource in(block.data(), block.size(), order);
    readOldAnnotationBlock(in, table);
    ASSERT_EQ(table.count(), 2);
    const auto& first = std::get<GOAnnotation>(table.at(0).body);
    EXPECT_EQ(first.textColor, 3);
    EXPECT_EQ(first.ptSize, 18);
    EXPECT_EQ(first.textAlign, 2);
    EXPECT_FLOAT_EQ(first.x, 1.5f);
    EXPECT_FLOAT_EQ(first.y, -2.5f);
    EXPECT_FLOAT_EQ(first.Orientation, 90.0f);
    EXPECT_STREQ(first.Text, "Label");
    // The block written above sets no background or frame, so these are the values the reader
    // supplies: neither is drawn, and the frame width is 1.
    EXPECT_EQ(first.bckgrdColor, -1);
    EXPECT_EQ(first.frameColor, -1);
    EXPECT_EQ(first.frameWidth, 1);
    const auto& second = std::get<GOAnnotation>(table.at(1).body);
    EXPECT_EQ(second.textColor, 4);
    // The first 255 of the 295 characters are kept, and the rest is dropped without an error.
    EXPECT_EQ(std::string(second.Text), longText.substr(0, 255)) << "cut to what an annotation holds";
  }
}

}  // namespace
}  // namespace qel
