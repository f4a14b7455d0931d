// Scrolling the graph window over the back buffer: range, page, limit,
// position and pixel offset along one axis.
#include "tintra/scroll_axis.h"

#include <gtest/gtest.h>

namespace tintra {
namespace {

void expectAxis(const ScrollAxis& a, int max, int page, int lim, int pos, int offset) {
  EXPECT_EQ(a.max, max);
  EXPECT_EQ(a.page, page);
  EXPECT_EQ(a.lim, lim);
  EXPECT_EQ(a.pos, pos);
  EXPECT_EQ(a.offset, offset);
}

TEST(ScrollAxis, RangePageAndLimitFollowTheWindowSize) {
  ScrollAxis a;
  a.resize(1000, 400, 17);  // max 600 + 17, page 617 * 400 / 1000
  expectAxis(a, 617, 246, 372, 0, 0);
  EXPECT_TRUE(a.scrollBy(400));  // a page down stops at the limit
  expectAxis(a, 617, 246, 372, 372, 617);
  a.resize(1000, 500, 17);  // the position is held to the new limit
  expectAxis(a, 517, 258, 260, 260, 517);
  EXPECT_TRUE(a.scrollBy(-5));
  expectAxis(a, 517, 258, 260, 255, 517 * 255 / 260);
  EXPECT_FALSE(a.scrollBy(0));
  EXPECT_TRUE(a.scrollBy(1000));
  EXPECT_EQ(a.pos, 260);
  EXPECT_FALSE(a.scrollBy(5)) << "at the limit";
  EXPECT_TRUE(a.scrollBy(-1000));
  expectAxis(a, 517, 258, 260, 0, 0);
}

TEST(ScrollAxis, AClientAsLargeAsTheBufferHasNothingToScroll) {
  for (int client : {1000, 1200}) {
    ScrollAxis a;
    a.resize(1000, 400, 17);
    a.scrollBy(100);
    a.resize(1000, client, 17);
    expectAxis(a, 0, 0, 0, 0, 0);
    EXPECT_FALSE(a.scrollBy(5));
    EXPECT_EQ(a.offset, 0) << "never a negative offset";
  }
}

TEST(ScrollAxis, StepsOfTheScrollRequests) {
  const struct {
    ScrollRequest request;
    int step;
  } cases[] = {{ScrollRequest::LineBack, -5},    {ScrollRequest::LineForward, 5}, {ScrollRequest::PageBack, -300},
               {ScrollRequest::PageForward, 300}, {ScrollRequest::Track, 20},     {ScrollRequest::Other, 0}};
  for (const auto& c : cases) EXPECT_EQ(ScrollAxis::step(c.request, 300, 30, 10), c.step);
}

}  // namespace
}  // namespace tintra
