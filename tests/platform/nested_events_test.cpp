// Work that must wait for the main loop: it never runs inside a nested run
// of the event loop, runs once every nested run has ended, in the order it
// was given, and not at all once its context object is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <vector>

#include "platform/nested_events.h"

namespace qel::platform {
namespace {

class NestedEventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }
  static void mainLoopTurn() { QCoreApplication::processEvents(); }

  QObject context;
  std::vector<int> ran;

 private:
  static inline std::unique_ptr<QCoreApplication> app_;
};

TEST_F(NestedEventsTest, WorkWaitsUntilTheOutermostNestedRunHasEnded) {
  {
    const NestedEvents outer;
    afterNestedEvents(&context, [this] { ran.push_back(1); });
    EXPECT_TRUE(insideNestedEvents());
    processNestedEvents();
    {
      const NestedEvents inner;
      processNestedEvents();
    }
    EXPECT_TRUE(ran.empty()) << "not inside a nested run";
  }
  EXPECT_FALSE(insideNestedEvents());
  EXPECT_TRUE(ran.empty()) << "queued, not run on the spot";
  mainLoopTurn();
  EXPECT_EQ(ran, std::vector<int>{1});
  mainLoopTurn();
  EXPECT_EQ(ran, std::vector<int>{1}) << "once";
}

// Given from the main loop and met by a nested run before the main loop
// comes back (a command that pumps after queueing it): still after it.
TEST_F(NestedEventsTest, WorkQueuedBeforeANestedRunIsLeftForTheMainLoop) {
  afterNestedEvents(&context, [this] { ran.push_back(1); });
  afterNestedEvents(&context, [this] { ran.push_back(2); });
  processNestedEvents();
  processNestedEvents();
  EXPECT_TRUE(ran.empty());
  mainLoopTurn();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(NestedEventsTest, WorkOfADeletedContextIsDropped) {
  auto gone = std::make_unique<QObject>();
  afterNestedEvents(gone.get(), [this] { ran.push_back(1); });
  afterNestedEvents(&context, [this] { ran.push_back(2); });
  gone.reset();
  mainLoopTurn();
  EXPECT_EQ(ran, std::vector<int>{2});
}

}  // namespace
}  // namespace qel::platform
