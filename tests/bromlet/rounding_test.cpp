// Rounding to decimals, the Fortran remainder and default decimals.
#include <gtest/gtest.h>

#include "bromlet/rounding.h"

using namespace bromlet;

TEST(Roundd, HalfAwayFromZero) {
  struct Case {
    double v;
    int nd;
    double want;
  };
  // 2.375 and 2.5 are exact in binary, so they are true ties. A negative nd rounds to the left of
  // the point: 1234.5 with -2 gives 1200.
  const Case cases[] = {
      {2.375, 2, 2.38}, {-2.375, 2, -2.38}, {-2.5, 0, -3},  {2.5, 0, 3},          {2.4, 0, 2},
      {0.7, 0, 1},      {1234.5, -2, 1200}, {0.0, 3, 0.0},  {1.0e20, 2, 1.0e20},  {0.000123456, 5, 0.00012},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(roundd(c.v, c.nd), c.want) << c.v << " to " << c.nd;
}

// roundf rounds only magnitudes above 10^nd; smaller values come back as they are.
TEST(Roundf, LeavesMagnitudesUpToTenToTheDecimalsAlone) {
  struct Case {
    float v;
    int nd;
    double want;
  };
  // 99.99f is below 10^2 and must come back as the very same float, hence double(99.99f);
  // 1234.5678f is above it and is rounded.
  const Case cases[] = {
      {0.7f, 0, double(0.7f)},         {2.5f, 0, 3},      {-2.5f, 0, -3},    {1.0f, 0, 1},
      {99.99f, 2, double(99.99f)},     {-100.0f, 2, -100}, {1234.5678f, 2, 1234.57},
      {12345.678f, 2, 12345.68},       {-150.04f, 1, -150.0},
      {1.0e9f, 0, 1.0e9},  // v * 10^nd reaches 1e8: unchanged
  };
  // The tolerance is much finer than float spacing near 1234.57, so a result narrowed to float
  // would fail.
  for (const Case& c : cases) EXPECT_NEAR(roundf(c.v, c.nd), c.want, 1e-9) << c.v << " to " << c.nd;
}

TEST(FortranMod, RemainderWithTheSignOfTheDividend) {
  EXPECT_DOUBLE_EQ(FORTRAN_mod(7, 4), 3);
  EXPECT_DOUBLE_EQ(FORTRAN_mod(-7, 4), -3);
  EXPECT_DOUBLE_EQ(FORTRAN_mod(7, -4), 3);
  // The quotient is cut towards zero: -10.5 = -2 * 4 - 2.5. A zero divisor gives 0, not NaN.
  EXPECT_DOUBLE_EQ(FORTRAN_mod(-10.5, 4), -2.5);
  EXPECT_DOUBLE_EQ(FORTRAN_mod(0, 4), 0);
  EXPECT_DOUBLE_EQ(FORTRAN_mod(4, 0), 0);
}

TEST(DfltNDecimals, IncreasingThresholds) {
  struct Case {
    float v;
    int want;
  };
  // A value equal to a threshold already belongs to the next step: 4.99 gives 4 decimals, 5 gives
  // 3.
  const Case cases[] = {{1, 4}, {4.99f, 4}, {5, 3}, {99, 3}, {100, 2}, {499, 2}, {500, 1}, {2999, 1}, {3000, 0}};
  for (const Case& c : cases) EXPECT_EQ(dfltNDecimals(c.v, 5, 100, 500, 3000), c.want) << c.v;
}

TEST(DfltNDecimals, ThresholdsInAnotherOrderFollowTheTestOrder) {
  // Decreasing thresholds 4, 3, 2, 1.
  EXPECT_EQ(dfltNDecimals(0.5f, 4, 3, 2, 1), 4);
  // The last threshold is tested first: 1.5 reaches 1 and gets 0 decimals, although it is also
  // below the first threshold, 4.
  EXPECT_EQ(dfltNDecimals(1.5f, 4, 3, 2, 1), 0);
  EXPECT_EQ(dfltNDecimals(2.5f, 4, 3, 2, 1), 0);
  EXPECT_EQ(dfltNDecimals(3.5f, 4, 3, 2, 1), 0);
  // t3 below t2: v between them reads t3 first.
  EXPECT_EQ(dfltNDecimals(1.5f, 2, 3, 1, 5), 1);
}
