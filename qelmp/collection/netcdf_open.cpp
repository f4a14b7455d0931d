#include "qelmp/collection/netcdf_open.h"

#include <netcdf.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "qelmp/collection/collection_host.h"

namespace qel {
namespace {

// One remote open, shared by the thread that runs it and the one that waits.
struct PendingOpen {
  std::mutex mutex;
  bool done = false;
  bool abandoned = false;  // the waiting side has gone: the runner cleans up
  NetCdfOpenResult result;
};

// The opens given up that still run.
std::mutex abandonedMutex;
std::condition_variable abandonedEnded;
int abandonedCount = 0;

void runOpen(const std::shared_ptr<PendingOpen>& open, const std::string& fileName) {
  int ncid = -1;
  const int status = nc_open(fileName.c_str(), NC_NOWRITE, &ncid);
  std::lock_guard<std::mutex> lock(open->mutex);
  open->done = true;
  open->result.status = status;
  open->result.ncid = ncid;
  if (!open->abandoned) return;
  if (status == NC_NOERR) nc_close(ncid);
  std::lock_guard<std::mutex> count(abandonedMutex);
  --abandonedCount;
  abandonedEnded.notify_all();
}

bool isRemote(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("http://") != std::string::npos;
}

}  // namespace

bool abandonedNetCdfOpensRunning() {
  std::lock_guard<std::mutex> lock(abandonedMutex);
  return abandonedCount > 0;
}

void waitForAbandonedNetCdfOpens() {
  std::unique_lock<std::mutex> lock(abandonedMutex);
  abandonedEnded.wait(lock, [] { return abandonedCount == 0; });
}

NetCdfOpenResult openNetCdfFile(CollectionHost& host, const std::string& fileName) {
  if (abandonedNetCdfOpensRunning() && !host.waitCancellable("Waiting for an earlier remote open to give up ...",
                                                             [] { return !abandonedNetCdfOpensRunning(); }))
    return {NC_NOERR, -1, true};
  if (!isRemote(fileName)) {
    NetCdfOpenResult local;
    local.status = nc_open(fileName.c_str(), NC_NOWRITE, &local.ncid);
    return local;
  }
  auto open = std::make_shared<PendingOpen>();
  std::thread(runOpen, open, fileName).detach();
  const bool waited = host.waitCancellable("Waiting for the server of\n" + fileName + "\nto answer ...", [&open] {
    std::lock_guard<std::mutex> lock(open->mutex);
    return open->done;
  });
  std::lock_guard<std::mutex> lock(open->mutex);
  if (waited) return open->result;
  if (open->done) {
    // Cancelled as it ended: the user's answer stands.
    if (open->result.status == NC_NOERR) nc_close(open->result.ncid);
  } else {
    open->abandoned = true;
    std::lock_guard<std::mutex> count(abandonedMutex);
    ++abandonedCount;
  }
  return {NC_NOERR, -1, true};
}

}  // namespace qel
