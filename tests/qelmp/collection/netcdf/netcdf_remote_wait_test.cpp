// The waiting of a remote netCDF open: it can be cancelled while the server
// does not answer, and the open given up is abandoned for good: its
// connection is cut, so that the next open, local or remote, starts at once,
// although the server still never answers.
#include <gtest/gtest.h>
#include <netcdf.h>
#include <string>
#include <sys/stat.h>

#include <chrono>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/netcdf_open.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"
#include "tests/support/silent_server.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

using Clock = std::chrono::steady_clock;

class NetCdfRemoteWait : public NetCdfTest {};

TEST_F(NetCdfRemoteWait, ACancelledOpenIsAbandonedAndTheNextOpensStartAtOnce) {
  HeadlessCollectionHost host(dir.path());
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  const std::string local = ncgen("ctd.nc", ctdCdl());
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const std::string url = server.url("ctd" + std::to_string(attempt) + ".nc");
    // The user cancels after a moment.
    const auto began = Clock::now();
    host.cancelWaiting = [&] { return Clock::now() - began > std::chrono::milliseconds(300); };
    const NetCdfOpenResult cancelled = openNetCdfFile(host, url);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.ncid, -1);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(2));
    EXPECT_EQ(host.waitMessages.back(), "Waiting for the server of\n" + url + "\nto answer ...");
    EXPECT_FALSE(abandonedNetCdfOpensRunning()) << "the open given up has ended";

    // A local open right after goes straight on.
    host.cancelWaiting = nullptr;
    const size_t waits = host.waitMessages.size();
    const auto localBegan = Clock::now();
    const NetCdfOpenResult opened = openNetCdfFile(host, local);
    EXPECT_LT(Clock::now() - localBegan, std::chrono::seconds(2));
    EXPECT_EQ(host.waitMessages.size(), waits) << "nothing was waited for";
    ASSERT_EQ(opened.status, NC_NOERR);
    EXPECT_FALSE(opened.cancelled);
    EXPECT_EQ(nc_close(opened.ncid), NC_NOERR);
  }
}

// A local path that is no regular file is refused before the library
// opens it (a FIFO would hold its open up for ever).
TEST_F(NetCdfRemoteWait, ALocalPathThatIsNoRegularFileIsRefused) {
  HeadlessCollectionHost host(dir.path());
  const std::string fifo = dir.file("pipe.nc");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto began = Clock::now();
  const NetCdfOpenResult refused = openNetCdfFile(host, fifo);
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(1));
  EXPECT_EQ(refused.ncid, -1);
  EXPECT_EQ(refused.reason, "Is a FIFO (named pipe), not a regular file");
}

}  // namespace
}  // namespace qel::test
