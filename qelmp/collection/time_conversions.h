#pragma once
// Dates and times of day decoded from values in the numbered date and time
// forms of the conversion tables.
#include <cstdint>

namespace qel {

// The reference of the forms "... since yyyy-mm-dd hh:mm:ss" (codes 31-34).
struct ReferenceDate {
  int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, unused = 0;
  double instant = 0.0;  // absolute day number + (hour + minute / 60) / 24
};

// The date of these parts, its instant still 0: the readers of reference
// dates count it in their own calendars.
ReferenceDate referenceDateOf(int year, int month, int day, int hour, int minute, int second);

// Codes 2-11 (date forms) and 31-34 (days, hours, minutes, seconds since the
// reference). The five values are defaults in and results out; 1 when a
// date with a month in 1..12 resulted (code 10 always), else 0 and nothing
// is written.
int decimalTimeToDate(double value, int code, const ReferenceDate* reference, int16_t* month, int16_t* day,
                      int16_t* year, int16_t* hour, int16_t* minute);

// Codes 12-16: hhmmss, hhmm, decimal hours, minutes, seconds of the day.
// Always writes both (0:00 for other codes) and returns 1.
int timeOfDayToHourMin(double value, int code, int16_t* hour, int16_t* minute);

}  // namespace qel
