// netCDF files opened as "http://" OPeNDAP URLs: a fixture served from a small
// DAP2 server on 127.0.0.1 reads as the same collection as the local file.
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

#include "platform/process.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// The scripted answer for the opening dialogs: pressure as the primary variable, and the station
// position from the variables lon and lat, which the test compares between both collections.
EmulationChoice remoteChoice() {
  EmulationChoice choice;
  choice.primary = "pressure";
  choice.header = {{kMetaLon, "lon"}, {kMetaLat, "lat"}};
  return choice;
}

class RemoteNetCdfTest : public NetCdfTest {
 protected:
  // GoogleTest calls this after a failed assertion as well, so the server does not outlive its
  // test. A value of 0 means none was started.
  void TearDown() override {
    if (server_) platform::terminateProcess(server_);
  }
  // Serves file; the URL of the dataset, empty when the server did not start.
  std::string serve(const std::string& file) {
#ifdef QEL_OPENDAP_SERVER
    const std::string portFile = dir.file("port");
    // The last two numbers are the server's own limits, 300 requests and 120 seconds, which end it
    // even if the test process dies before TearDown().
    server_ = platform::startDetached({QEL_OPENDAP_SERVER, file, portFile, "300", "120"}, "");
    // Waits at most 200 x 50 ms = 10 seconds, and not at all when the process did not start. The
    // server renames the finished file into place, so its existence means the port is complete.
    for (int i = 0; i < 200 && server_ && !fs::exists(portFile); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string port = readFile(portFile);
    while (!port.empty() && port.back() == '\n') port.pop_back();
    // The server answers only paths that begin with the fixture's file name, so the URL has to end
    // in exactly that name.
    if (!port.empty()) return "http://127.0.0.1:" + port + "/" + fs::path(file).filename().string();
#else
    (void)file;
#endif
    return {};
  }

 private:
  long long server_ = 0;
};

TEST_F(RemoteNetCdfTest, AServedFixtureReadsAsTheLocalFile) {
#ifndef QEL_OPENDAP_SERVER
  // GTEST_SKIP returns from the test, so nothing below runs in a build without the server.
  GTEST_SKIP() << "no local OPeNDAP server: the reference DAP2 library (Debian libdap-dev) is not installed";
#endif
  const std::string file = ncgen("ctd.nc", ctdCdl(false));
  const std::string url = serve(file);
  ASSERT_FALSE(url.empty()) << "the OPeNDAP test server did not start";

  dialogs.choice = std::make_unique<EmulationChoice>(remoteChoice());
  ASSERT_EQ(open(url), 0);
  // Cutting three characters takes off ".nc": the base path of a remote collection is the URL
  // itself without its extension.
  EXPECT_EQ(collection->paths.basePath, url.substr(0, url.size() - 3));
  EXPECT_EQ(collection->paths.directory, host->temporaryDirectory());
  EXPECT_EQ(collection->writable, 0);
  // The listing of a remote file goes to the temporary directory.
  const std::string info = netCdfSource(*collection)->infoPath();
  // rfind with position 0 tests only the start of the string, here that the listing carries a name
  // in the temporary directory. The middle part is left open, and the last nine characters are
  // compared next.
  EXPECT_EQ(info.rfind(host->temporaryDirectory() + "QEL", 0), 0u) << info;
  EXPECT_EQ(info.substr(info.size() - 9), "_ctd.info");
  const std::string listing = readFile(info);
  EXPECT_EQ(listing.rfind("netcdf ctd {\n", 0), 0u);
  EXPECT_NE(listing.find("\tfloat temp(station, pressure) ;\n"), std::string::npos);
  // The fill value has travelled as the text "-99" in the DAS and must come back as a float
  // attribute.
  EXPECT_NE(listing.find("\t\ttemp:_FillValue = -99.0000f ;\n"), std::string::npos);
  EXPECT_NE(listing.find("\t\t:title = \"CTD test\" ;\n"), std::string::npos);

  // The local collection gets a host and a current station of its own, so that opening it cannot
  // disturb the remote one.
  HeadlessCollectionHost localHost(dir.path() + "/tmp");
  RCollection local(localHost, localHost.currentStation());
  local.setNetCdfOpener(netCdfOpener(&dialogs));
  ASSERT_EQ(local.openFile(file), 0);
  ASSERT_EQ(collection->stationCount, 3);
  ASSERT_EQ(local.stationCount, 3);
  ASSERT_EQ(collection->variables().storedVarCount, local.variables().storedVarCount);
  for (int v = 1; v <= local.variables().storedVarCount; ++v)
    EXPECT_STREQ(collection->variables().vars[v].label, local.variables().vars[v].label);
  RStation remoteStation, localStation;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(collection->readStation(n, &remoteStation, 0), 0);
    ASSERT_EQ(local.readStation(n, &localStation, 0), 0);
    EXPECT_EQ(remoteStation.header.lon, localStation.header.lon);
    EXPECT_EQ(remoteStation.header.lat, localStation.header.lat);
    for (int v = 1; v <= local.variables().storedVarCount; ++v) {
      ASSERT_EQ(remoteStation.count[v], localStation.count[v]) << v;
      // Equality is exact, not within a tolerance, since both sides start from the same stored
      // numbers. count[1] bounds the samples of every variable, their counts having just been
      // compared.
      for (int i = 0; i < localStation.count[1]; ++i)
        EXPECT_EQ(remoteStation.getValue(v, i, kMissing), localStation.getValue(v, i, kMissing)) << v << " " << i;
    }
  }
  // The loop leaves station 3 in remoteStation. Variables count from 1 and samples from 0, so this
  // is the second sample of the third variable; a fixed number catches an error that both ways of
  // reading share.
  EXPECT_FLOAT_EQ(remoteStation.getValue(3, 1, kMissing), 30.9f);  // sal 900 x 0.001 + 30
  collection->close(true);
  EXPECT_FALSE(fs::exists(info));
}

// An address whose server cannot be reached, "http://" or "https://" alike,
// is told with the reason the library's HTTP client gives.
TEST_F(RemoteNetCdfTest, AnUnreachableAddressIsReportedWithTheReason) {
  const struct {
    std::string url;
    const char* reason;
  } cases[] = {
      {"http://127.0.0.1:9/none.nc", "Couldn't connect to server"},
      {"https://127.0.0.1:9/none.nc", "Couldn't connect to server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Prompts pile up over the cases, so each case checks that exactly one was added.
    const size_t before = prompts.prompts().size();
    EXPECT_EQ(open(c.url), 1);
    ASSERT_EQ(prompts.prompts().size(), before + 1);
    EXPECT_EQ(prompts.prompts().back().caption, "Opening .nc file ...");
    EXPECT_EQ(prompts.prompts().back().text, "Could not open file:\n  " + c.url + "\n\n" + c.reason + ".");
    EXPECT_EQ(collection->isOpen, 0);
  }
  // The failure must come before the user is asked how to map the file's variables.
  EXPECT_EQ(dialogs.wizardRuns, 0);
}

}  // namespace
}  // namespace qel::test
