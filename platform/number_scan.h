#pragma once
// Reading numbers out of text the way sscanf's %d, %f (%g) and %s read
// them, without a locale and without a format string: the importers read
// millions of numbers, and sscanf costs a locale switch, a format parse and
// a copy of the field each time. Numbers come from std::from_chars, so they
// are the correctly rounded values sscanf gives under the C locale.
//
// A scanner walks one text; each read skips leading white space (except a
// literal), reads as much as its conversion takes (at most width characters
// after the white space when width > 0) and leaves the scanner after it. A
// read that fails leaves the value and the position alone.
#include <cstddef>
#include <string>
#include <string_view>

namespace qel::platform {

class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}
  explicit NumberScanner(const char* text) : NumberScanner(std::string_view(text)) {}
  // The scanner keeps pointers into the text: a temporary string would be
  // gone before the first read.
  explicit NumberScanner(std::string&&) = delete;
  NumberScanner(const char* first, const char* last) : at_(first), end_(last) {}

  // %d: an optional sign and decimal digits (a number beyond the int range
  // keeps its low 32 bits, as sscanf does).
  bool readInt(int& value, int width = 0);
  // %f, %g (into a float) and %lf (into a double): an optional sign, then a
  // decimal number with an optional exponent, a hexadecimal number
  // (0x...), inf, infinity or nan. Beyond the range of the type: +-infinity
  // or (too small) 0, as strtod gives.
  bool readFloat(float& value, int width = 0);
  bool readDouble(double& value, int width = 0);
  // %Ns: the characters up to the next white space, at most width of them
  // (capacity - 1 when width is 0), into buffer with a terminating NUL.
  bool readWord(char* buffer, size_t capacity, int width = 0);
  // A literal character of a format: must come next, nothing skipped.
  bool literal(char c);
  // A blank of a format: skips any white space.
  void skipSpace();

  const char* position() const { return at_; }
  bool atEnd() const { return at_ == end_; }

 private:
  // The text after the white space, cut to width characters when width > 0.
  const char* fieldEnd(const char* from, int width) const;
  template <typename T>
  bool readReal(T& value, int width);

  const char* at_;
  const char* end_;
};

// One number at the start of text (after white space), as sscanf(text,
// "%d" / "%f") reads it; false when the text does not start with one.
bool scanInt(std::string_view text, int& value, int width = 0);
bool scanFloat(std::string_view text, float& value, int width = 0);
bool scanDouble(std::string_view text, double& value, int width = 0);

}  // namespace qel::platform
