// Root search by reverse communication: the evaluation sequence, the
// subdivision when the interval ends share a sign, and the iteration limit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "bromlet/rootsearch.h"

using namespace bromlet;

namespace {

struct Outcome {
  int state = 0;
  double x = 0.0;
  std::vector<double> evaluated;
};

Outcome runSearch(const std::function<double(double)>& f, double x0, double x1, double tol, int maxIter) {
  Outcome o;
  double fx = 0.0;
  IterateTowardsZero(&o.state, x0, x1, tol, &o.x, &fx, maxIter);
  while (o.state == kRootSearchContinue) {
    o.evaluated.push_back(o.x);
    if (o.evaluated.size() > 10000) break;  // guard against a runaway search
    fx = f(o.x);
    IterateTowardsZero(&o.state, x0, x1, tol, &o.x, &fx, maxIter);
  }
  return o;
}

}  // namespace

TEST(IterateTowardsZero, ALineIsBracketedAtOnceAndSolvedByOneSecantStep) {
  const Outcome o = runSearch([](double x) { return x - 7.0; }, 6.0, 10.0, 1e-16, 100);
  EXPECT_EQ(o.state, kRootSearchConverged);
  EXPECT_EQ(o.x, 7.0);
  ASSERT_EQ(o.evaluated.size(), 3u);
  EXPECT_EQ(o.evaluated[0], 6.0);
  EXPECT_EQ(o.evaluated[1], 10.0);
  EXPECT_EQ(o.evaluated[2], 7.0);
}

TEST(IterateTowardsZero, EndsOfTheSameSignAreSubdividedPassByPass) {
  // Roots at 6.5 and 7.5, positive at both ends: the first pass tries the
  // midpoint 8, the second 7 (a quarter of the way), which brackets [6, 7].
  const Outcome o = runSearch([](double x) { return (x - 7.0) * (x - 7.0) - 0.25; }, 6.0, 10.0, 1e-14, 100);
  EXPECT_EQ(o.state, kRootSearchConverged);
  EXPECT_NEAR(o.x, 6.5, 1e-12);
  ASSERT_GE(o.evaluated.size(), 4u);
  EXPECT_EQ(o.evaluated[2], 8.0);
  EXPECT_EQ(o.evaluated[3], 7.0);
}

TEST(IterateTowardsZero, ASteepFunctionConvergesThroughBisection) {
  const Outcome o = runSearch([](double x) { return std::atan(1000.0 * (x - 7.3)); }, 6.0, 10.0, 1e-12, 100);
  EXPECT_EQ(o.state, kRootSearchConverged);
  EXPECT_NEAR(o.x, 7.3, 1e-12);
  EXPECT_LE(o.evaluated.size(), 100u);
}

TEST(IterateTowardsZero, TheIterationLimitStopsWithThePhase) {
  // No root at all: still looking for a sign change when the limit is hit.
  const Outcome none = runSearch([](double x) { return x * x + 1.0; }, -3.0, 5.0, 1e-12, 20);
  EXPECT_EQ(none.state, kRootSearchNoSignChange);
  EXPECT_LE(none.evaluated.size(), 20u);
  // A root that three evaluations cannot pin down: bracketed when stopped.
  const Outcome tight = runSearch([](double x) { return x * x * x - 2.0; }, 0.0, 10.0, 1e-15, 4);
  EXPECT_EQ(tight.state, kRootSearchBracketed);
  EXPECT_LE(tight.evaluated.size(), 4u);
  // A negative limit counts by its magnitude.
  const Outcome negative = runSearch([](double x) { return x * x + 1.0; }, -3.0, 5.0, 1e-12, -20);
  EXPECT_EQ(negative.evaluated.size(), none.evaluated.size());
}

TEST(IterateTowardsZero, AFinishedSearchStaysFinishedAndStateZeroStartsAfresh) {
  Outcome o = runSearch([](double x) { return x - 7.0; }, 6.0, 10.0, 1e-16, 100);
  ASSERT_EQ(o.state, kRootSearchConverged);
  double x = o.x, f = 123.0;
  EXPECT_EQ(IterateTowardsZero(&o.state, 0.0, 1.0, 1e-16, &x, &f, 100), kRootSearchConverged);
  EXPECT_EQ(x, 7.0);
  // A new search after an unfinished one does not inherit its state.
  runSearch([](double x) { return x * x + 1.0; }, -3.0, 5.0, 1e-12, 5);
  o = runSearch([](double x) { return x - 2.5; }, 0.0, 4.0, 1e-16, 100);
  EXPECT_EQ(o.state, kRootSearchConverged);
  EXPECT_EQ(o.x, 2.5);
}
