// The graphics-object table and its configuration block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "bromlet/byteorder.h"
#include "qelmp/views/configuration/gobject_block.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"

namespace qel {
namespace {

using bromlet::ByteOrder;

// Each test works on the table that gobjectTable() hands out, so the fixture resets it before and
// after, and a test can count on its first object having index 0. Objects go in through create(),
// which returns a pointer whose body is picked by std::get, so a wrong body type throws. The block
// tests write this table to bytes and read them into a separate GObjectTable, which keeps source
// and result apart for comparison.
class GObjectsTest : public ::testing::Test {
 protected:
  GObjectsTest() { resetGObjectTable(); }
  ~GObjectsTest() override { resetGObjectTable(); }
  GObjectTable& table = gobjectTable();
  GObjectReference page{30.0f, 22.0f};
};

TEST_F(GObjectsTest, TableHoldsAThousandObjects) {
  for (int i = 0; i < kGObjectCapacity; ++i) ASSERT_NE(nullptr, table.create(GO_SYMBOL, 0, -1, -1, 0, 0, 1, page));
  EXPECT_EQ(nullptr, table.create(GO_SYMBOL, 0, -1, -1, 0, 0, 1, page));
  // remove() answers 1 for an object it took out and 0 for an index past the end; the largest
  // valid index is kGObjectCapacity - 1.
  EXPECT_EQ(1, table.remove(3));
  EXPECT_EQ(0, table.remove(kGObjectCapacity));
  GObject* last = table.create(GO_ANNOTATION, -1, -1, -1, 0, 0, 0, page);
  ASSERT_NE(nullptr, last);
  // The new object stands at index 999 and not in the freed place 3: the objects behind a removed
  // one move down, so an index held across remove() may name another object.
  EXPECT_EQ(last, &table.at(kGObjectCapacity - 1));
  EXPECT_EQ(nullptr, table.create(7, 0, -1, -1, 0, 0, 0, page));
}

TEST_F(GObjectsTest, NewObjectsInheritFromTheLastOfTheirType) {
  GObject* first = table.create(GO_ANNOTATION, -1, 1, 1, 0, 0, 0, page);
  auto& a = std::get<GOAnnotation>(first->body);
  EXPECT_EQ(16, a.ptSize);
  a.ptSize = 24;
  a.textColor = 3;
  a.Orientation = 90.0f;
  std::strcpy(a.Text, "old");
  const auto& b = std::get<GOAnnotation>(table.create(GO_ANNOTATION, -1, 2, 2, 1, 0, 0, page)->body);
  EXPECT_EQ(24, b.ptSize);
  EXPECT_EQ(3, b.textColor);
  EXPECT_FLOAT_EQ(90.0f, b.Orientation);
  // Only the look is handed on. The text starts empty, and the parent window comes from the
  // arguments of create().
  EXPECT_STREQ("", b.Text);
  EXPECT_EQ(2, b.iParentWin);
  // The program's axis titles hand nothing on: the next user annotation
  // takes the look of the last user annotation, not that of a y title.
  auto& title = std::get<GOAnnotation>(table.create(GO_ANNOTATION, 1, 2, -1, 1, 1, 0, page)->body);
  title.Orientation = 45.0f;
  title.ptSize = 9;
  const auto& c = std::get<GOAnnotation>(table.create(GO_ANNOTATION, -1, 2, 2, 1, 0, 0, page)->body);
  EXPECT_FLOAT_EQ(90.0f, c.Orientation) << "as the user annotations before";
  EXPECT_EQ(24, c.ptSize);

  auto& polygon = std::get<GOPath>(table.create(GO_POLYGON, 0, 1, 1, 0, 0, 4, page)->body);
  EXPECT_EQ(15, polygon.FillColor);
  polygon.LineColor = 6;
  const auto& polyline = std::get<GOPath>(table.create(GO_POLYLINE, 0, 1, 1, 0, 0, 3, page)->body);
  // Polygons and polylines share the body type GOPath but inherit separately. The polygon's line
  // colour 6 does not reach the polyline, which starts with 0 and no polygon fill, yet it does
  // reach the next polygon although a polyline was made in between.
  EXPECT_EQ(0, polyline.LineColor);
  EXPECT_EQ(-1, polyline.FillColor);
  const auto& second = std::get<GOPath>(table.create(GO_POLYGON, 0, 1, 1, 0, 0, 5, page)->body);
  EXPECT_EQ(6, second.LineColor);
  EXPECT_EQ(5, second.nPts);
  // The seventh argument sets the number of points, and the coordinate vectors already have that
  // size on return, so callers can fill them by index.
  EXPECT_EQ(5u, second.x.size());
}

TEST_F(GObjectsTest, SymbolSizesFollowTheWindow) {
  const auto& canvas = std::get<GOSymbol>(table.create(GO_SYMBOL, 0, -1, -1, 0, 0, 1, page)->body);
  // With parent window -1 the symbol belongs to the canvas and gets a fixed starting size; inside
  // a window only a positive size is asked for.
  EXPECT_FLOAT_EQ(3.5f, canvas.symbolSize);
  const auto& inWindow = std::get<GOSymbol>(table.create(GO_SYMBOL, 0, 1, 1, 0, 0, 1, page)->body);
  EXPECT_GT(inWindow.symbolSize, 0.0f);
}

TEST_F(GObjectsTest, PropertiesServeTheLowestBit) {
  GObject* o = table.create(GO_ANNOTATION, -1, 3, 4, 1, 0, 0, page);
  // Both bits are set, and the answer is the parent 3, not the coordinate window 4: a mask yields
  // one property, never a combination.
  EXPECT_EQ(3, getGObjectProperty(*o, GOPROP_PARENT | GOPROP_COORDS));
  EXPECT_EQ(0, getGObjectProperty(*o, GOPROP_AUTO));
  std::get<GOAnnotation>(o->body).owner = 2;
  // This property follows from the owner field: owner -1 gives 0, owner 2 gives 1.
  EXPECT_EQ(1, getGObjectProperty(*o, GOPROP_AUTO));
  setGObjectProperty(*o, GOPROP_CLIP, 5);
  // Clip is kept as a 0 or 1 switch, so the 5 is stored as 1.
  EXPECT_EQ(1, std::get<GOAnnotation>(o->body).clip);
  setGObjectProperty(*o, GOPROP_ORDER, -1);
  EXPECT_EQ(-1, getGObjectProperty(*o, GOPROP_ORDER));
  EXPECT_EQ(1, isAutomaticGObjectOf(*o, 3));
  EXPECT_EQ(1, isAutomaticGObjectOf(*o, -1)) << "of every window";
  EXPECT_EQ(0, isAutomaticGObjectOf(*o, 2));
}

TEST_F(GObjectsTest, LegendSetsListTheFirstTwentyFlaggedSymbolSets) {
  for (int i = 0; i < 25; ++i) table.create(GO_SYMBOLSET, 0, 2, 2, 0, 0, 3, page);
  auto& unlisted = std::get<GOSymbolSet>(table.create(GO_SYMBOLSET, 0, 3, 3, 0, 0, 1, page)->body);
  // The flag is changed after creation, so the legend sets have to be rebuilt before they show it.
  unlisted.addToLegends = 0;
  table.rebuildLegendSets();
  GOLegendSet* two = table.legendSetOfWindow(2, 0);
  EXPECT_EQ(20, two->entryCount);
  // Entries are pointers to the symbol set bodies inside the table, not copies, so they go stale
  // when objects move.
  EXPECT_EQ(&std::get<GOSymbolSet>(table.at(0).body), two->entries[0]);
  GOLegendSet* three = table.legendSetOfWindow(3, 0);
  EXPECT_EQ(0, three->entryCount);
  // No rebuild is asked for after this removal, yet the first entry must point at the set that is
  // now first. Of the 25 sets 24 remain, so the list is still full with 20.
  table.remove(0);
  EXPECT_EQ(20, table.legendSetOfWindow(2, 0)->entryCount);
  EXPECT_EQ(&std::get<GOSymbolSet>(table.at(0).body), table.legendSetOfWindow(2, 0)->entries[0]);
}

// One object of every kind with values that show misplaced fields.
void fillTable(GObjectTable& table, const GObjectReference& ref) {
  // The order of creation matters, as the tests fetch objects by index: annotation 0, symbol 1,
  // polyline 2, symbol set 3, then the unit arrow.
  auto& a = std::get<GOAnnotation>(table.create(GO_ANNOTATION, -1, 0, 0, 1, 0, 0, ref)->body);
  a.x = -30.0f;
  a.y = 45.5f;
  a.Orientation = 12.0f;
  std::strcpy(a.Text, "Cape ~$o~# Text");
  auto& s = std::get<GOSymbol>(table.create(GO_SYMBOL, 0, 1, 1, 0, 1, 1, ref)->body);
  s.x = 2.0f;
  s.symbolNo = 6;
  auto& p = std::get<GOPath>(table.create(GO_POLYLINE, 0, 2, 2, 1, 0, 3, ref)->body);
  p.x = {1, 2, 3};
  p.y = {4, 5, 6};
  // Two stroke points against three points in all, so that a stored count can be told from one
  // filled in from the number of points.
  p.nStrokePts = 2;
  p.doSmooth = 1;
  auto& set = std::get<GOSymbolSet>(table.create(GO_SYMBOLSET, 0, 2, 2, 0, 0, 2, ref)->body);
  set.x = {7, 8};
  set.y = {9, 10};
  std::strcpy(set.Text, "stations");
  auto& arrow = std::get<GOUnitArrow>(table.create(GO_UNITARROW, 0, 3, 3, 1, 0, 1, ref)->body);
  std::strcpy(arrow.Text, "10 cm/s");
  arrow.arrowLength = 2.5f;
  table.rebuildLegendSets();
}

// The bytes of the table's block in the given order. A nonzero skipAuto leaves out the automatic
// objects.
std::string block(const GObjectTable& table, ByteOrder order, int skipAuto = 0) {
  ByteSink out(order);
  writeGObjectsBinary(out, table, skipAuto);
  return out.data();
}

TEST_F(GObjectsTest, BlockRoundTripsInBothOrders) {
  fillTable(table, page);
  // Whatever order a block was read in, the result is written again as little-endian and compared
  // with these bytes. That covers each field the block stores without naming it here.
  const std::string reference = block(table, ByteOrder::Little);
  ViewModel model;
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    const std::string bytes = block(table, order);
    GObjectTable back;
    ByteSource in(bytes.data(), bytes.size(), order);
    ASSERT_EQ(0, readGObjectsBinary(in, 31, back, model, 1));
    ASSERT_EQ(table.count(), back.count());
    // The map annotation's longitude comes back in 0..360.
    EXPECT_FLOAT_EQ(330.0f, std::get<GOAnnotation>(back.at(0).body).x);
    // Reading turned -30 into 330. The original value is put back, as otherwise the byte
    // comparison below would fail on this one field.
    std::get<GOAnnotation>(back.at(0).body).x = -30.0f;
    EXPECT_STREQ("Cape ~$o~# Text", std::get<GOAnnotation>(back.at(0).body).Text);
    EXPECT_EQ(2, std::get<GOPath>(back.at(2).body).nStrokePts);
    EXPECT_EQ(reference, block(back, ByteOrder::Little));
  }
}

TEST_F(GObjectsTest, OlderBlocksGetStrokeCountsAndFixedSymbolSets) {
  fillTable(table, page);
  const std::string bytes = block(table, ByteOrder::Little);
  GObjectTable back;
  ByteSource in(bytes.data(), bytes.size(), ByteOrder::Little);
  ViewModel model;
  // The bytes are the same as for version 31, only the version passed in differs. At 27 the stored
  // stroke count 2 is not used and the polyline gets its full 3 points.
  ASSERT_EQ(0, readGObjectsBinary(in, 27, back, model, 1));
  EXPECT_EQ(3, std::get<GOPath>(back.at(2).body).nStrokePts);
  EXPECT_EQ(1, std::get<GOSymbolSet>(back.at(3).body).isFixed);
}

TEST_F(GObjectsTest, SkippingAutomaticObjectsCountsWhatIsWritten) {
  fillTable(table, page);
  const std::string bytes = block(table, ByteOrder::Little, 1);
  GObjectTable back;
  ByteSource in(bytes.data(), bytes.size(), ByteOrder::Little);
  ViewModel model;
  ASSERT_EQ(0, readGObjectsBinary(in, 31, back, model, 1));
  // Reaching the end exactly shows that the object count at the head of the block leaves out the
  // skipped objects too; a count of all objects would send the reader past the last body.
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(table.count() - 1, back.count());  // the unit arrow is left out
}

TEST_F(GObjectsTest, DamagedBlocksAreRefused) {
  ViewModel model;
  GObjectTable back;
  {  // more objects than the table holds: the first thousand stay
    ByteSink out(ByteOrder::Little);
    // A block starts with the object count, and each object is its type number followed by a body
    // of fixed size.
    out.i32(1001);
    for (int i = 0; i < 1001; ++i) {
      out.i32(GO_SYMBOL);
      out.reserve(kSymbolBodySize);
    }
    ByteSource in(out.data().data(), out.data().size(), ByteOrder::Little);
    EXPECT_EQ(1, readGObjectsBinary(in, 31, back, model, 1));
    EXPECT_EQ(kGObjectCapacity, back.count());
  }
  {  // a symbol set claiming more points than the block holds
    ByteSink out(ByteOrder::Little);
    out.i32(1);
    out.i32(GO_SYMBOLSET);
    unsigned char* body = out.reserve(kSymbolSetBodySize);
    // Offset 28 of the body holds the number of points. No coordinates follow the body, so the
    // reader has to refuse the 30000 for lack of bytes.
    bromlet::RecordWriter(body, kSymbolSetBodySize, ByteOrder::Little).i32(28, 30000);
    ByteSource in(out.data().data(), out.data().size(), ByteOrder::Little);
    EXPECT_EQ(1, readGObjectsBinary(in, 31, back, model, 1));
  }
  {  // a block cut inside a body
    fillTable(table, page);
    const std::string bytes = block(table, ByteOrder::Little);
    // The first cut falls one byte behind the four-byte count. Steps of 37 bytes then move it
    // through type numbers, bodies and coordinates, and at least one byte is missing each time.
    for (size_t cut = 5; cut < bytes.size(); cut += 37) {
      ByteSource in(bytes.data(), cut, ByteOrder::Little);
      EXPECT_EQ(1, readGObjectsBinary(in, 31, back, model, 1)) << cut;
    }
  }
}

// Fields are checked at fixed offsets, because a round trip alone would still pass if encoder and
// decoder both moved a field, while files already written would no longer read correctly.
TEST_F(GObjectsTest, AnnotationBodyLayout) {
  GOAnnotation a;
  a.frameWidth = 3;
  a.iOrder = 1;
  // A negative value shows that the 16-bit field gets its sign back when it is widened.
  a.isFixed = -2;
  a.Orientation = 45.0f;
  std::strcpy(a.Text, "T");
  unsigned char bytes[kAnnotationBodySize];
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    encodeAnnotationBody(a, bytes, order);
    bromlet::RecordReader r(bytes, sizeof bytes, order);
    EXPECT_EQ(3, r.i32(20));
    EXPECT_EQ(1, r.i16(36));
    EXPECT_EQ(-2, r.i16(38));
    EXPECT_FLOAT_EQ(45.0f, r.f32(52));
    EXPECT_EQ('T', bytes[56]);
    EXPECT_EQ(-2, decodeAnnotationBody(bytes, order).isFixed);
  }
}

}  // namespace
}  // namespace qel
