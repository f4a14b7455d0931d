#pragma once
// The netCDF library's open of a file, local or remote. A remote (OPeNDAP)
// open waits for a server, which may take long or never answer: it runs on a
// thread of its own while the user sees it waiting and may cancel. The
// library serves one thread at a time, so an open the user gave up runs on
// to its time-out, closes what it opened, and every later open waits for it
// first.
#include <string>

namespace qel {

class CollectionHost;

struct NetCdfOpenResult {
  int status = 0;          // of nc_open (NC_NOERR when opened)
  int ncid = -1;           // the open file's id when opened
  bool cancelled = false;  // the user cancelled the waiting; nothing is open
};

// nc_open of fileName for reading; a name with "http://" through the
// cancellable wait of host (CollectionHost::waitCancellable).
NetCdfOpenResult openNetCdfFile(CollectionHost& host, const std::string& fileName);

// Whether an open the user gave up still runs.
bool abandonedNetCdfOpensRunning();
// Waits until no open the user gave up runs any more.
void waitForAbandonedNetCdfOpens();

}  // namespace qel
