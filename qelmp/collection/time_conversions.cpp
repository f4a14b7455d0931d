/*
 * Decodes numbers in the coded date and time forms into calendar parts. decimalTimeToDate first
 * brings the elapsed-time codes to days plus the reference's instant, splits the result into whole
 * and fraction, then lets each code fill local copies that reach the caller only when the month is
 * valid. timeOfDayToHourMin handles the codes that carry a time alone. Both narrow their results
 * through truncated, which saturates.
 */
#include "qelmp/collection/time_conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bromlet/dates.h"

namespace qel {

namespace {

// Truncation toward zero into an int16, saturating (files may hold any value).
int16_t truncated(double v) {
  // NaN compares false with both limits below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  const double t = std::trunc(v);
  if (t > INT16_MAX) return INT16_MAX;
  if (t < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(t);
}

// The whole number of a value too large for any date gives no date.
bool inDateRange(double v) { return std::isfinite(v) && std::fabs(v) < 1.0e12; }

}  // namespace

ReferenceDate referenceDateOf(int year, int month, int day, int hour, int minute, int second) {
  ReferenceDate date;
  date.year = static_cast<int16_t>(year);
  date.month = static_cast<int16_t>(month);
  date.day = static_cast<int16_t>(day);
  date.hour = static_cast<int16_t>(hour);
  date.minute = static_cast<int16_t>(minute);
  date.second = static_cast<int16_t>(second);
  return date;
}

int decimalTimeToDate(double v, int code, const ReferenceDate* reference, int16_t* month, int16_t* day, int16_t* year,
                      int16_t* hour, int16_t* minute) {
  double t = v;
  // Code 32 with 36 hours gives 1.5 days, to which the reference's instant is added.
  if (code >= 31 && code <= 34) {
    constexpr double perHour = 1.0 / 24.0, perMinute = 1.0 / 60.0;
    if (code == 32) t = v * perHour;
    if (code == 33) t = v * perMinute * perHour;
    if (code == 34) t = v * perMinute * perMinute * perHour;
    t += reference ? reference->instant : 0.0;
  }
  if (!inDateRange(t)) return 0;
  // floor, not trunc, keeps f in 0 to 1 for negative values: -0.25 gives whole -1 and f 0.75, so
  // 18:00 of the day before.
  const double whole = std::floor(t);
  const double f = t - whole;
  int16_t mo = *month, d = *day, y = *year, h = *hour, mi = *minute;
  auto timeOfDay = [&] {
    h = truncated(24.0 * f);
    mi = truncated((f - h / 24.0) * 1440.0);
  };
  // Reads mo, so a case must set the month before calling this.
  auto monthDay = [&] {  // day of the codes 7 and 8 from the fraction
    const int16_t thirtieth = truncated(30.0 * f);
    d = thirtieth < 1 ? int16_t{1} : thirtieth;
    if (mo == 2 && thirtieth >= 28) d = 28;
  };
  switch (code) {
    // 20240315 gives year 2024, month 202403 - 202400 = 3 and day 20240315 - 20240300 = 15. Code 3
    // counts days from 0, hence the added one, and takes the time from the fraction.
    case 2:
    case 3:
      y = truncated(v * 0.0001);
      mo = truncated(std::trunc(v * 0.01) - 100.0 * y);
      d = truncated(std::trunc(v) - 100.0 * std::trunc(v * 0.01));
      if (code == 3) {
        ++d;
        timeOfDay();
      }
      break;
    // The day counts from 0: 314.5 is month 3, day 14 + 1 = 15, 12:00.
    case 4:
      mo = truncated(v * 0.01);
      d = truncated(std::trunc(v) - 100.0 * mo + 1.0);
      timeOfDay();
      break;
    case 5:
      mo = truncated(v * 0.01);
      d = truncated(std::trunc(v) - 100.0 * mo);
      break;
    case 6:
      d = truncated(whole + 1.0);
      timeOfDay();
      break;
    // The month counts from 0: 202402.5 is year 2024, month 2 + 1 = 3, day 30 x 0.5 = 15.
    case 7:
      y = truncated(v * 0.01);
      mo = truncated(std::trunc(v) - 100.0 * y + 1.0);
      monthDay();
      break;
    case 8:
      mo = truncated(whole + 1.0);
      monthDay();
      break;
    case 9:
      y = truncated(whole + 1.0);
      mo = std::max<int16_t>(truncated(12.0 * f), 1);
      d = 15;
      break;
    case 10:
      *year = truncated(whole);
      *month = 6;
      *day = 15;
      return 1;
    case 11:
      y = 0;
      mo = std::max<int16_t>(truncated(12.0 * v), 1);
      d = 15;
      break;
    case 31:
    case 32:
    case 33:
    case 34: {
      // The day number must fit an int before the cast below.
      if (std::fabs(whole) > INT32_MAX) return 0;
      bromlet::GregorianDate(static_cast<int>(whole), &mo, &d, &y);
      h = truncated(24.0 * f);
      mi = truncated((24.0 * f - h) * 60.0);
      break;
    }
    default:
      break;
  }
  // Forms without a month of their own, such as code 6, pass only when the caller's default month
  // is 1 to 12.
  if (mo < 1 || mo > 12) return 0;
  *month = mo;
  *day = d;
  *year = y;
  *hour = h;
  *minute = mi;
  return 1;
}

int timeOfDayToHourMin(double v, int code, int16_t* hour, int16_t* minute) {
  int16_t h = 0, m = 0;
  switch (code) {
    // 123456 gives hour 12 and minute 1234.56 - 1200 = 34; the seconds are dropped.
    case 12:
      h = truncated(v * 0.01 * 0.01);
      m = truncated(v * 0.01 - 100.0 * h);
      break;
    case 13:
      h = truncated(v * 0.01);
      m = truncated(v - 100.0 * h);
      break;
    case 14:
      h = truncated(v);
      m = truncated((v - h) * 60.0);
      break;
    case 15:
      h = truncated(v / 60.0);
      m = truncated(v - 60.0 * h);
      break;
    case 16:
      h = truncated(v / 3600.0);
      m = truncated((v - 3600.0 * h) / 60.0);
      break;
    default:
      break;
  }
  *hour = h;
  *minute = m;
  return 1;
}

}  // namespace qel
