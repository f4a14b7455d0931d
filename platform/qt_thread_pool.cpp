#include "platform/qt_thread_pool.h"

#include <sys/types.h>
#include <unistd.h>

#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qel::platform {
namespace {

// The pool's threads take their task and leave within moments: none is
// waited for longer than this.
constexpr std::chrono::seconds kWaitLimit{10};

// The system ids of the pool's threads: each takes one task, held until all
// have one, so that no thread runs two and none is left out.
std::vector<pid_t> poolThreadIds(QThreadPool& pool) {
  const size_t threads = static_cast<size_t>(pool.maxThreadCount());
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<pid_t> ids;
  for (size_t i = 0; i < threads; ++i) {
    pool.start([&] {
      std::unique_lock<std::mutex> lock(mutex);
      ids.push_back(::gettid());
      arrived.notify_all();
      arrived.wait_for(lock, kWaitLimit, [&] { return ids.size() == threads; });
    });
  }
  pool.waitForDone();
  return ids;
}

// The threads of this process, the caller among them.
int threadCount() {
  std::error_code error;
  int threads = 0;
  for (std::filesystem::directory_iterator task("/proc/self/task", error), end; !error && task != end;
       task.increment(error))
    ++threads;
  return threads;
}

}  // namespace

void endQtThreadPool() {
  QThreadPool* pool = QThreadPool::globalInstance();
  // Alone in the process, the caller has no pool thread to wait for.
  if (!pool || threadCount() == 1) return;
  const std::vector<pid_t> ids = poolThreadIds(*pool);
  const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
  for (const pid_t id : ids) {
    const std::filesystem::path task = "/proc/self/task/" + std::to_string(id);
    std::error_code error;
    while (std::filesystem::exists(task, error) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace qel::platform
