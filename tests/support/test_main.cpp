// main() of the test suites that need no Qt application object.
#include <gtest/gtest.h>

#include "tests/support/run_all_tests.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return qel::test::runAllTests();
}
