/*
 * Converts between calendar dates, days of the year, absolute day numbers, decimal years and
 * Julian Day Numbers, and formats the current local time. The Gregorian functions build on one
 * another: the leap-year test decides the month lengths, these are summed into the day of the
 * year, and that goes into the absolute day number, which GregorianDate inverts by search. julday
 * stands apart, with a closed formula and its own change of calendar. The day of the month enters
 * the sums as given, without a check against the month's length.
 */
#include "bromlet/dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "bromlet/constants.h"

namespace bromlet {
namespace {

bool validMonth(int month) { return month >= 1 && month <= 12; }

}  // namespace

int GetDateTime(char* buffer) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and so indexes szMonth directly. With a three-letter month the text has
  // 21 characters, so the buffer needs at least 22 bytes.
  return std::sprintf(buffer, "%s/%02d/%4d  %02d:%02d:%02d", szMonth[local.tm_mon], local.tm_mday,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

int IsGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

// Months outside 1..12 have no length: the lenient 31 days would let
// invalid dates pass silently into day numbers and decimal times.
int LastDayOfGregorianMonth(int month, int year) {
  switch (month) {
    case 2: return IsGregorianLeapYear(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return 0;
  }
}

int GregorianDayOfYear(int month, int day, int year) {
  if (!validMonth(month)) return 0;
  int total = day;
  // Adds the full months before this one: 1 March 2024 gives 1 + 31 + 29 = 61.
  for (int m = 1; m < month; ++m) total += LastDayOfGregorianMonth(m, year);
  return total;
}

int GetDayOfYear(int16_t month, int16_t day, int16_t year) { return GregorianDayOfYear(month, day, year); }

int GregorianDay(int month, int day, int year) {
  if (!validMonth(month)) return 0;
  const int y = year - 1;
  // 365 days for each full year before this one, plus the leap days among them: 1 January 2001 has
  // y = 2000 and gives 1 + 730000 + 500 - 20 + 5 = 730486.
  return GregorianDayOfYear(month, day, year) + 365 * y + y / 4 - y / 100 + y / 400;
}

void GregorianDate(int absDay, int16_t* month, int16_t* day, int16_t* year) {
  // No year is longer than 366 days, so this first guess is never too late and the loop only has
  // to climb. Day 730486 starts at 1995 and stops at 2001, because 1 January 2002 is day 730851.
  int y = absDay / 366;
  while (absDay >= GregorianDay(1, 1, y + 1)) ++y;
  int m = 1;
  if (absDay > GregorianDay(1, 31, y)) {
    m = 2;
    while (m < 12 && absDay > GregorianDay(m, LastDayOfGregorianMonth(m, y), y)) ++m;
  }
  *year = static_cast<int16_t>(y);
  *month = static_cast<int16_t>(m);
  *day = static_cast<int16_t>(absDay - GregorianDay(m, 1, y) + 1);
}

double GetDecimalTime(int16_t month, int16_t day, int16_t year, int16_t hour, int16_t minute) {
  const double days = IsGregorianLeapYear(year) ? 366.0 : 365.0;
  // The day of the year starts at 1, so one is taken off for the elapsed days: noon on 2 July 2023
  // is day 183 and gives 2023 + 182.5 / 365 = 2023.5.
  const double dayOfYear = GetDayOfYear(month, day, year);
  return year + ((dayOfYear - 1) + (minute * (1.0 / 60.0) + hour) * (1.0 / 24.0)) / days;
}

int julday(int month, int day, int year) {
  constexpr int kGregorianSwitch = 15 + 31 * (10 + 12 * 1582);  // 15 October 1582
  if (year == 0) return -1;
  // There is no year 0 between -1 and 1; raising negative years by one closes the gap, so that
  // year -1 counts as 0.
  int jy = year < 0 ? year + 1 : year;
  int jm;
  if (month > 2) {
    jm = month + 1;
  } else {
    // January and February count as the last months of the year before, which puts the leap day at
    // the end of the counted year.
    --jy;
    jm = month + 13;
  }
  // 30.6001 instead of 30.6 keeps products that should be whole, such as 30.6 * 5 = 153, from
  // being floored to one less. For 1 January 2000, jy = 1999 and jm = 14 give 730134 + 428 + 1 +
  // 1720995 = 2451558, still in the Julian calendar.
  int jul = static_cast<int>(std::floor(365.25 * jy) + std::floor(30.6001 * jm) + day + 1720995);
  const int yearForSwitch = year < 0 ? year + 1 : year;
  // Day, month and year packed this way compare in date order. The year is worked out afresh
  // because jy is already one lower for January and February.
  if (day + 31 * (month + 12 * yearForSwitch) >= kGregorianSwitch) {
    // Takes out the century leap days the Gregorian calendar drops: for jy = 1999, ja = 19 and the
    // correction is 2 - 19 + 4 = -13, which makes 2451558 into 2451545.
    const int ja = static_cast<int>(0.01 * jy);
    jul += 2 - ja + static_cast<int>(0.25 * ja);
  }
  return jul;
}

}  // namespace bromlet
