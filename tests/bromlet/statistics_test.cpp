// Index sort, extremes with a missing marker, bin search and histograms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/statistics.h"

using namespace bromlet;

// Checks indexx by properties instead of a fixed table: the result must be a permutation of 0 to n
// - 1, and the keys read through it must not fall. Which of two equal keys comes first is left
// open here.
TEST(Indexx, SortsIndicesAscendingAndZeroBased) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
  for (int n : {2, 3, 7, 64, 1001}) {
    std::vector<float> a(n);
    for (float& v : a) v = dist(gen);
    // The guard keeps the subscripts inside the array: the sizes 2 and 3 have no a[3].
    if (n > 4) a[3] = a[1];  // a tie
    // -1 is no valid index, so an entry left unwritten fails the permutation check.
    std::vector<int> idx(n, -1);
    indexx(n, a.data(), idx.data());
    std::vector<int> sorted = idx;
    std::sort(sorted.begin(), sorted.end());
    // ASSERT, not EXPECT, because the next loop uses these entries as subscripts and a wrong one
    // would read outside a.
    for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i) << "not a permutation, n = " << n;
    for (int i = 1; i < n; ++i) ASSERT_LE(a[idx[i - 1]], a[idx[i]]) << "n = " << n << " at " << i;
  }
}

// The 7 marks an untouched entry: one key must overwrite it with 0, no key must leave it alone.
TEST(Indexx, OneAndNoElement) {
  const float a[1] = {5};
  int idx[1] = {7};
  indexx(1, a, idx);
  EXPECT_EQ(idx[0], 0);
  idx[0] = 7;
  indexx(0, a, idx);
  EXPECT_EQ(idx[0], 7);
}

namespace {

// The classic index-table heap sort as first published, 1-based, written out
// plainly: the order of equal keys it leaves is the one stored collections
// were sorted in.
std::vector<int> textbookIndexx(const std::vector<float>& values) {
  const int n = static_cast<int>(values.size());
  std::vector<int> indx(values.size() + 1);
  const auto arr = [&](int i) { return values[static_cast<size_t>(i - 1)]; };
  for (int j = 1; j <= n; j++) indx[j] = j;
  // A single key must stay out of the loop: ir would step from 1 to 0, pass the test for 1 and
  // never end.
  if (n > 1) {
    // l starts just above the last node with a child. For n = 5 it is 3, so nodes 2 and 1 are
    // sifted down to build the heap; once l is 1, each round takes one key off the top.
    int l = (n >> 1) + 1;
    int ir = n;
    for (;;) {
      int indxt;
      if (l > 1) {
        indxt = indx[--l];
      } else {
        // The index of the largest key moves from the top to the end of the shrinking heap, and
        // the index it displaces is sifted down from the top.
        indxt = indx[ir];
        indx[ir] = indx[1];
        if (--ir == 1) {
          indx[1] = indxt;
          break;
        }
      }
      const float q = arr(indxt);
      int i = l;
      int j = l + l;
      while (j <= ir) {
        // Both comparisons are strict, and that fixes the order of ties: the left child is
        // preferred and an equal key stays above. Two equal keys come out swapped, as {1, 0}. A
        // comparison with NaN is false and so acts like a tie.
        if (j < ir && arr(indx[j]) < arr(indx[j + 1])) j++;
        if (q < arr(indx[j])) {
          indx[i] = indx[j];
          // i takes the old j before it is added, so j doubles to the left child of the slot just
          // vacated: 2 gives i = 2 and j = 4.
          j += (i = j);
        } else {
          j = ir + 1;
        }
      }
      indx[i] = indxt;
    }
  }
  std::vector<int> zeroBased;
  for (int j = 1; j <= n; j++) zeroBased.push_back(indx[j] - 1);
  return zeroBased;
}

struct KeyCase {
  const char* name;
  std::vector<float> keys;
};

// Keys whose equal ones the classic sort leaves in an order of its own.
std::vector<KeyCase> keyCases() {
  // The fixed seed gives the same keys on every call. The drawn cases share this generator and are
  // drawn in list order, so a new one in the middle changes the keys of those after it.
  std::mt19937 gen(7);
  const auto drawn = [&](size_t n, auto draw) {
    std::vector<float> v(n);
    for (float& x : v) x = draw();
    return v;
  };
  const auto few = [&] { return static_cast<float>(gen() % 7); };
  const auto labels = [&] { return static_cast<float>(gen() % 5000); };
  const auto wide = [&] { return std::uniform_real_distribution<float>(-1e6f, 1e6f)(gen); };
  // Floats whose bits order differently from their values, and zeros of
  // both signs, which compare equal.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto signs = [&] {
    const float pick[] = {-0.0f, 0.0f, -1.5f, 1.5f, -2.0f, 2.0f, -inf, inf, -1e-40f, 1e-40f, -3e38f};
    return pick[gen() % std::size(pick)];
  };
  const auto withNan = [&] { return gen() % 5 == 0 ? nan : few(); };
  std::vector<float> ascending(3000), descending(3000), steps(3000);
  for (size_t i = 0; i < ascending.size(); ++i) {
    ascending[i] = static_cast<float>(i);
    descending[i] = static_cast<float>(ascending.size() - i);
    steps[i] = static_cast<float>(i / 10);
  }
  // In the last case 16777217 has no float of its own and rounds to 16777216, so three of its five
  // keys are equal.
  return {
      {"two equal", {4.0f, 4.0f}},
      {"three", {2.0f, 1.0f, 2.0f}},
      {"few values", drawn(1000, few)},
      {"station labels", drawn(50000, labels)},
      {"all equal", std::vector<float>(1001, 3.0f)},
      {"ascending", ascending},
      {"descending", descending},
      {"ascending in runs of ten", steps},
      {"no ties", drawn(4097, wide)},
      {"signs, zeros and infinities", drawn(2000, signs)},
      {"not a number among them", drawn(500, withNan)},
      {"beyond float integers", {16777217.0f, 16777216.0f, 16777218.0f, 16777216.0f, 1.0f}},
  };
}

}  // namespace

// Compares whole tables, so a correctly sorted result with ties in another order fails.
TEST(Indexx, EqualKeysLeaveTheClassicHeapOrder) {
  for (const KeyCase& c : keyCases()) {
    std::vector<int> indx(c.keys.size(), -1);
    indexx(static_cast<int>(c.keys.size()), c.keys.data(), indx.data());
    EXPECT_EQ(indx, textbookIndexx(c.keys)) << c.name;
  }
}

// Two sorts taken in turn leave each table as the classic sort alone: of
// the same and of different lengths, the one ending first while the other
// goes on, and with NaN, one key or none beside another.
TEST(Indexx, PairsLeaveEachTableAsTheClassicHeapOrder) {
  std::vector<KeyCase> cases = keyCases();
  // Taken before the two short cases are added, so drawn is the position of "none" and drawn + 1
  // that of "one".
  const size_t drawn = cases.size();
  cases.push_back({"none", {}});
  cases.push_back({"one", {5.0f}});
  std::vector<std::vector<int>> classic;
  for (const KeyCase& c : cases) classic.push_back(textbookIndexx(c.keys));
  for (size_t k = 0; k < drawn; ++k) {
    // Each case runs beside itself, its successor (the last wraps to the first), no key and one
    // key.
    for (const size_t other : {k, (k + 1) % drawn, drawn, drawn + 1}) {
      const std::vector<float>& a = cases[k].keys;
      const std::vector<float>& b = cases[other].keys;
      std::vector<int> first(a.size(), -1), second(b.size(), -1);
      indexxPair(static_cast<int>(a.size()), a.data(), first.data(), static_cast<int>(b.size()), b.data(),
                 second.data());
      EXPECT_EQ(first, classic[k]) << cases[k].name << " beside " << cases[other].name;
      EXPECT_EQ(second, classic[other]) << cases[other].name << " beside " << cases[k].name;
    }
  }
}

TEST(Mimaex, SkipsTheMissingMarker) {
  const float a[5] = {xmiss, 3, -2, xmiss, 7};
  float lo, hi;
  mimaex(5, a, xmiss, &lo, &hi);
  EXPECT_EQ(lo, -2.0f);
  EXPECT_EQ(hi, 7.0f);
  // With nothing but markers the extremes keep their starting values, so lo ends above hi.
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
  // Four edges make three bins. An inner edge belongs to the bin that starts there (1.0 gives 1),
  // the last edge to the last bin (3.0 gives 2), and values outside give -1.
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
  // Bins are 0.1 wide: 0.0 and 0.05 fall into bin 0, 0.31 into bin 3, 0.99 into bin 9, and -0.01
  // and 1.2 are not counted.
  const float v[7] = {0.0f, 0.05f, 0.31f, 0.99f, 1.0f, -0.01f, 1.2f};
  float centres[10], counts[10];
  BinCount(v, 7, 0.0f, 1.0f, 10, centres, counts);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(centres[i], 0.05 + 0.1 * i, 1e-6) << i;
  const float want[10] = {2, 0, 0, 1, 0, 0, 0, 0, 0, 2};  // 1.0 falls into the last bin
  for (int i = 0; i < 10; ++i) EXPECT_EQ(counts[i], want[i]) << i;
}

TEST(BinCount, AnEmptyIntervalCountsNothing) {
  const float v[2] = {1.0f, 2.0f};
  // The nines show that the counts are cleared even when the interval has no width.
  float centres[2], counts[2] = {9, 9};
  BinCount(v, 2, 1.0f, 1.0f, 2, centres, counts);
  EXPECT_EQ(counts[0], 0.0f);
  EXPECT_EQ(counts[1], 0.0f);
}
