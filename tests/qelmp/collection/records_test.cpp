// Byte layout of the collection's binary records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"

namespace qel {
namespace {

using bromlet::ByteOrder;

VariableDef sampleVariable() {
  VariableDef d;
  // The two numbers come back from the record at offsets 288 and 292, and the same call derives
  // the plain label and the name that the layout test finds at 61 and 122.
  setVariableLabel(d, "Oxygen [~$m~#mol/kg]", 9, 3);
  std::strcpy(d.source, "built-in");
  d.refValue = 2000.0f;
  // The minimum lies above the maximum here, and the encoder has to store the pair as it stands,
  // without sorting it.
  d.rangeMin = 1.0e10f;
  d.rangeMax = -1.0e10f;
  d.kind = 12;
  d.param = 3;
  d.ncVarId = -7;
  d.position = 17;
  d.depCount = 3;
  // Consecutive values let the layout test check the array by its ends: 40 at offset 304 and, nine
  // 4-byte entries later, 49 at 340.
  for (int i = 0; i < kVariableDeps; ++i) d.deps[i] = 40 + i;
  d.choiceFlag = 1;
  d.choiceStep = 1.0f;
  d.choiceFraction = 0.01f;
  return d;
}

TEST(VariableDefRecord, HasTheStoredOffsetsInEitherByteOrder) {
  const VariableDef d = sampleVariable();
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    // The extra bytes act as a guard: if the first one past the record no longer holds 0xEE, the
    // encoder wrote beyond kVariableDefSize.
    std::vector<unsigned char> bytes(kVariableDefSize + 8, 0xEE);
    encodeVariableDef(d, bytes.data(), order);
    EXPECT_EQ(bytes[kVariableDefSize], 0xEE) << "record is 356 bytes";
    // The length of 21 takes in the terminating zero after the 20 characters, so a text stored
    // without its end fails. The other text comparisons count the same way.
    EXPECT_EQ(std::memcmp(bytes.data() + 0, "Oxygen [~$m~#mol/kg]", 21), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 61, "Oxygen [umol/kg]", 17), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 122, "Oxygen", 7), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 183, "built-in", 9), 0);
    bromlet::RecordReader r(bytes.data(), kVariableDefSize, order);
    EXPECT_EQ(r.f32(264), 2000.0f);
    EXPECT_EQ(r.f32(268), 1.0e10f);
    EXPECT_EQ(r.f32(272), -1.0e10f);
    EXPECT_EQ(r.i32(276), 12);
    EXPECT_EQ(r.i32(280), 3);
    EXPECT_EQ(r.i32(284), -7);
    EXPECT_EQ(r.i32(288), 9);
    EXPECT_EQ(r.i32(292), 3);
    EXPECT_EQ(r.i32(296), 17);
    EXPECT_EQ(r.i32(300), 3);
    EXPECT_EQ(r.i32(304), 40);
    EXPECT_EQ(r.i32(340), 49);
    EXPECT_EQ(r.i32(344), 1);
    EXPECT_EQ(r.f32(348), 1.0f);
    EXPECT_EQ(r.f32(352), 0.01f);

    const VariableDef back = decodeVariableDef(bytes.data(), order);
    // This buffer starts out zeroed while the first was filled with 0xEE, so a byte the encoder
    // skips differs between the two and fails the comparison, even in a place that no field check
    // reads.
    std::vector<unsigned char> again(kVariableDefSize);
    encodeVariableDef(back, again.data(), order);
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), kVariableDefSize), 0);
  }
}

TEST(VariableDefRecord, LabelToVarNameDropsMarkup) {
  // The byte escapes stand in literals of their own because a hex escape takes in every hex digit
  // after it: "\xF2Depth" would swallow the D and the e.
  struct Case {
    const char* label;
    const char* plain;
    const char* name;
  } cases[] = {
      {"Phosphate [~$m~#mol/l]", "Phosphate [umol/l]", "Phosphate"},
      {"pCO~_2 [~$m~#atm]", "pCO2 [uatm]", "pCO~_2"},
      {"Speed [cm s~^-~^1]", "Speed [cm s-1]", "Speed"},
      {"Drogue Indicator", "Drogue Indicator", "Drogue Indicator"},
      {"\xF2" "Depth [m]", "\xA6" "Depth [m]", "Depth"},
      {"ends with tilde~", "ends with tilde", "ends with tilde~"},
  };
  for (const Case& c : cases) {
    VariableDef d;
    setVariableLabel(d, c.label, 7, 2);
    // The plain label loses the tilde codes but keeps the units, and the m after ~$ turns into u.
    // A tilde with nothing after it is dropped.
    EXPECT_STREQ(d.plainLabel, c.plain) << c.label;
    // The name ends before the '[' and its preceding blank, or takes in the whole label when there
    // is no bracket. Tilde codes stay in it, as "pCO~_2" shows, but the leading \xF2 does not.
    EXPECT_STREQ(d.name, c.name) << c.label;
  }
}

// Whether a variable counts time or depth, read from its label as the
// documented rules say: the name before '[' trimmed, in any case; for time
// also units that count from a date.
TEST(VariableDefRecord, TimeAndDepthAreKnownByTheNameBeforeTheUnits) {
  struct Case {
    const char* label;
    bool time;
    bool depth;
  } cases[] = {
      {"Depth [m]", false, true},
      {"  PRESSURE  [dbar]", false, true},
      {"ctdprs", false, true},
      {"Depth below sea [m]", false, false},
      {"Time", true, false},
      {" DATE [yyyymmdd]", true, false},
      {"Elapsed [days since 1900-1-1 0:0:0]", true, false},
      {"Note on days since the cruise", false, false},
      {"Temperature [\xB0" "C]", false, false},
      {"", false, false},
      {"   [m]", false, false},
      // Cut to 60 characters before the units count from a date.
      {"time of a sample taken at the deepest depth of the cast [hours since 1970-01-01]", false, false},
  };
  for (const Case& c : cases) {
    VariableDef d;
    setVariableLabel(d, c.label, 7, 2);
    // Both answers are checked for each label, so one wrongly taken for the other kind fails too.
    // "Depth below sea" shows that the whole name must match, and "Note on days since the cruise"
    // that a date phrase outside brackets is no unit.
    EXPECT_EQ(countsTime(d), c.time) << c.label;
    EXPECT_EQ(countsDepth(d), c.depth) << c.label;
  }
}

TEST(StationHeaderRecord, HasTheStoredOffsetsAndSwapsDatePairsForSolFiles) {
  StationHeader h;
  setHeaderText(h.cruise, sizeof h.cruise, "06MT18_1");
  setHeaderText(h.station, sizeof h.station, "123A");
  setHeaderText(h.type, sizeof h.type, "C");
  h.lon = 329.5f;
  h.lat = -45.25f;
  h.bottomDepth = 5012.0f;
  h.deepestDepth = 4990.5f;
  // The date and time numbers all differ, so two fields that trade places cannot go unnoticed.
  h.day = 31;
  h.minute = 59;
  h.month = 12;
  h.hour = 23;
  h.year = 1991;
  h.reserved = 0;
  h.dataOffset = 123456;
  h.valueCount = 9000;
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    // With sol set, the 16-bit fields trade places within their pair: day moves from 60 to 62,
    // minute from 62 to 60, and year from 68 to 70.
    for (bool sol : {false, true}) {
      unsigned char bytes[kStationHeaderSize + 1];
      bytes[kStationHeaderSize] = 0xEE;
      encodeStationHeader(h, bytes, order, sol);
      EXPECT_EQ(bytes[kStationHeaderSize], 0xEE);
      EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 21), "123A");
      EXPECT_EQ(bytes[42], 'C');
      bromlet::RecordReader r(bytes, kStationHeaderSize, order);
      EXPECT_EQ(r.f32(44), 329.5f);
      EXPECT_EQ(r.f32(56), 4990.5f);
      EXPECT_EQ(r.i16(sol ? 62 : 60), 31) << "day";
      EXPECT_EQ(r.i16(sol ? 60 : 62), 59) << "minute";
      EXPECT_EQ(r.i16(sol ? 70 : 68), 1991) << "year";
      EXPECT_EQ(r.i32(72), 123456);
      EXPECT_EQ(r.i32(76), 9000);
      // Decoding needs the same sol flag as encoding. With the other one, the 59 stored as the
      // minute would come back as the day.
      const StationHeader back = decodeStationHeader(bytes, order, sol);
      EXPECT_EQ(back.day, 31);
      EXPECT_EQ(back.minute, 59);
      EXPECT_EQ(back.month, 12);
      EXPECT_EQ(back.hour, 23);
      EXPECT_EQ(back.year, 1991);
      EXPECT_EQ(back.lat, -45.25f);
      EXPECT_STREQ(back.cruise, "06MT18_1");
    }
  }
}

}  // namespace
}  // namespace qel
