// The program's heap at its start: blocks the size of a canvas come from
// the heap, and where the system makes large pages on request they may be
// held in them. Set for the whole process at its start, so each case runs
// in a new process of its own, whose heap no other case has used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/heap_policy.h"
#include "tests/support/large_pages.h"

namespace qel::platform {
namespace {

using test::firstLargePageIn;
using test::kLargePageBytes;
using test::largePagesAllowedAt;
using test::largePagesOnRequest;

// The address sanitizer brings an allocator of its own, which takes none of
// the C library's settings.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLibraryAllocator = false;
#elif defined(__has_feature)
constexpr bool kLibraryAllocator = !__has_feature(address_sanitizer);
#else
constexpr bool kLibraryAllocator = true;
#endif

TEST(HeapPolicyDeathTest, ACanvasSizedBlockMayTakeLargePages) {
  if (!kLibraryAllocator) GTEST_SKIP() << "the sanitizer's allocator takes no heap settings";
  if (!largePagesOnRequest()) GTEST_SKIP() << "the system makes no large pages on request";
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        keepFreedBlocksInHeap();
        // Two large pages: one of them lies whole inside, wherever it starts.
        void* volatile canvas = std::malloc(2 * kLargePageBytes);
        const int allowed = largePagesAllowedAt(firstLargePageIn(canvas));
        std::free(canvas);
        std::exit(allowed == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace qel::platform
