// The number scanner against the C library's sscanf under the C locale:
// the same success, the same bits of the value and the same stopping point
// for the numbers data files hold and for the odd ones they may hold.
#include "platform/number_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "tests/support/comma_locale.h"

namespace qel::platform {
namespace {

const char* const kTexts[] = {
    "12",     " 12",      "+12",       "-12",       "+-12",     "--1",       "1.5",       " -1.5e3x",
    ".5",     "5.",       "-.5",       "1e",        "1e+",      "1e-2",      "2.5E+03",   "abc",
    "",       " ",        "inf",       "-Infinity", "nan",      "NaN(123)",  "0x1A",      "0x",
    "0xg",    "-0x1.8p1", "1e50",      "-1e50",     "1e-50",    "1e-40",     "  -999",    "-999.0000",
    "34.4983", "3.4028235e38", "3.4028236e38", "12abc", "-", "+",       ".",         "-.",
    "1.2.3",  "0012",     "2147483647", "2147483648", "-2147483648", "99999999999", "\t\n7",  "1,5",
    "  2 ",   "0.1",      "-0",        "1e400",     "4.9e-324", "0.30000000000000004",
    "1ex",    "1.5e 3",   "infinit",   "inf5",      "nan(12",   "0x1p",      "0x1.8p+"};

// Bits and the characters consumed (%n), or -1 when nothing was read.
template <typename T>
struct Reading {
  int consumed = -1;
  T value{};
  bool operator==(const Reading& o) const {
    if (consumed != o.consumed) return false;
    if (consumed < 0) return true;
    if (std::isnan(value) && std::isnan(o.value)) return true;
    return std::memcmp(&value, &o.value, sizeof value) == 0;
  }
};

template <typename T>
Reading<T> byLibrary(const char* text, const char* format) {
  Reading<T> r;
  int consumed = -1;
  if (csscanf(text, format, &r.value, &consumed) == 1) r.consumed = consumed;
  return r;
}

template <typename T, typename Read>
Reading<T> byScanner(const char* text, const Read& read) {
  Reading<T> r;
  NumberScanner s(text);
  if (read(s, r.value)) r.consumed = static_cast<int>(s.position() - text);
  return r;
}

TEST(NumberScanner, ReadsWhatSscanfReads) {
  for (const char* text : kTexts) {
    EXPECT_TRUE((byLibrary<float>(text, "%f%n") ==
                 byScanner<float>(text, [](NumberScanner& s, float& v) { return s.readFloat(v); })))
        << "%f of \"" << text << "\"";
    EXPECT_TRUE((byLibrary<double>(text, "%lf%n") ==
                 byScanner<double>(text, [](NumberScanner& s, double& v) { return s.readDouble(v); })))
        << "%lf of \"" << text << "\"";
    const Reading<int> byInt =
        byScanner<int>(text, [](NumberScanner& s, int& v) { return s.readInt(v); });
    const Reading<int> libraryInt = byLibrary<int>(text, "%d%n");
    EXPECT_EQ(byInt.consumed, libraryInt.consumed) << "%d of \"" << text << "\"";
    if (libraryInt.consumed >= 0) {
      EXPECT_EQ(byInt.value, libraryInt.value) << "%d of \"" << text << "\"";
    }
  }
}

// Plain decimals, the bulk of every data file, are read by a shortcut: at
// the edges of the mantissa and of the powers of ten it takes, and over
// many digit strings, it gives the library's bits and stopping point.
TEST(NumberScanner, PlainDecimalsGiveTheLibrarysBits) {
  std::vector<std::string> texts = {"16777215",    "16777216",         "16777217",        "1.6777217",
                                    "-167772.15",  "9007199254740991", "9007199254740993", "0.1234567890",
                                    "0.12345678901", "1234567890123456789", "12345678901234567890",
                                    "00000000000000000001.5", "0.0000000001", "0.00000000001", "1.e3",
                                    "2.5x", "-0.0", "7.", "1.5.3"};
  std::mt19937 random(36);
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(random() % 1000000000u);
    digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(random() % (digits.size() + 1)), '.');
    texts.push_back((random() % 2 ? "-" : "") + digits);
  }
  for (const std::string& text : texts) {
    EXPECT_TRUE((byLibrary<float>(text.c_str(), "%f%n") ==
                 byScanner<float>(text.c_str(), [](NumberScanner& s, float& v) { return s.readFloat(v); })))
        << "%f of \"" << text << "\"";
    EXPECT_TRUE((byLibrary<double>(text.c_str(), "%lf%n") ==
                 byScanner<double>(text.c_str(), [](NumberScanner& s, double& v) { return s.readDouble(v); })))
        << "%lf of \"" << text << "\"";
  }
}

TEST(NumberScanner, WidthsLiteralsAndWordsFollowTheFormats) {
  // "%4d%2d%2d" of a WHP date and "%2d%2d" of its time.
  NumberScanner date("20010615");
  int year = 0, month = 0, day = 0;
  ASSERT_TRUE(date.readInt(year, 4) && date.readInt(month, 2) && date.readInt(day, 2));
  EXPECT_EQ(year, 2001);
  EXPECT_EQ(month, 6);
  EXPECT_EQ(day, 15);
  EXPECT_TRUE(date.atEnd());

  // "%7g%7g" of columns without a blank between them, the sign counted.
  NumberScanner columns("-12.345-170.25");
  float lat = 0, lon = 0;
  ASSERT_TRUE(columns.readFloat(lat, 7) && columns.readFloat(lon, 7));
  EXPECT_EQ(lat, -12.345f);
  EXPECT_EQ(lon, -170.25f);

  // "%d-%d-%d %d:%g": a literal must come next, a blank skips any.
  NumberScanner stamp("07-11-1999   13:30.5");
  int d = 0, m = 0, y = 0, h = 0;
  float minutes = 0;
  ASSERT_TRUE(stamp.readInt(d) && stamp.literal('-') && stamp.readInt(m) && stamp.literal('-') && stamp.readInt(y));
  stamp.skipSpace();
  ASSERT_TRUE(stamp.readInt(h) && stamp.literal(':') && stamp.readFloat(minutes));
  EXPECT_EQ(y, 1999);
  EXPECT_EQ(minutes, 30.5f);
  NumberScanner spaced("7 -11");
  ASSERT_TRUE(spaced.readInt(d));
  EXPECT_FALSE(spaced.literal('-')) << "a literal skips no blank";

  // "%20s" and "%1s": a word up to white space or the width.
  char word[21];
  NumberScanner words("  P16C_1 B 2");
  ASSERT_TRUE(words.readWord(word, sizeof word, 20));
  EXPECT_STREQ(word, "P16C_1");
  ASSERT_TRUE(words.readWord(word, sizeof word, 1));
  EXPECT_STREQ(word, "B");
  NumberScanner empty("   ");
  EXPECT_FALSE(empty.readWord(word, sizeof word));
}

TEST(NumberScanner, IgnoresTheUsersDecimalComma) {
  QEL_COMMA_LOCALE_OR_SKIP(comma);
  float x = 0;
  ASSERT_TRUE(scanFloat("34.5,2", x));
  EXPECT_EQ(x, 34.5f);
  double y = 0;
  ASSERT_TRUE(scanDouble(" -1.25e2", y));
  EXPECT_EQ(y, -125.0);
}

}  // namespace
}  // namespace qel::platform
