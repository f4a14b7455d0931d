#pragma once
// The netCDF library's open of a file, local or remote. A remote (OPeNDAP)
// open waits for a server, which may take long or never answer: it runs on a
// thread of its own while the user sees it waiting and may cancel. The
// library serves one thread at a time, so an open the user gives up is
// abandoned for good: the connections it made are cut, and it fails at once.
// A later open waits for that moment only (or, for an open still looking
// for its server, which has no connection to cut yet, until it gives up).
#include <string>

namespace qel {

class CollectionHost;

struct NetCdfOpenResult {
  // Of nc_open (NC_NOERR when opened); for a local path that is no regular
  // file, its errno (> 0, regular_file.h).
  int status = 0;
  int ncid = -1;           // the open file's id when opened
  bool cancelled = false;  // the user cancelled the waiting; nothing is open
  // Why it failed, for a message: the library's words, or those of its
  // HTTP client for a remote file ("Couldn't connect to server").
  std::string reason;
  // A local file's classic header claims more than the file holds
  // (classicNetCdfHeaderFits): the library was not given it (status
  // NC_ENOTNC).
  bool headerRefused = false;
};

// nc_open of fileName for reading; a remote address (platform::isNetworkAddress)
// through the cancellable wait of host (CollectionHost::waitCancellable).
NetCdfOpenResult openNetCdfFile(CollectionHost& host, const std::string& fileName);
// nc_open of a local file for reading, of a regular file only whose header
// fits (checked through the descriptor the library reads).
NetCdfOpenResult openLocalNetCdfFile(const std::string& path);

// The text of an open's status: the library's, or the system's for an errno.
std::string netCdfErrorText(int status);

// Whether an open the user gave up still runs.
bool abandonedNetCdfOpensRunning();
// Waits until no open the user gave up runs any more.
void waitForAbandonedNetCdfOpens();

}  // namespace qel
