// The mark of the vector registers' upper halves in use, which slows every
// SSE instruction after it: cleared on request, and once a command has let
// events through, whatever they did.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>

#include "platform/nested_events.h"
#include "platform/vector_upper_state.h"
#include "tests/support/vector_upper_state.h"

namespace qel::platform {
namespace {

using test::putVectorUpperHalvesInUse;
using test::vectorUpperHalvesInUse;

class VectorUpperStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::vectorUpperStateReadable()) GTEST_SKIP() << "the processor does not tell whether the halves are in use";
  }
};

TEST_F(VectorUpperStateTest, ClearingTakesTheMarkAway) {
  putVectorUpperHalvesInUse();
  ASSERT_TRUE(vectorUpperHalvesInUse());
  clearVectorUpperState();
  EXPECT_FALSE(vectorUpperHalvesInUse());
}

TEST_F(VectorUpperStateTest, ACommandGoesOnWithoutTheMarkItsEventsLeft) {
  int argc = 1;
  char name[] = "test_platform";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  bool handled = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        putVectorUpperHalvesInUse();
        handled = true;
      },
      Qt::QueuedConnection);
  processNestedEvents();
  ASSERT_TRUE(handled);
  EXPECT_FALSE(vectorUpperHalvesInUse());
}

}  // namespace
}  // namespace qel::platform
