#pragma once
// Text-line helpers on NUL-terminated 8-bit strings in caller-owned buffers.
#include <cstdint>

namespace bromlet {

// Trims s in place: trailing blanks go, and in a numeric text ('+' .. '9' only)
// trailing zeros after the decimal point and a bare trailing point go too.
// Returns a pointer to the first significant character of s.
char* Tstrip(char* s);

// Removes the extension of the file name in path, from its last '.' on.
void rmext(char* path);

// Cuts s at its first LF, then at its first CR.
void rmNL(char* s);

// Splits line in place into at most maxFields fields at each occurrence of
// sep; sep " " splits at runs of blanks instead. Returns the number of fields.
int BreakLine(char* line, const char* sep, char* fields[], int maxFields);

// Replaces every occurrence of find by repl; the result never needs more than
// capacity bytes (pieces that would not fit are dropped whole).
void ReplaceInString(char* s, const char* find, const char* repl, int capacity);

// style "UNIX": '\' becomes '/'; "WIN32": '/' becomes '\'. 0 after a
// conversion, non-zero (nothing changed) for any other style.
int ReplaceSeparator(char* s, int capacity, const char* style);

// Lower-cases the letters A to Z in place.
char* mystrlwr(char* s);

// a[first..last] = value (nothing when first > last).
void initf1(float* a, int first, int last, float value);
void initi1(int32_t* a, int first, int last, int32_t value);
void inits1(int16_t* a, int first, int last, int16_t value);

// Seeds the runtime's random generator from the clock and writes its next number.
void SetStrRandom(char* out);

}  // namespace bromlet
