/*
 * Exercises initBromlet and freeBromlet through the global state they share: work buffers, scratch
 * bytes, the log path and the drawing hooks. The fixture frees after each test, so the buffers of
 * one test do not reach the next. Tests that set the log path or the hooks put them back
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "bromlet/lifecycle.h"

using namespace bromlet;

class Lifecycle : public ::testing::Test {
 protected:
  void TearDown() override { freeBromlet(); }
};

TEST_F(Lifecycle, InitAllocatesBuffersAndClearsScratch) {
  // A nonzero byte planted before the init gives the all-zero check something to catch.
  DlgVar[10] = 7;
  ASSERT_EQ(initBromlet(nullptr), 1);
  EXPECT_TRUE(std::all_of(std::begin(DlgVar), std::end(DlgVar), [](unsigned char b) { return b == 0; }));
  ASSERT_NE(Vfp, nullptr);
  ASSERT_NE(Vip, nullptr);
  ASSERT_NE(UTwrk, nullptr);
  ASSERT_NE(UTiwrk, nullptr);
  // The whole advertised size is usable.
  Vfp[kPointBufferBytes / sizeof(float) - 1] = 1.0f;
  UTiwrk[kWorkBufferBytes / sizeof(int32_t) - 1] = 1;
  EXPECT_EQ(sysInfo.version.size, 148u);
  EXPECT_GT(std::strlen(sysInfo.userName), 0u);
  EXPECT_GT(std::strlen(sysInfo.computerName), 0u);
  EXPECT_NE(sysInfo.version.platformId, kPlatformWindowsNt);
}

TEST_F(Lifecycle, RepeatedInitKeepsTheLogPathAndLeaksNothing) {
  ASSERT_EQ(initBromlet(nullptr), 1);
  std::strcpy(szErrorLogFile, "/tmp/qel-error.log");
  // Under the leak checker a second init without free must not leak the first buffers.
  ASSERT_EQ(initBromlet(reinterpret_cast<void*>(0x1)), 1);
  EXPECT_STREQ(szErrorLogFile, "/tmp/qel-error.log");
  EXPECT_EQ(hInst, reinterpret_cast<void*>(0x1));
  szErrorLogFile[0] = '\0';
}

TEST_F(Lifecycle, FreeTwiceIsHarmless) {
  ASSERT_EQ(initBromlet(nullptr), 1);
  freeBromlet();
  EXPECT_EQ(Vfp, nullptr);
  EXPECT_EQ(UTwrk, nullptr);
  freeBromlet();
  EXPECT_EQ(Vip, nullptr);
}

namespace {
int everyInitCalls = 0;
int onceCalls = 0;
}  // namespace

TEST_F(Lifecycle, DrawingHooksRunEveryTimeAndOncePerProcess) {
  registerDrawingInitHooks({[] { ++everyInitCalls; }, [] { ++onceCalls; }});
  initBromlet(nullptr);
  // An earlier test in the process may have used up the single run, so the count is 0 or 1 here;
  // what matters is that the second init leaves it alone.
  const int onceAfterFirst = onceCalls;
  EXPECT_LE(onceAfterFirst, 1);
  initBromlet(nullptr);
  EXPECT_EQ(everyInitCalls, 2);
  EXPECT_EQ(onceCalls, onceAfterFirst);
  registerDrawingInitHooks({});
}
