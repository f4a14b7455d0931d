#include "platform/number_scan.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

namespace qel::platform {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpaces(const char* p, const char* end) {
  while (p != end && isSpace(*p)) ++p;
  return p;
}

// What strtod gives for a number beyond the type's range (infinity or a
// value rounded towards 0), read under the C locale.
template <typename T>
T outOfRange(const char* first, const char* last) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::string text(first, last);
  if constexpr (sizeof(T) == sizeof(float))
    return strtof_l(text.c_str(), nullptr, c);
  else
    return strtod_l(text.c_str(), nullptr, c);
}

// Where sscanf stops after the number from_chars read from s to stop:
// sscanf takes an exponent mark (and its sign) without digits along, leaves
// the parenthesised part of nan(...), and refuses a word that begins
// "infinity" but breaks off. nullptr when sscanf refuses the text.
const char* sscanfStop(const char* s, const char* stop, const char* end) {
  if ((*s | 0x20) == 'n') return s + 3;
  if ((*s | 0x20) == 'i') {
    if (stop - s == 3 && stop != end && (*stop | 0x20) == 'i') {
      const char* rest = "inity";
      const char* p = stop;
      while (*rest && p != end && (*p | 0x20) == *rest) ++p, ++rest;
      if (*rest) return nullptr;
    }
    return stop;
  }
  const bool hex = end - s >= 2 && s[0] == '0' && (s[1] | 0x20) == 'x';
  if (stop != end && (*stop | 0x20) == (hex ? 'p' : 'e')) {
    ++stop;
    if (stop != end && (*stop == '+' || *stop == '-')) ++stop;
  }
  return stop;
}

// A plain decimal ("35.3121", "-999", ".5") whose digits fit the type's
// mantissa, divided by a power of ten the type holds exactly: one correctly
// rounded division then gives the very value from_chars gives, for a
// fraction of its cost. s starts after the sign. nullptr, value untouched,
// for anything else (more digits, an exponent, hexadecimal, inf, nan),
// which from_chars reads.
template <typename T>
const char* readPlainDecimal(const char* s, const char* end, T& value) {
  constexpr bool isFloat = sizeof(T) == sizeof(float);
  constexpr uint64_t kMantissaLimit = isFloat ? uint64_t{1} << 24 : uint64_t{1} << 53;
  constexpr int kMaxPower = isFloat ? 10 : 22;
  static constexpr T kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  uint64_t mantissa = 0;
  int digits = 0;
  const char* p = s;
  for (; p != end && isDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  int fraction = 0;
  if (p != end && *p == '.') {
    for (++p; p != end && isDigit(*p); ++p, ++fraction) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  }
  digits += fraction;
  // 19 digits cannot overflow the accumulator; the limit is tested after.
  if (digits == 0 || digits > 19 || mantissa >= kMantissaLimit || fraction > kMaxPower) return nullptr;
  if (p != end && ((*p | 0x20) == 'e' || (*p | 0x20) == 'x')) return nullptr;
  value = static_cast<T>(mantissa) / kPowers[fraction];
  return p;
}

}  // namespace

const char* NumberScanner::fieldEnd(const char* from, int width) const {
  return width > 0 && end_ - from > width ? from + width : end_;
}

void NumberScanner::skipSpace() { at_ = skipSpaces(at_, end_); }

bool NumberScanner::literal(char c) {
  if (at_ == end_ || *at_ != c) return false;
  ++at_;
  return true;
}

bool NumberScanner::readInt(int& value, int width) {
  const char* p = skipSpaces(at_, end_);
  const char* end = fieldEnd(p, width);
  // from_chars takes a minus sign but not a plus sign.
  const char* digits = p != end && (*p == '+' || *p == '-') ? p + 1 : p;
  if (digits == end || !isDigit(*digits)) return false;
  // sscanf converts as strtol does (the long range, beyond it its limit)
  // and keeps the low bits in the int.
  long parsed = 0;
  const auto [stop, ec] = std::from_chars(*p == '+' ? digits : p, end, parsed);
  if (ec == std::errc::result_out_of_range) parsed = *p == '-' ? LONG_MIN : LONG_MAX;
  value = static_cast<int>(static_cast<unsigned long>(parsed));
  at_ = stop;
  return true;
}

template <typename T>
bool NumberScanner::readReal(T& value, int width) {
  const char* p = skipSpaces(at_, end_);
  const char* end = fieldEnd(p, width);
  const char* s = p;
  const bool negative = s != end && *s == '-';
  if (s != end && (*s == '+' || *s == '-')) ++s;
  if (s == end || *s == '+' || *s == '-') return false;
  T parsed{};
  if (const char* stop = readPlainDecimal(s, end, parsed)) {
    value = negative ? -parsed : parsed;
    at_ = stop;
    return true;
  }
  std::from_chars_result r{};
  if (end - s >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // sscanf refuses "0x" without hexadecimal digits.
    r = std::from_chars(s + 2, end, parsed, std::chars_format::hex);
  } else {
    r = std::from_chars(s, end, parsed, std::chars_format::general);
  }
  if (r.ec == std::errc::result_out_of_range)
    parsed = outOfRange<T>(s, r.ptr);
  else if (r.ec != std::errc())
    return false;
  const char* stop = sscanfStop(s, r.ptr, end);
  if (!stop) return false;
  value = negative ? -parsed : parsed;
  at_ = stop;
  return true;
}

bool NumberScanner::readFloat(float& value, int width) { return readReal(value, width); }
bool NumberScanner::readDouble(double& value, int width) { return readReal(value, width); }

bool NumberScanner::readWord(char* buffer, size_t capacity, int width) {
  if (capacity < 2) return false;
  const char* p = skipSpaces(at_, end_);
  const size_t most = width > 0 ? std::min(static_cast<size_t>(width), capacity - 1) : capacity - 1;
  size_t n = 0;
  while (p + n != end_ && n < most && !isSpace(p[n])) ++n;
  if (n == 0) return false;
  std::copy(p, p + n, buffer);
  buffer[n] = '\0';
  at_ = p + n;
  return true;
}

bool scanInt(std::string_view text, int& value, int width) { return NumberScanner(text).readInt(value, width); }
bool scanFloat(std::string_view text, float& value, int width) { return NumberScanner(text).readFloat(value, width); }
bool scanDouble(std::string_view text, double& value, int width) {
  return NumberScanner(text).readDouble(value, width);
}

}  // namespace qel::platform
