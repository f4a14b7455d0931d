#pragma once
// Numbers in files, listings and PostScript always use the C numeric
// conventions ('.' as decimal point), whatever the user's locale.
#include <cstdio>
#include <string>
#include <string_view>

namespace qel::platform {

// printf-style formatting under the C locale.
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends value as "%g" writes it under the C locale (six significant
// digits), at a fraction of the cost of a formatted write: for the many
// numbers of a path in a PostScript document.
void appendGeneral(std::string& out, double value);

// Appends the shortest text that reads back (strtod, then rounded to float)
// as exactly value: every digit the float holds and none it lacks, in the
// fixed or the exponent form ("1e+10"), whichever is shorter. Where "%g"
// writes the time 33616.25 as 33616.2, this writes 33616.25.
void appendFloat(std::string& out, float value);
// The same text right-aligned in a field of width characters; a longer text
// widens the field.
void appendFloat(std::string& out, float value, int width);

// Appends value as "%d" writes it.
void appendInt(std::string& out, int value);

// snprintf under the C locale; same result as snprintf.
int csnprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// sscanf under the C locale; same result as sscanf.
int csscanf(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// Whole-text parses (leading and trailing blanks allowed); false when the
// text is not a number of that kind or does not fit.
bool parseDouble(std::string_view text, double& value);
bool parseFloat(std::string_view text, float& value);
bool parseInt(std::string_view text, int& value);

}  // namespace qel::platform
