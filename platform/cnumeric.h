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
