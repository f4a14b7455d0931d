/*
 * Compares the missing-value markers, the table of Gaussian weights and the name tables with
 * literal values, including array sizes, so that a shifted, reworded or resized entry shows up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bromlet/constants.h"

using namespace bromlet;

TEST(Constants, MissingMarkerAndGaussianWeights) {
  EXPECT_EQ(xmiss, -1.0e10f);
  EXPECT_EQ(XMISS, -1.0e10);
  EXPECT_EQ(ExpValue[0], 1.0f);
  EXPECT_FLOAT_EQ(ExpValue[10], 0.36788f);
  EXPECT_FLOAT_EQ(ExpValue[100], 0.00005f);
  // The table holds exp(-i / 10) rounded to five decimals, so an entry may be off by half a unit
  // of the fifth: entry 10 is 0.36788 for 0.367879.
  for (int i = 0; i <= 100; ++i) EXPECT_NEAR(ExpValue[i], std::exp(-i / 10.0), 0.5e-5 + 1e-9) << i;
}

TEST(Constants, NameTables) {
  EXPECT_STREQ(szProjLabel[0], "Default Projection");
  EXPECT_STREQ(szProjLabel[6], "Oblique Mollweide");
  EXPECT_STREQ(szMonth[0], "Jan");
  EXPECT_STREQ(szMonth[11], "Dec");
  EXPECT_STREQ(szMonth[12], "inv");
  EXPECT_EQ(lStyle[4], 4);
  EXPECT_STREQ(szlStyle[4], "DashDotDot");
  EXPECT_STREQ(szlWidth[5], "extra Thick");
  EXPECT_STREQ(szsymbName[4], "InvTriangles");
  EXPECT_STREQ(szPSlStyle[2], "dotted_line");
  EXPECT_STREQ(szPSlStyle[3], "");
  EXPECT_STREQ(szPSlWidth[0], "very_thin_line");
  EXPECT_STREQ(szPSsymbName[7], "plusr");
  EXPECT_STREQ(szNCdTypes[6], "double");
  EXPECT_EQ(sizeof szProjLabel, 7u * 31u);
  EXPECT_EQ(sizeof szsymbName, 8u * 13u);
  EXPECT_EQ(sizeof szlStyle[4], 11u);
}
