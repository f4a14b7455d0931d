/*
 * Runs the string helpers on literal inputs and compares the edited text with literal results. The
 * helpers work in place on a writable char buffer, so three local wrappers copy a std::string into
 * a vector, add the closing zero and hand the result back as strings. The table-driven tests go
 * through these wrappers. Tests that look at returned pointers, capacities or return codes call
 * the library on local arrays instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/strings.h"

using namespace bromlet;

namespace {

std::string tstrip(const std::string& in) {
  std::vector<char> buf(in.begin(), in.end());
  buf.push_back('\0');
  // Tstrip returns a pointer into buf, so the text must be copied into the returned string before
  // buf goes away.
  return Tstrip(buf.data());
}

std::string rmext(const std::string& in) {
  std::vector<char> buf(in.begin(), in.end());
  buf.push_back('\0');
  // The qualifier is needed: plain rmext would find this wrapper first and call it again without
  // end.
  bromlet::rmext(buf.data());
  return buf.data();
}

std::vector<std::string> breakLine(const std::string& in, const char* sep, int maxFields) {
  std::vector<char> buf(in.begin(), in.end());
  buf.push_back('\0');
  // One slot more than the limit, all null at the start; only the first n are turned into strings,
  // so BreakLine must have set each of those.
  std::vector<char*> fields(static_cast<size_t>(maxFields) + 1, nullptr);
  const int n = BreakLine(buf.data(), sep, fields.data(), maxFields);
  return std::vector<std::string>(fields.begin(), fields.begin() + n);
}

}  // namespace

TEST(Tstrip, TrimsBlanksAndNumericZeros) {
  // Zeros go only after a decimal point in a number: "100" and "abc.500" stay. A line feed at the
  // end stops the trimming. The literal "\xB0" is split off because the hex escape would otherwise
  // take in the 5.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  12.500  ", "12.5"}, {"3.000", "3"},         {"100", "100"},    {"0.00", "0"},
      {" abc 0 ", "abc 0"},   {"     ", ""},          {"  -0.50 ", "-0.5"}, {"1,000.00", "1,000"},
      {"12.50\n", "12.50\n"}, {"", ""},               {"10.0", "10"},    {"abc.500", "abc.500"},
      {"\xB0" "5.0", "5"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(tstrip(in), out) << "input '" << in << "'";
}

TEST(Tstrip, ReturnsPointerIntoTheCallersBuffer) {
  char buf[] = "  7.10 ";
  char* start = Tstrip(buf);
  // Leading blanks are skipped by moving the pointer, trailing characters are cut by a zero
  // written into the buffer, so buf itself still starts with its blanks.
  EXPECT_EQ(start, buf + 2);
  EXPECT_STREQ(buf, "  7.1");
}

TEST(Rmext, RemovesTheExtensionOfTheFileNameOnly) {
  // A dot at the very end takes the part before it along: "a.b." gives "a" and "file." gives
  // nothing. Either slash ends the search, so a dot in a folder name is kept.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"name.ext", "name"}, {"a.b.c", "a.b"},   {"a.b.", "a"},   {"file.", ""},
      {".x", ""},           {"noext", "noext"}, {"", ""},        {"dir.d/file", "dir.d/file"},
      {"dir.d\\file", "dir.d\\file"},           {"dir.d/f.var", "dir.d/f"}, {"dir/file.", "dir/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(rmext(in), out) << "input '" << in << "'";
}

TEST(RmNL, CutsAtFirstLineFeedThenCarriageReturn) {
  // The line feed cut leaves "abc\r", and the carriage return cut then leaves "abc".
  char a[] = "abc\r\ndef";
  rmNL(a);
  EXPECT_STREQ(a, "abc");
  char b[] = "x\ry\nz";
  rmNL(b);
  EXPECT_STREQ(b, "x");
}

TEST(BreakLine, SeparatorAndBlankModes) {
  using V = std::vector<std::string>;
  // The last field allowed keeps the rest of the line, separators included. A bare line end still
  // gives one empty field, an empty string none.
  EXPECT_EQ(breakLine("a;b;c;d", ";", 2), (V{"a", "b;c;d"}));
  EXPECT_EQ(breakLine("a;b;c;d", ";", 10), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(breakLine("abc", ";", 5), (V{"abc"}));
  EXPECT_EQ(breakLine("\r\n", ";", 5), (V{""}));
  EXPECT_EQ(breakLine("", ";", 5), V{});
  EXPECT_EQ(breakLine("a,b\r\n", ",", 5), (V{"a", "b"}));
  // A separator of several characters cuts at its first character only.
  EXPECT_EQ(breakLine("a, b, c", ", ", 5), (V{"a", " b", " c"}));
  EXPECT_EQ(breakLine("  x  y ", " ", 5), (V{"x", "y"}));
  EXPECT_EQ(breakLine("    ", " ", 5), V{});
}

TEST(BreakLine, BlankModeNeverWritesPastTheFieldArray) {
  // Two fields allowed: the second keeps the rest of the line.
  using V = std::vector<std::string>;
  EXPECT_EQ(breakLine(" a b c  d  ", " ", 2), (V{"a", "b c  d"}));
  char line[] = "1 2 3 4 5 6";
  // The third slot lies beyond the limit of two and must stay null although the line has six
  // words.
  char* fields[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(BreakLine(line, " ", fields, 2), 2);
  EXPECT_EQ(fields[2], nullptr);
}

TEST(ReplaceInString, ReplacesWithinCapacityDroppingWholePieces) {
  char s[32] = "a-b-c";
  ReplaceInString(s, "-", "+", sizeof s);
  EXPECT_STREQ(s, "a+b+c");

  char t[32] = "no match";
  ReplaceInString(t, "x", "yy", sizeof t);
  EXPECT_STREQ(t, "no match");

  // Capacity 8: "ab" + "XXXX" (6) fits, "cd" + "XXXX" would make 12, dropped;
  // the tail "ef" still fits (8 would not be below 8, so it is dropped too).
  char u[32] = "ab-cd-ef";
  ReplaceInString(u, "-", "XXXX", 8);
  EXPECT_STREQ(u, "abXXXX");
  EXPECT_LT(std::strlen(u), 8u);

  char v[32] = "\r\nline\r";
  ReplaceInString(v, "\r", "", sizeof v);
  EXPECT_STREQ(v, "\nline");
}

TEST(ReplaceSeparator, ConvertsByStyle) {
  char a[] = "c:/a/b";
  EXPECT_EQ(ReplaceSeparator(a, sizeof a, "WIN32"), 0);
  EXPECT_STREQ(a, "c:\\a\\b");
  char b[] = "c:\\a\\b";
  EXPECT_EQ(ReplaceSeparator(b, sizeof b, "UNIX"), 0);
  EXPECT_STREQ(b, "c:/a/b");
  char c[] = "c:/a\\b";
  // A style that is refused gives a non-zero result and leaves the text as it was.
  EXPECT_NE(ReplaceSeparator(c, sizeof c, "MAC"), 0);
  EXPECT_STREQ(c, "c:/a\\b");
}

TEST(SmallStringHelpers, LowerCaseAndFills) {
  char s[] = "AbC-\xC4Z";
  mystrlwr(s);
  EXPECT_STREQ(s, "abc-\xC4z");  // only A..Z change

  float f[5] = {};
  // Both ends of the range are filled: 1 to 3 sets three elements.
  initf1(f, 1, 3, 2.5f);
  EXPECT_EQ(f[0], 0.0f);
  EXPECT_EQ(f[1], 2.5f);
  EXPECT_EQ(f[3], 2.5f);
  EXPECT_EQ(f[4], 0.0f);
  int32_t i[3] = {1, 1, 1};
  initi1(i, 2, 1, 9);  // first > last: nothing
  EXPECT_EQ(i[1], 1);
  int16_t h[3] = {};
  inits1(h, 0, 2, -4);
  EXPECT_EQ(h[2], -4);

  char r[32];
  SetStrRandom(r);
  // Without this an empty string would pass the digit loop unnoticed.
  ASSERT_GT(std::strlen(r), 0u);
  for (const char* p = r; *p; ++p) EXPECT_TRUE(*p >= '0' && *p <= '9');
}
