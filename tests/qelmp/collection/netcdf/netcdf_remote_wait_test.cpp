// The waiting of a remote netCDF open: it can be cancelled while the server
// does not answer; the open given up runs on until the server goes, and a
// later open waits for it first.
#include <gtest/gtest.h>
#include <netcdf.h>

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

TEST_F(NetCdfRemoteWait, ACancelledOpenIsGivenUpAndLaterOpensWaitForIt) {
  HeadlessCollectionHost host(dir.path());
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  const std::string url = server.url("ctd.nc");

  // The user cancels after a moment.
  const auto began = Clock::now();
  host.cancelWaiting = [&] { return Clock::now() - began > std::chrono::milliseconds(300); };
  const NetCdfOpenResult cancelled = openNetCdfFile(host, url);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.ncid, -1);
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(5));
  ASSERT_EQ(host.waitMessages.size(), 1u);
  EXPECT_EQ(host.waitMessages[0], "Waiting for the server of\n" + url + "\nto answer ...");
  EXPECT_TRUE(abandonedNetCdfOpensRunning());

  // A local open meanwhile waits for it, and may be cancelled too.
  const std::string local = ncgen("ctd.nc", ctdCdl());
  EXPECT_TRUE(openNetCdfFile(host, local).cancelled);
  EXPECT_EQ(host.waitMessages.back(), "Waiting for an earlier remote open to give up ...");

  // Once the server is gone, the open given up ends, and the next one opens.
  server.close();
  waitForAbandonedNetCdfOpens();
  EXPECT_FALSE(abandonedNetCdfOpensRunning());
  host.cancelWaiting = nullptr;
  const NetCdfOpenResult opened = openNetCdfFile(host, local);
  ASSERT_EQ(opened.status, NC_NOERR);
  EXPECT_FALSE(opened.cancelled);
  EXPECT_EQ(nc_close(opened.ncid), NC_NOERR);
}

}  // namespace
}  // namespace qel::test
