/*
 * Checks the calendar functions against known day numbers and against one another. Two day counts,
 * julday and GregorianDay, must keep a constant offset, and GregorianDate must undo GregorianDay.
 * The month lengths bound the days that this round trip may return, and the decimal time is
 * checked as a share of a year of 365 or 366 days.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>

#include "bromlet/dates.h"

using namespace bromlet;

TEST(Julday, KnownDayNumbersAndTheGregorianSwitch) {
  EXPECT_EQ(julday(1, 1, 2000), 2451545);
  EXPECT_EQ(julday(10, 15, 1582), 2299161);
  // The calendar switch drops ten dates but no day: 15 October 1582 directly follows 4 October.
  EXPECT_EQ(julday(10, 15, 1582), julday(10, 4, 1582) + 1);
  EXPECT_EQ(julday(1, 1, 1970), 2440588);
  EXPECT_EQ(julday(11, 17, 1858), 2400001);  // modified Julian day 0 starts at its midnight
  EXPECT_EQ(julday(1, 1, -4713), 0);  // 1 January 4713 BC (no year 0 in this count)
  EXPECT_EQ(julday(5, 5, 0), -1);
}

TEST(GregorianDay, AbsoluteDayNumbers) {
  EXPECT_EQ(GregorianDay(1, 1, 1), 1);
  EXPECT_EQ(GregorianDay(12, 31, 2000) - GregorianDay(1, 1, 2000), 365);
  EXPECT_EQ(GregorianDay(1, 1, 2001) - GregorianDay(1, 1, 2000), 366);
  // 1900 is divisible by 100 but not by 400, so 28 February is followed directly by 1 March.
  EXPECT_EQ(GregorianDay(3, 1, 1900) - GregorianDay(2, 28, 1900), 1);
  // Same epoch offset as the Julian Day Number throughout the Gregorian era.
  EXPECT_EQ(julday(7, 4, 1976) - GregorianDay(7, 4, 1976), julday(1, 1, 2000) - GregorianDay(1, 1, 2000));
}

TEST(GregorianDate, RoundTripsEveryDayOverFourHundredYears) {
  int16_t m, d, y;
  GregorianDate(GregorianDay(3, 1, 1900), &m, &d, &y);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(y, 1900);
  const int first = GregorianDay(1, 1, 1800);
  const int last = GregorianDay(12, 31, 2200);
  for (int n = first; n <= last; ++n) {
    GregorianDate(n, &m, &d, &y);
    // The assertion ends the sweep at the first day that fails instead of repeating the failure
    // for thousands of days.
    ASSERT_EQ(GregorianDay(m, d, y), n) << m << "/" << d << "/" << y;
    ASSERT_GE(d, 1);
    ASSERT_LE(d, LastDayOfGregorianMonth(m, y));
  }
}

TEST(MonthLengths, LeapYearsAndInvalidMonths) {
  EXPECT_EQ(IsGregorianLeapYear(2000), 1);
  EXPECT_EQ(IsGregorianLeapYear(1900), 0);
  EXPECT_EQ(IsGregorianLeapYear(2004), 1);
  EXPECT_EQ(IsGregorianLeapYear(2001), 0);
  EXPECT_EQ(LastDayOfGregorianMonth(2, 2000), 29);
  EXPECT_EQ(LastDayOfGregorianMonth(2, 1900), 28);
  EXPECT_EQ(LastDayOfGregorianMonth(4, 2001), 30);
  EXPECT_EQ(LastDayOfGregorianMonth(12, 2001), 31);
  // An invalid month has no days rather than a silent 31.
  EXPECT_EQ(LastDayOfGregorianMonth(13, 2001), 0);
  EXPECT_EQ(LastDayOfGregorianMonth(0, 2001), 0);
  EXPECT_EQ(GregorianDayOfYear(13, 1, 2001), 0);
  EXPECT_EQ(GregorianDay(0, 1, 2001), 0);
}

TEST(DayOfYearAndDecimalTime, Values) {
  EXPECT_EQ(GetDayOfYear(1, 1, 2001), 1);
  EXPECT_EQ(GetDayOfYear(12, 31, 2000), 366);
  EXPECT_EQ(GetDayOfYear(3, 1, 2001), 60);
  EXPECT_EQ(GetDecimalTime(1, 1, 2001, 0, 0), 2001.0);
  // 2 July 2001 is day 183, so 182 whole days and a half have passed at noon.
  EXPECT_DOUBLE_EQ(GetDecimalTime(7, 2, 2001, 12, 0), 2001 + 182.5 / 365);
  // In a leap year the divisor is 366, so even the last evening stays below 2001.
  EXPECT_DOUBLE_EQ(GetDecimalTime(12, 31, 2000, 18, 30), 2000 + (365 + 18.5 / 24) / 366);
}

TEST(GetDateTime, FormatWithTwoBlanks) {
  char buf[64];
  const int n = GetDateTime(buf);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  EXPECT_TRUE(std::regex_match(buf, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)/[0-3][0-9]/"
                                               "[0-9]{4}  [0-2][0-9]:[0-5][0-9]:[0-6][0-9]")))
      << buf;
}
