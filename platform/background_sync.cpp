/*
 * Runs one fdatasync at a time on a worker thread and keeps its outcome for the writer. start and
 * the task share a State under its mutex; finish waits there until the task clears running, then
 * takes the error.
 */
#include "platform/background_sync.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/worker_threads.h"

namespace qel::platform {

struct BackgroundSync::State {
  std::mutex mutex;
  std::condition_variable done;
  bool running = false;
  int error = 0;
};

BackgroundSync::BackgroundSync() : state_(std::make_shared<State>()) {}

BackgroundSync::~BackgroundSync() { finish(); }

bool BackgroundSync::start(int fd) {
  {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    // The flag is set under the same lock as this test, so two callers cannot both begin a sync.
    if (state_->running) return false;
    state_->running = true;
  }
  // The state outlives this object while the task runs.
  runOnWorkerThread([state = state_, fd] {
    const int error = ::fdatasync(fd) == 0 ? 0 : errno;
    const std::lock_guard<std::mutex> lock(state->mutex);
    // A later sync, failed or not, leaves the first error standing until finish collects it.
    if (state->error == 0) state->error = error;
    state->running = false;
    state->done.notify_all();
  });
  return true;
}

int BackgroundSync::finish() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->done.wait(lock, [this] { return !state_->running; });
  // Taking the error resets it, so each failure is reported once.
  return std::exchange(state_->error, 0);
}

}  // namespace qel::platform
