#pragma once
// Syncs of a file to the disk run on a worker thread while its writer goes
// on writing, so that the sync that makes the file durable at the end waits
// for what came after the last of them only. Where the disk is a virtual
// machine's, its host keeps the writes in a cache of its own and puts them
// on its disk only when asked by a sync: the system writing a file out as
// it is written does not spare that wait, syncs along the way do.
#include <memory>

namespace qel::platform {

class BackgroundSync {
 public:
  BackgroundSync();
  // Waits for a sync still running: the descriptor it uses may be closed
  // after.
  ~BackgroundSync();
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // A sync of the data of fd begun on a worker thread; false (nothing
  // begun) while the last one still runs.
  bool start(int fd);
  // Waits for the running sync: the error of the first that failed since
  // the last call (errno), 0 when none did. A sync in the background takes
  // the system's report of a failed write to the disk, which a sync after
  // it no longer gives: whoever syncs the file at the end asks here too.
  int finish();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace qel::platform
