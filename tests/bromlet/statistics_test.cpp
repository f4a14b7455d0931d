// Index sort, extremes with a missing marker, bin search and histograms.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/statistics.h"

using namespace bromlet;

TEST(Indexx, SortsIndicesAscendingAndZeroBased) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
  for (int n : {2, 3, 7, 64, 1001}) {
    std::vector<float> a(n);
    for (float& v : a) v = dist(gen);
    if (n > 4) a[3] = a[1];  // a tie
    std::vector<int> idx(n, -1);
    indexx(n, a.data(), idx.data());
    std::vector<int> sorted = idx;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i) << "not a permutation, n = " << n;
    for (int i = 1; i < n; ++i) ASSERT_LE(a[idx[i - 1]], a[idx[i]]) << "n = " << n << " at " << i;
  }
}

TEST(Indexx, OneAndNoElement) {
  const float a[1] = {5};
  int idx[1] = {7};
  indexx(1, a, idx);
  EXPECT_EQ(idx[0], 0);
  idx[0] = 7;
  indexx(0, a, idx);
  EXPECT_EQ(idx[0], 7);
}

TEST(Mimaex, SkipsTheMissingMarker) {
  const float a[5] = {xmiss, 3, -2, xmiss, 7};
  float lo, hi;
  mimaex(5, a, xmiss, &lo, &hi);
  EXPECT_EQ(lo, -2.0f);
  EXPECT_EQ(hi, 7.0f);
  const float none[2] = {xmiss, xmiss};
  mimaex(2, none, xmiss, &lo, &hi);
  EXPECT_EQ(lo, 1.0e10f);
  EXPECT_EQ(hi, -1.0e10f);
}

TEST(FindBin, IncreasingAndDecreasingArrays) {
  const float up[4] = {0, 1, 2, 3};
  const float down[4] = {3, 2, 1, 0};
  struct Case {
    const float* arr;
    float v;
    int bin;
  };
  const Case cases[] = {
      {up, 1.5f, 1},  {up, 3.0f, 2},  {up, 3.1f, -1}, {up, 0.0f, 0},   {up, -0.1f, -1},
      {up, 1.0f, 1},  {up, 0.5f, 0},  {down, 1.5f, 1}, {down, 3.0f, 0}, {down, 0.0f, 2},
      {down, -1.0f, -1}, {down, 3.5f, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindBin(c.arr, 4, c.v), c.bin) << (c.arr == up ? "up " : "down ") << c.v;
  EXPECT_EQ(FindBin(up, 1, 0.0f), -1);
}

TEST(BinCount, EqualBinsOnTheInterval) {
  const float v[7] = {0.0f, 0.05f, 0.31f, 0.99f, 1.0f, -0.01f, 1.2f};
  float centres[10], counts[10];
  BinCount(v, 7, 0.0f, 1.0f, 10, centres, counts);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(centres[i], 0.05 + 0.1 * i, 1e-6) << i;
  const float want[10] = {2, 0, 0, 1, 0, 0, 0, 0, 0, 2};  // 1.0 falls into the last bin
  for (int i = 0; i < 10; ++i) EXPECT_EQ(counts[i], want[i]) << i;
}

TEST(BinCount, AnEmptyIntervalCountsNothing) {
  const float v[2] = {1.0f, 2.0f};
  float centres[2], counts[2] = {9, 9};
  BinCount(v, 2, 1.0f, 1.0f, 2, centres, counts);
  EXPECT_EQ(counts[0], 0.0f);
  EXPECT_EQ(counts[1], 0.0f);
}
