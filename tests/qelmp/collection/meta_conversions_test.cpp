// Header-field conversions: the reference date of "<unit> since <date>"
// labels and the first guess of which source fills which header field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bromlet/dates.h"
#include "qelmp/collection/meta_conversions.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/time_conversions.h"

namespace qel {
namespace {

// Each label is parsed for one unit code, and a label that gives no date is expected to leave
// every field at zero.
TEST(ParseReferenceDate, ReadsTheDateAndTimeAfterTheUnit) {
  struct Case {
    int code;
    const char* label;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {31, "time [days since 2000-01-01 06:30:00]", 2000, 1, 1, 6, 30, 0},
      {33, "time [minutes since 1980-01-01 00:00:00]", 1980, 1, 1, 0, 0, 0},
      {34, "t [Seconds Since 1970-1-1]", 1970, 1, 1, 0, 0, 0},  // no time: midnight
      {32, "t [hours since 1950-06-15T12:00:30.5]", 1950, 6, 15, 12, 0, 30},
      {2, "date [days since 2000-01-01]", 0, 0, 0, 0, 0, 0},  // not a count since a date
      {31, "time [days]", 0, 0, 0, 0, 0, 0},
      {31, "time days since 2000-01-01", 0, 0, 0, 0, 0, 0},  // outside the brackets
  };
  for (const Case& c : cases) {
    ReferenceDate r;
    // Starting from 99 shows that a label without a date resets the instant to 0 and doesn't just
    // leave it alone.
    r.instant = 99.0;
    parseReferenceDate(c.code, r, c.label);
    EXPECT_EQ(r.year, c.year) << c.label;
    EXPECT_EQ(r.month, c.month) << c.label;
    EXPECT_EQ(r.day, c.day) << c.label;
    EXPECT_EQ(r.hour, c.hour) << c.label;
    EXPECT_EQ(r.minute, c.minute) << c.label;
    EXPECT_EQ(r.second, c.second) << c.label;
    // Year 0 marks the cases without a date. Otherwise the instant is the day number plus the part
    // of the day, so 06:30:00 adds 6.5 / 24 = 0.2708. The label with 30.5 seconds is expected to
    // count as 30, in the instant as well as in the field.
    const double instant = c.year ? bromlet::GregorianDay(c.month, c.day, c.year) +
                                        (c.hour + c.minute / 60.0 + c.second / 3600.0) / 24.0
                                  : 0.0;
    EXPECT_DOUBLE_EQ(r.instant, instant) << c.label;
  }
}

TEST(AssocMetaVariables, AssociatesByLabelUnitsAndTimeReference) {
  const std::vector<std::string> labels = {
      "LON (\xB0" "E)",                  // equal to a target, any case
      "lon [degrees_east]",              // would be the longitude by its units
      "lat [degrees_north]",
      "time [days since 2000-01-01]",
      "Bot. Depth [m]",
      "temperature [degC]",
  };
  HeaderAssociation a;
  initHeaderAssociation(a, static_cast<int>(labels.size()), "A VERY LONG COLLECTION NAME");
  // The name is cut to its first 20 characters.
  EXPECT_STREQ(a.defaults.cruise, "A VERY LONG COLLECTI");
  EXPECT_STREQ(a.defaults.type, "*");
  EXPECT_GE(a.defaults.year, 2024);
  EXPECT_EQ(assocMetaVariables(a, labels, false), 4);
  // The equal label at index 0 wins over the matching units at index 1, and a field takes one
  // source, so label 1 stays without a field.
  EXPECT_EQ(a.meta[kMetaLon], 0);
  EXPECT_EQ(a.meta[kMetaLat], 2);
  EXPECT_EQ(a.meta[kMetaDate], 3);
  EXPECT_EQ(a.code[kMetaDate], 31);
  EXPECT_EQ(a.meta[kMetaBottomDepth], 4);
  EXPECT_EQ(a.meta[kMetaTime], -1);
  // This is the inverse of meta: for each label the header field it fills, or -1. Both directions
  // must agree, as meta[kMetaLat] = 2 and column[2] = kMetaLat do.
  const std::vector<int32_t> column = {kMetaLon, -1, kMetaLat, kMetaDate, kMetaBottomDepth, -1};
  EXPECT_EQ(a.column, column);

  HeaderAssociation strict;
  initHeaderAssociation(strict, static_cast<int>(labels.size()), "x");
  EXPECT_EQ(assocMetaVariables(strict, labels, true), 2) << "strict: equal labels only";
  EXPECT_EQ(strict.meta[kMetaDate], -1);
  EXPECT_EQ(strict.code[kMetaDate], -1);
}

TEST(MetaConversionTable, DateCountsAreFoundByTheirUnit) {
  // The result is an index into MetaConversionTable, not a code: entry 19 holds code 32. Without
  // "since" there is no match, and the result is -1.
  EXPECT_EQ(timeUnitsConversion("t [hours since 1900-01-01]"), 19);
  EXPECT_EQ(MetaConversionTable[19].code, 32);
  EXPECT_EQ(timeUnitsConversion("t [hours]"), -1);
  EXPECT_EQ(MetaConversionTable[4].code, 2) << "two entries share the yyyymmdd code";
}

}  // namespace
}  // namespace qel
