// main() of the test suites that need a Qt application object: widgets are
// created on the offscreen platform and numbers use the C conventions.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "platform/qt_thread_pool.h"
#include "tests/support/run_all_tests.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Text in UTF-8 where the environment names no locale, as on a bare
  // machine: in the plain C locale a library loaded at run time leaves
  // thread-local blocks that the leak checker cannot walk at exit.
  if (!std::getenv("LC_ALL") && !std::getenv("LC_CTYPE") && !std::getenv("LANG")) setenv("LANG", "C.UTF-8", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const int result = qel::test::runAllTests();
  qel::platform::endQtThreadPool();
  return result;
}
