#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "tests/support/comma_locale.h"
#include "tests/support/test_paths.h"

using namespace qel::platform;

namespace {


}  // namespace

// Texts around the length of the formatting buffer on the stack come out
// whole, neither cut at it nor padded.
TEST(CNumeric, FormatsTextsOfAnyLength) {
  for (const size_t length : {0, 1, 252, 253, 254, 255, 5000}) {
    const std::string text(length, 'x');
    EXPECT_EQ(cformat("%s|%d", text.c_str(), 42), text + "|42") << length;
  }
  EXPECT_EQ(cformat("%s", ""), "");
}

TEST(CNumeric, FormatsAndParsesWithADotUnderACommaLocale) {
  QEL_COMMA_LOCALE_OR_SKIP(locale);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "locale " << locale.name() << " does not use a decimal comma";

  EXPECT_EQ(cformat("%7.2f|%g|%e", 3.14159, 0.5, 1250.0), "   3.14|0.5|1.250000e+03");
  char buf[32];
  EXPECT_EQ(csnprintf(buf, sizeof buf, "%.3f", -0.25), 6);
  EXPECT_STREQ(buf, "-0.250");
  float f = 0;
  int i = 0;
  EXPECT_EQ(csscanf("12.75 7", "%f %d", &f, &i), 2);
  EXPECT_EQ(f, 12.75f);
  EXPECT_EQ(i, 7);
  double d = 0;
  EXPECT_TRUE(parseDouble(" 1.5e3 ", d));
  EXPECT_EQ(d, 1500.0);
}

// The appended number is what "%g" writes, for the values of map paths and
// for those at the edges of its forms (exponents, rounding, signs, zero,
// the largest and smallest, infinities and not-a-number).
TEST(CNumeric, AppendsNumbersAsTheGeneralFormatWritesThem) {
  std::vector<double> values = {0.0, -0.0, 1.0, -1.5, 0.1, 1e-5, 1e-4, 9.999995e-5, 123456.0, 1234567.0, 999999.5,
                                9999995.0, 0.30000000000000004, 2.5e-308, 1.7976931348623157e308, 4.9e-324,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (int i = 0; i < 20000; ++i)
    values.push_back(static_cast<float>(mantissa(random) * std::pow(10.0, exponent(random))));
  // Whole numbers, as the points of a path on a grid are, up to and past
  // the 10^6 where "%g" turns to an exponent.
  for (const double edge : {999999.0, 1e6, 1000001.0, 999999.5, 1e6 - 0.5})
    values.insert(values.end(), {edge, -edge, std::nextafter(edge, 0.0), std::nextafter(edge, 2e6)});
  for (int v = -6000; v <= 6000; ++v) values.push_back(v);
  std::uniform_int_distribution<int> whole(-3000000, 3000000);
  for (int i = 0; i < 20000; ++i) values.push_back(whole(random));
  for (const double v : values) {
    std::string appended = "x";
    appendGeneral(appended, v);
    // Compared without the prefix: GCC 12 takes "x" + a string for an overlapping copy (-Wrestrict).
    EXPECT_EQ(appended.front(), 'x') << v;
    EXPECT_EQ(appended.substr(1), cformat("%g", v)) << v;
  }
}

TEST(CNumeric, WholeTextParses) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"12.5", true, 12.5}, {"+3", true, 3},     {"  -0.25\r\n", true, -0.25},
                        {"1,5", false, 0},    {"", false, 0},      {"12abc", false, 0},
                        {"1e400", false, 0},  {"-1.0e10", true, -1.0e10}};
  for (const Case& c : cases) {
    double d = 0;
    EXPECT_EQ(parseDouble(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.value) << c.text;
    }
  }
  int i = 0;
  EXPECT_TRUE(parseInt("42", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(parseInt("4.2", i));
  EXPECT_FALSE(parseInt("99999999999", i));
  float f = 0;
  EXPECT_TRUE(parseFloat("0.1", f));
  EXPECT_EQ(f, 0.1f);
}
