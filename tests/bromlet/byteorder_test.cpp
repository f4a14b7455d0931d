/*
 * Checks byte swapping and the bounds-checked access to fields of binary records. Writer and
 * reader work on the same buffer with an explicit byte order, so a round trip shows that they
 * agree, and comparing the raw bytes shows that the layout itself is right. A field that does not
 * fit is refused and turns ok() false.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "bromlet/byteorder.h"

using namespace bromlet;

TEST(ByteOrder, HostAndSwap) {
  // Holds on a little-endian host only.
  EXPECT_EQ(isBigEndian(), 0);
  const uint32_t in[2] = {0x01020304u, 0xA0B0C0D0u};
  uint32_t out[2] = {};
  swapBytes(in, 2, 4, out);
  EXPECT_EQ(out[0], 0x04030201u);
  EXPECT_EQ(out[1], 0xD0C0B0A0u);
  uint32_t untouched[1] = {7};
  // A count of 0 must leave the target as it was.
  swapBytes(in, 0, 4, untouched);
  EXPECT_EQ(untouched[0], 7u);
}

TEST(RecordIo, FieldsRoundTripInBothOrders) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    std::array<unsigned char, 32> rec{};
    RecordWriter w(rec.data(), rec.size(), order);
    w.i16(0, -2);
    w.i32(2, 123456789);
    w.f32(6, -1.0e10f);
    w.f64(10, 3.25);
    // A text field has a fixed width of 5: the longer text is cut to ABCDE, the shorter one reads
    // back without its filling. Byte 25 is the first after "xy".
    w.text(18, "ABCDEFG", 5);
    w.text(23, "xy", 5);
    ASSERT_TRUE(w.ok());
    RecordReader r(rec.data(), rec.size(), order);
    EXPECT_EQ(r.i16(0), -2);
    EXPECT_EQ(r.i32(2), 123456789);
    EXPECT_EQ(r.f32(6), -1.0e10f);
    EXPECT_EQ(r.f64(10), 3.25);
    EXPECT_EQ(r.text(18, 5), "ABCDE");
    EXPECT_EQ(r.text(23, 5), "xy");
    EXPECT_EQ(rec[25], 0);
    EXPECT_TRUE(r.ok());
  }
}

TEST(RecordIo, ExplicitByteLayout) {
  std::array<unsigned char, 4> rec{};
  RecordWriter(rec.data(), 4, ByteOrder::Big).i32(0, 0x01020304);
  EXPECT_EQ(rec, (std::array<unsigned char, 4>{1, 2, 3, 4}));
  RecordWriter(rec.data(), 4, ByteOrder::Little).i32(0, 0x01020304);
  EXPECT_EQ(rec, (std::array<unsigned char, 4>{4, 3, 2, 1}));
  // The buffer still holds 4, 3, 2, 1 from the little-endian write, so reading it as big-endian
  // gives the swapped value.
  EXPECT_EQ(RecordReader(rec.data(), 4, ByteOrder::Big).i32(0), 0x04030201);
}

TEST(RecordIo, OutOfBoundsFieldsAreRefused) {
  std::array<unsigned char, 8> rec{};
  RecordWriter w(rec.data(), rec.size(), ByteOrder::Little);
  // Bytes 4 to 11 would be needed and the record has 8; not even the part that fits may be
  // written.
  w.f64(4, 1.0);
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(rec, (std::array<unsigned char, 8>{}));
  RecordReader r(rec.data(), rec.size(), ByteOrder::Little);
  EXPECT_EQ(r.i32(6), 0);
  EXPECT_FALSE(r.ok());
  RecordReader huge(rec.data(), rec.size(), ByteOrder::Little);
  EXPECT_EQ(huge.i16(SIZE_MAX - 1), 0);  // offset + size would wrap
  EXPECT_FALSE(huge.ok());
}

TEST(RecordIo, ArraysInBothOrdersAndOutOfBounds) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    std::array<unsigned char, 14> rec{};
    RecordWriter w(rec.data(), rec.size(), order);
    w.i32(2, -7);
    w.i32(6, 0x01020304);
    w.f32(10, 2.5f);
    RecordReader r(rec.data(), rec.size(), order);
    int32_t ints[2] = {};
    r.array(2, ints, 2);
    EXPECT_EQ(ints[0], -7);
    EXPECT_EQ(ints[1], 0x01020304);
    float f = 0;
    r.array(10, &f, 1);
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(r.ok());
    // One value past the end: nothing of the record is taken.
    int32_t past[3] = {1, 1, 1};
    r.array(6, past, 3);
    // Three values from offset 6 need 18 bytes of 14. The ones set before must turn to 0, even
    // where a value would have fitted.
    EXPECT_EQ(past[0], 0);
    EXPECT_EQ(past[2], 0);
    EXPECT_FALSE(r.ok());
  }
}
