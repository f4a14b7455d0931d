#pragma once
// RUN_ALL_TESTS for the suites' main(): a run in which every case was
// skipped (public data absent) ends with 77, which ctest reports as skipped.
#include <gtest/gtest.h>

namespace qel::test {

inline constexpr int kAllSkippedExitCode = 77;

inline int runAllTests() {
  const int result = RUN_ALL_TESTS();
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (result == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
    return kAllSkippedExitCode;
  return result;
}

}  // namespace qel::test
