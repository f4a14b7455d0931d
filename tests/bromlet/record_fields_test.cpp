// One field list read, written and measured.
#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace bromlet {
namespace {

// Two members test the limits of the field list: notStored is not in it, and longName has room for
// 12 characters while only 6 are stored.
struct Sample {
  int16_t small = 0;
  char name[5] = {};
  uint8_t flags[3] = {};
  float ratio = 0.0f;
  int32_t counts[2] = {};
  int32_t notStored = 0;
  char longName[12] = {};
};

// 0 small, 2 name, 7 pad, 8 flags, 11 pad, 12 ratio, 16 counts, 24 the
// first 6 bytes of longName: 30 bytes.
constexpr auto sampleFields = [](auto& s, auto& v) {
  // Size, offsets, writing and reading all follow from the order of these calls, so moving or
  // resizing one entry shifts every field after it and changes the stored format.
  v(s.small);
  v.text(s.name);
  // name ends at 2 + 5 = 7, so one byte brings flags to 8; the second pad likewise moves ratio
  // from 11 to 12.
  v.pad(1);
  v(s.flags);
  v.pad(1);
  v(s.ratio);
  v(s.counts);
  v.text(s.longName, 6);
};

static_assert(storedSize<Sample>(sampleFields) == 30);
static_assert(storedOffset(sampleFields, &Sample::small) == 0);
static_assert(storedOffset(sampleFields, &Sample::name) == 2);
static_assert(storedOffset(sampleFields, &Sample::flags) == 8);
static_assert(storedOffset(sampleFields, &Sample::ratio) == 12);
static_assert(storedOffset(sampleFields, &Sample::counts) == 16);
static_assert(storedOffset(sampleFields, &Sample::longName) == 24);
// A member the list never visits has no offset, and npos reports that.
static_assert(storedOffset(sampleFields, &Sample::notStored) == FieldLocator<int32_t>::npos);

Sample sample() {
  Sample s;
  s.small = -2;
  std::memcpy(s.name, "abcd", 5);
  s.flags[0] = 1;
  s.flags[1] = 2;
  s.flags[2] = 3;
  s.ratio = 0.5f;
  s.counts[0] = 0x01020304;
  s.counts[1] = -5;
  s.notStored = 99;
  std::memcpy(s.longName, "abcdefghijk", 12);
  return s;
}

TEST(RecordFieldList, WritesEachFieldAfterTheOneBeforeInEitherOrder) {
  // -2 is 0xFFFE, 0.5f is 0x3F000000 and -5 is 0xFFFFFFFB; only these multi-byte values and
  // counts[0] change with the order, while text and single bytes stay put.
  const unsigned char little[30] = {0xFE, 0xFF, 'a', 'b', 'c', 'd',  0,    0,    1,    2,   3,   0,   0,   0,   0,
                                    0x3F, 4,    3,   2,   1,   0xFB, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd', 'e', 'f'};
  const unsigned char big[30] = {0xFF, 0xFE, 'a', 'b', 'c', 'd',  0,    0,    1,    2,   3,   0,   0x3F, 0,   0,
                                 0,    1,    2,   3,   4,   0xFF, 0xFF, 0xFF, 0xFB, 'a', 'b', 'c', 'd',  'e', 'f'};
  for (auto [order, expected] : {std::pair{ByteOrder::Little, little}, std::pair{ByteOrder::Big, big}}) {
    unsigned char out[31];
    // The fill shows two things: the pad bytes at 7 and 11 must be written as zero rather than
    // skipped, and byte 30, beyond the given size, must stay untouched.
    std::memset(out, 0xEE, sizeof out);
    encodeFields(sampleFields, sample(), out, 30, order);
    EXPECT_EQ(std::memcmp(out, expected, 30), 0);
    EXPECT_EQ(out[30], 0xEE);
  }
}

TEST(RecordFieldList, ReadsBackWhatItWroteAndLeavesOtherFields) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    unsigned char bytes[30];
    encodeFields(sampleFields, sample(), bytes, sizeof bytes, order);
    Sample back;
    // 7 differs from both the default 0 and the 99 in sample(), so a reset or a copy would show.
    back.notStored = 7;
    decodeFields(sampleFields, bytes, sizeof bytes, order, back);
    EXPECT_EQ(back.small, -2);
    EXPECT_STREQ(back.name, "abcd");
    EXPECT_EQ(back.flags[2], 3);
    EXPECT_EQ(back.ratio, 0.5f);
    EXPECT_EQ(back.counts[0], 0x01020304);
    EXPECT_EQ(back.counts[1], -5);
    EXPECT_EQ(back.notStored, 7) << "a field the list does not name keeps its value";
    // The stored bytes are a to f without a terminator; reading gives up the sixth for the
    // terminator.
    EXPECT_STREQ(back.longName, "abcde") << "a shorter stored text keeps its terminator";
  }
}

TEST(RecordFieldList, StoredTextWithoutTerminatorEndsInsideItsField) {
  unsigned char bytes[30];
  encodeFields(sampleFields, sample(), bytes, sizeof bytes, ByteOrder::Little);
  // Offset 2 is name. All five of its bytes are now letters, so the z has to yield to the
  // terminator.
  std::memcpy(bytes + 2, "vwxyz", 5);
  Sample back;
  decodeFields(sampleFields, bytes, sizeof bytes, ByteOrder::Little, back);
  EXPECT_STREQ(back.name, "vwxy");
}

}  // namespace
}  // namespace bromlet
