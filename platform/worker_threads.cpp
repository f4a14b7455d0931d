#include "platform/worker_threads.h"

#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace qel::platform {

namespace {

// More waits than this at once queue for a thread: sustained slow closes
// must not grow the process by a thread each.
constexpr size_t kMaxWorkerThreads = 8;

struct Workers {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  size_t threads = 0;
  size_t waiting = 0;  // threads not running a task, those still starting among them
  const pid_t owner = ::getpid();
};

// Never destroyed: its threads wait on it until the process ends.
Workers& workers() {
  static Workers* const kept = new Workers;
  return *kept;
}

void serve(Workers& w) {
  std::unique_lock<std::mutex> lock(w.mutex);
  for (;;) {
    w.wake.wait(lock, [&w] { return !w.tasks.empty(); });
    std::function<void()> task = std::move(w.tasks.front());
    w.tasks.pop_front();
    --w.waiting;
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
    ++w.waiting;
  }
}

}  // namespace

void runOnWorkerThread(std::function<void()> task) {
  Workers& w = workers();
  if (::getpid() != w.owner) {
    task();
    return;
  }
  std::unique_lock<std::mutex> lock(w.mutex);
  if (w.waiting <= w.tasks.size() && w.threads < kMaxWorkerThreads) {
    try {
      std::thread(serve, std::ref(w)).detach();
      ++w.threads;
      ++w.waiting;
    } catch (const std::system_error&) {
      if (w.threads == 0) {
        lock.unlock();
        task();
        return;
      }
    }
  }
  w.tasks.push_back(std::move(task));
  lock.unlock();
  w.wake.notify_one();
}

bool workerThreadsIdle() {
  Workers& w = workers();
  const std::lock_guard<std::mutex> lock(w.mutex);
  return w.tasks.empty() && w.waiting == w.threads;
}

}  // namespace qel::platform
