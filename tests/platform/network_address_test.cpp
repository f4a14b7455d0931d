#include <gtest/gtest.h>

#include "platform/network_address.h"

using qel::platform::isNetworkAddress;

// The open dialog, the recent files and the open ask this one question: an
// entry kept as remote must be opened as remote, and a file:// or ftp://
// name is no server the open can read from.
TEST(NetworkAddress, HttpAndHttpsAddressesAreRemoteAlike) {
  const struct {
    const char* name;
    bool remote;
  } cases[] = {
      {"http://server/dods/ctd.nc", true},  {"https://server/dods/ctd.nc", true}, {"HTTPS://SERVER/CTD.NC", true},
      {"dods:http://server/ctd.nc", true},  {"  http://server/ctd.nc", true},     {"/data/https/ctd.nc", false},
      {"/data/ctd.nc", false},              {"ftp://server/ctd.nc", false},       {"file:///home/ann/a24.var", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isNetworkAddress(c.name), c.remote);
  }
}
