// The work buffers the main program allocates for the library routines.
#include "qelmp/mainwin/workarrays.h"

#include <gtest/gtest.h>

#include "bromlet/lifecycle.h"

namespace qel {
namespace {

TEST(WorkArrays, AllocatesTheFourBuffersZeroedAndFreeBromletReleasesThem) {
  InitWorkArrays();
  ASSERT_NE(bromlet::UTiwrk, nullptr);
  ASSERT_NE(bromlet::UTwrk, nullptr);
  ASSERT_NE(bromlet::Vip, nullptr);
  ASSERT_NE(bromlet::Vfp, nullptr);
  // Last element of each: the sizes are the library's (sanitizers catch less).
  EXPECT_EQ(bromlet::UTiwrk[bromlet::kWorkBufferBytes / 4 - 1], 0);
  EXPECT_EQ(bromlet::UTwrk[bromlet::kWorkBufferBytes / 4 - 1], 0.0f);
  EXPECT_EQ(bromlet::Vip[bromlet::kPointBufferPoints * 2 - 1], 0);
  EXPECT_EQ(bromlet::Vfp[bromlet::kPointBufferPoints * 2 - 1], 0.0f);
  EXPECT_EQ(bromlet::nVp, 0);

  bromlet::Vfp[0] = 7.0f;
  InitWorkArrays();  // a second call replaces the buffers (no leak: the sanitizer checks)
  EXPECT_EQ(bromlet::Vfp[0], 0.0f);

  bromlet::freeBromlet();
  EXPECT_EQ(bromlet::UTiwrk, nullptr);
  EXPECT_EQ(bromlet::Vfp, nullptr);
}

}  // namespace
}  // namespace qel
