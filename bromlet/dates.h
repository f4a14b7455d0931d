#pragma once
// Calendar dates in the proleptic Gregorian calendar (the Julian Day Number
// switches to the Julian calendar before 15 October 1582).
#include <cstdint>

namespace bromlet {

// Current local time as "Mmm/dd/yyyy  hh:mm:ss" (two blanks); characters written.
int GetDateTime(char* buffer);
// Day of the year, 1-based; 0 for a month outside 1..12.
int GetDayOfYear(int16_t month, int16_t day, int16_t year);
// year + (day of year - 1 + (hour + minute / 60) / 24) / days in the year.
double GetDecimalTime(int16_t month, int16_t day, int16_t year, int16_t hour, int16_t minute);
// Date of an absolute day number (day 1 = 1 January of year 1).
void GregorianDate(int absDay, int16_t* month, int16_t* day, int16_t* year);
// Absolute day number of a date; 0 for a month outside 1..12.
int GregorianDay(int month, int day, int year);
// Day of the year, 1-based; 0 for a month outside 1..12.
int GregorianDayOfYear(int month, int day, int year);
int IsGregorianLeapYear(int year);
// Julian Day Number of the day that begins at noon of the date; -1 for year 0.
int julday(int month, int day, int year);
// Days of the month; 0 for a month outside 1..12.
int LastDayOfGregorianMonth(int month, int year);

}  // namespace bromlet
