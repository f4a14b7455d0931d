// Dates and times of day decoded from the numbered date and time forms.
#include <gtest/gtest.h>

#include <cstdint>

#include "bromlet/dates.h"
#include "qelmp/collection/time_conversions.h"

namespace qel {
namespace {

// One row of the table below. A row fills the expected fields itself, and where a form carries no
// time or no year, or gives nothing, they repeat the start values 9/9/99 9:09.
struct DateCase {
  const char* what;
  double value;
  int code;
  int result;
  int month, day, year, hour, minute;  // expected; the defaults are 9/9/99 9:09
};

TEST(DecimalTimeToDate, EveryForm) {
  // The rows for codes 31 to 34 count on from this date: 59 days in seconds after 1 January 2000
  // is 29 February, the 60th day of that leap year.
  ReferenceDate y2000;
  y2000.instant = bromlet::GregorianDay(1, 1, 2000);
  const DateCase cases[] = {
      {"2: 31 December", 19991231.0, 2, 1, 12, 31, 1999, 9, 9},
      {"3: 15 March plus half a day gives the 16th", 20040315.5, 3, 1, 3, 16, 2004, 12, 0},
      {"3: a quarter day", 20040315.25, 3, 1, 3, 16, 2004, 6, 0},
      {"4: mmdd.f", 315.75, 4, 1, 3, 16, 99, 18, 0},
      {"5: mmdd", 1224.0, 5, 1, 12, 24, 99, 9, 9},
      {"6: day as .f", 40.5, 6, 1, 9, 41, 99, 12, 0},
      {"7: February plus .99 gives 29 March", 200402.99, 7, 1, 3, 29, 2004, 9, 9},
      {"7: January plus .99 gives 28 February", 200401.99, 7, 1, 2, 28, 2004, 9, 9},
      {"7: a small fraction gives day 1", 200405.01, 7, 1, 6, 1, 2004, 9, 9},
      {"8: m.f", 4.5, 8, 1, 5, 15, 99, 9, 9},
      {"9: Y + .5 gives 15 June of Y + 1", 1997.5, 9, 1, 6, 15, 1998, 9, 9},
      {"9: a small fraction gives January", 1997.01, 9, 1, 1, 15, 1998, 9, 9},
      {"10: the whole year", 1997.0, 10, 1, 6, 15, 1997, 9, 9},
      {"11: year as .f", 0.5, 11, 1, 6, 15, 0, 9, 9},
      {"11: 1.2 gives month 14: nothing", 1.2, 11, 0, 9, 9, 99, 9, 9},
      {"31: 0.75 days", 0.75, 31, 1, 1, 1, 2000, 18, 0},
      {"32: 36 hours", 36.0, 32, 1, 1, 2, 2000, 12, 0},
      {"33: 90 minutes", 90.0, 33, 1, 1, 1, 2000, 1, 30},
      {"34: a leap day in seconds", 59.0 * 86400.0, 34, 1, 2, 29, 2000, 0, 0},
      {"2: month 13 gives nothing", 19991331.0, 2, 0, 9, 9, 99, 9, 9},
      {"20: keeps the defaults", 5.0, 20, 1, 9, 9, 99, 9, 9},
      {"3: no value too large for a date", 1.0e300, 3, 0, 9, 9, 99, 9, 9},
  };
  for (const DateCase& c : cases) {
    // Set afresh for every row, so an output the conversion leaves alone still shows 9 or 99.
    // Month 13 in code 2 returns 0 and must change none of the five.
    int16_t month = 9, day = 9, year = 99, hour = 9, minute = 9;
    EXPECT_EQ(decimalTimeToDate(c.value, c.code, &y2000, &month, &day, &year, &hour, &minute), c.result) << c.what;
    EXPECT_EQ(month, c.month) << c.what;
    EXPECT_EQ(day, c.day) << c.what;
    EXPECT_EQ(year, c.year) << c.what;
    EXPECT_EQ(hour, c.hour) << c.what;
    EXPECT_EQ(minute, c.minute) << c.what;
  }
}

// Codes 12 to 16 split the value: 125.5 minutes give 2:05 with the half minute dropped, and 3661
// seconds give 1:01. Code 20 gives 0:00, and code 13 lets hour 25 through.
TEST(TimeOfDayToHourMin, EveryForm) {
  struct Case {
    double value;
    int code;
    int hour, minute;
  } cases[] = {
      {235959, 12, 23, 59}, {1230, 13, 12, 30}, {6.75, 14, 6, 45}, {125.5, 15, 2, 5},
      {3661, 16, 1, 1},     {3661, 20, 0, 0},  {2530, 13, 25, 30}, {1.0e300, 16, INT16_MAX, 0},
  };
  for (const Case& c : cases) {
    // Starts at 7, which no row expects, so the 0:00 of code 20 has to be written by the call.
    int16_t hour = 7, minute = 7;
    EXPECT_EQ(timeOfDayToHourMin(c.value, c.code, &hour, &minute), 1);
    EXPECT_EQ(hour, c.hour) << c.value << " code " << c.code;
    // For 1.0e300 only the hour is checked, held at INT16_MAX.
    if (c.value < 1.0e10) {
      EXPECT_EQ(minute, c.minute) << c.value << " code " << c.code;
    }
  }
}

}  // namespace
}  // namespace qel
