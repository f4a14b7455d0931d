#include "qelmp/collection/netcdf_open.h"

#include <fcntl.h>
#include <netcdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/network_address.h"
#include "platform/regular_file.h"
#include "platform/tcp_connections.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/netcdf_header_check.h"

// The library's log, where it writes what its HTTP client said of a failed
// request: exported by the library, though its header is not installed.
extern "C" int nclogopen(FILE* stream);

namespace qel {
namespace {

// Bytes of a local file the netCDF library reads at a time.
constexpr size_t kNetCdfReadBuffer = size_t{256} << 10;
constexpr size_t kPageBytes = 4096;

// The read buffer for a file of this descriptor: a file smaller than the
// buffer is read whole through one of its own size (in pages). The library
// clears what a read leaves of its buffer and allocates twice the buffer,
// so a small file would otherwise pay for half a megabyte at each open.
size_t netCdfReadBuffer(const struct stat& st) {
  if (st.st_size < 0) return kNetCdfReadBuffer;
  const size_t pages = (static_cast<size_t>(st.st_size) + kPageBytes - 1) / kPageBytes;
  return std::clamp(pages * kPageBytes, kPageBytes, kNetCdfReadBuffer);
}

// The library's log, kept in a file of our own: a failed remote open finds
// there the reason that the library's status does not carry.
class LibraryLog {
 public:
  // Where the log stands now; the log is taken over at the first call.
  long mark() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stream_ && (stream_ = std::tmpfile())) nclogopen(stream_);
    return stream_ ? std::ftell(stream_) : -1;
  }
  // The first error of the HTTP client logged since from ("curl error: ...").
  std::string clientErrorSince(long from) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stream_ || from < 0) return {};
    std::fflush(stream_);
    const long to = std::ftell(stream_);
    if (to <= from) return {};
    std::string text(static_cast<size_t>(to - from), '\0');
    const ssize_t got = ::pread(fileno(stream_), text.data(), text.size(), from);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    static const std::string kClientError = "curl error: ";
    const size_t at = text.find(kClientError);
    if (at == std::string::npos) return {};
    const size_t begin = at + kClientError.size();
    return text.substr(begin, text.find('\n', begin) - begin);
  }

 private:
  std::mutex mutex_;
  std::FILE* stream_ = nullptr;
};

LibraryLog libraryLog;

// One remote open, shared by the thread that runs it and the one that waits.
struct PendingOpen {
  std::mutex mutex;
  bool done = false;
  bool abandoned = false;  // the waiting side has gone: the runner cleans up
  NetCdfOpenResult result;
  // The connections before it started: those made since are its own.
  platform::TcpConnections before = platform::TcpConnections::now();
};

// The opens given up that still run.
std::mutex abandonedMutex;
std::condition_variable abandonedEnded;
std::vector<std::shared_ptr<PendingOpen>> abandonedOpens;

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
  std::erase(abandonedOpens, open);
  abandonedEnded.notify_all();
}

// Waits until no open given up runs any more, at most until the time given,
// cutting their connections meanwhile (again and again: one may connect
// anew before it notices); whether none runs.
bool letAbandonedOpensEnd(std::chrono::steady_clock::time_point until) {
  std::unique_lock<std::mutex> lock(abandonedMutex);
  for (;;) {
    for (const std::shared_ptr<PendingOpen>& open : abandonedOpens) open->before.cutNewer();
    if (abandonedOpens.empty()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    abandonedEnded.wait_for(lock, std::chrono::milliseconds(20));
  }
}

// How long a Cancel waits for the open it gives up: one connected to its
// server ends at once when cut, so that nothing of it runs on while the
// program goes on with the collection open before.
constexpr auto kAbandonedEndWait = std::chrono::milliseconds(500);

}  // namespace

std::string netCdfErrorText(int status) {
  return status > 0 ? platform::fileErrorText(status) : std::string(nc_strerror(status));
}

bool abandonedNetCdfOpensRunning() {
  std::lock_guard<std::mutex> lock(abandonedMutex);
  return !abandonedOpens.empty();
}

void waitForAbandonedNetCdfOpens() { letAbandonedOpensEnd(std::chrono::steady_clock::time_point::max()); }

NetCdfOpenResult openLocalNetCdfFile(const std::string& path) {
  // The library opens the file through the descriptor of a regular-file
  // open: what it reads is what was checked, and nothing put in the file's
  // place (a FIFO) can hold it up.
  NetCdfOpenResult local;
  struct stat st {};
  const int fd = platform::openRegularFile(path, O_RDONLY, 0, &st);
  if (fd < 0) {
    local.status = errno;
  } else if (!classicNetCdfHeaderFits(fd, static_cast<int64_t>(st.st_size))) {
    local.status = NC_ENOTNC;
    local.headerRefused = true;
    ::close(fd);
  } else {
    // The library reads through a buffer of this size: a block of stations
    // takes its slab in a few large reads, not in thousands of the
    // library's own size (a page).
    size_t buffer = netCdfReadBuffer(st);
    local.status = nc__open(("/proc/self/fd/" + std::to_string(fd)).c_str(), NC_NOWRITE, &buffer, &local.ncid);
    ::close(fd);
  }
  if (local.status != NC_NOERR) {
    local.ncid = -1;
    local.reason = netCdfErrorText(local.status);
  }
  return local;
}

NetCdfOpenResult openNetCdfFile(CollectionHost& host, const std::string& fileName) {
  if (abandonedNetCdfOpensRunning() &&
      !host.waitCancellable("Waiting for an earlier remote open to give up ...",
                            [] { return letAbandonedOpensEnd(std::chrono::steady_clock::now()); }))
    return {NC_NOERR, -1, true, {}};
  if (!platform::isNetworkAddress(fileName)) return openLocalNetCdfFile(fileName);
  const long logMark = libraryLog.mark();
  auto open = std::make_shared<PendingOpen>();
  std::thread(runOpen, open, fileName).detach();
  const bool waited = host.waitCancellable("Waiting for the server of\n" + fileName + "\nto answer ...", [&open] {
    std::lock_guard<std::mutex> lock(open->mutex);
    return open->done;
  });
  std::unique_lock<std::mutex> lock(open->mutex);
  if (waited) {
    NetCdfOpenResult result = open->result;
    if (result.status != NC_NOERR) {
      const std::string client = libraryLog.clientErrorSince(logMark);
      result.reason = client.empty() ? netCdfErrorText(result.status) : client;
    }
    return result;
  }
  if (open->done) {
    // Cancelled as it ended: the user's answer stands.
    if (open->result.status == NC_NOERR) nc_close(open->result.ncid);
    return {NC_NOERR, -1, true, {}};
  }
  {
    std::lock_guard<std::mutex> count(abandonedMutex);
    open->abandoned = true;
    abandonedOpens.push_back(open);
  }
  lock.unlock();  // its runner takes it as it ends
  letAbandonedOpensEnd(std::chrono::steady_clock::now() + kAbandonedEndWait);
  return {NC_NOERR, -1, true, {}};
}

}  // namespace qel
