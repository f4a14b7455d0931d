// Syncs in the background: a failure is told to whoever finishes after it,
// once, since the system tells it to the first sync only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/background_sync.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

TEST(BackgroundSyncTest, AFailureIsToldOnceAndASoundSyncTellsNone) {
  platform::BackgroundSync sync;
  // The system syncs no pipe.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ASSERT_TRUE(sync.start(pipeEnds[1]));
  EXPECT_EQ(sync.finish(), EINVAL);
  EXPECT_EQ(sync.finish(), 0);

  const TempDir dir;
  const int fd = ::open(dir.file("data.bin").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "bytes", 5), 5);
  ASSERT_TRUE(sync.start(fd));
  EXPECT_EQ(sync.finish(), 0);
  for (const int end : {pipeEnds[0], pipeEnds[1], fd}) ::close(end);
}

}  // namespace
}  // namespace qel::test
