// The netCDF library's HTTP time-outs: the settings it is started with, and
// an OPeNDAP server that takes the connection and never answers.
#include "qelmp/collection/netcdf_http_settings.h"
#include "tests/support/shell_word.h"

#include <gtest/gtest.h>
#include <netcdf.h>

#include <sstream>
#include <string>

#include "platform/process.h"
#include "tests/support/silent_server.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

TEST(NetCdfHttpSettings, TheUserSettingsComeFirstAndOurTimeOutsFillTheGaps) {
  TempDir dir;
  const std::string home = dir.file(".ncrc"), local = dir.file(".dodsrc");
  writeFile(home, "HTTP.COOKIEJAR=/home/alice/.cookies\n[http://slow.example.org]HTTP.TIMEOUT=600\n");
  writeFile(local, "# ours\nHTTP.CONNECTTIMEOUT = 5\n");
  NetCdfHttpTimeouts effective;
  const std::string text = netCdfSettingsText({home, dir.file("missing"), local}, {20, 120}, effective);
  // A server's own time-out does not count for every server: ours is added.
  EXPECT_EQ(text,
            "HTTP.COOKIEJAR=/home/alice/.cookies\n[http://slow.example.org]HTTP.TIMEOUT=600\n"
            "# ours\nHTTP.CONNECTTIMEOUT = 5\nHTTP.TIMEOUT=120\n");
  EXPECT_EQ(effective.connectSeconds, 5);
  EXPECT_EQ(effective.requestSeconds, 120);

  EXPECT_EQ(netCdfSettingsText({}, {20, 120}, effective), "HTTP.CONNECTTIMEOUT=20\nHTTP.TIMEOUT=120\n");
}

TEST(NetCdfHttpSettings, ASilentServerFailsTheOpenWithinTheTimeOut) {
  const SilentServer server;
  ASSERT_NE(server.port(), 0);
  TempDir dir;
  const std::string out = dir.file("probe.txt");
  // The probe starts the library as the program does, in a process of its
  // own, with time-outs of 2 and 3 seconds; without them it would wait for ever.
  const std::string command = std::string(QEL_NETCDF_OPEN_PROBE) + " 2 3 " + server.url("ctd.nc") + " > " + shellWord(out);
  const platform::ProcessResult run = platform::runProcess({"sh", "-c", command}, "", true, 60000);
  ASSERT_FALSE(run.timedOut) << "the open still waited after a minute";
  ASSERT_EQ(run.exitCode, 0);
  std::istringstream result(readFile(out));
  int status = NC_NOERR;
  double seconds = 0.0;
  result >> status >> seconds;
  EXPECT_NE(status, NC_NOERR);
  EXPECT_GE(seconds, 2.5);
  EXPECT_LT(seconds, 20.0);
}

}  // namespace
}  // namespace qel::test
