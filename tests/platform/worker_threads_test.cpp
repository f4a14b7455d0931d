// The kept worker threads: waits handed to them overlap, later waits reuse
// the threads instead of starting new ones, and a child made by fork runs
// its tasks itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "platform/worker_threads.h"

using qel::platform::runOnWorkerThread;
using qel::platform::workerThreadsIdle;

namespace {

// Tasks handed out and the threads that ran them.
struct TaskLog {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<pid_t> threads;
  int started = 0;
  int finished = 0;

  // Waits until finished reaches n (false after 10 s).
  bool waitFinished(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return finished >= n; });
  }
};

// Waits until every kept thread waits for a task again (false after 10 s):
// one that has just finished a task is still on its way back.
bool waitForIdleThreads() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!workerThreadsIdle()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

TEST(WorkerThreads, WaitsOverlapAndLaterOnesStartNoThread) {
  TaskLog log;
  // Three tasks that each wait for all three to have started: they finish
  // only when they run at once.
  constexpr int kAtOnce = 3;
  for (int i = 0; i < kAtOnce; ++i) {
    runOnWorkerThread([&log] {
      std::unique_lock<std::mutex> lock(log.mutex);
      log.threads.insert(::gettid());
      ++log.started;
      log.changed.notify_all();
      log.changed.wait_for(lock, std::chrono::seconds(10), [&log] { return log.started == kAtOnce; });
      ++log.finished;
      log.changed.notify_all();
    });
  }
  ASSERT_TRUE(log.waitFinished(kAtOnce));
  EXPECT_EQ(log.threads.size(), size_t{kAtOnce}) << "each on a thread of its own";
  EXPECT_EQ(log.threads.count(::gettid()), 0u);

  // One at a time, as the commits of a collection hand them out, each when
  // the threads wait again (a commit comes long after the one before): the
  // kept threads run them all.
  const std::set<pid_t> kept = log.threads;
  for (int i = 1; i <= 50; ++i) {
    ASSERT_TRUE(waitForIdleThreads());
    runOnWorkerThread([&log] {
      std::lock_guard<std::mutex> lock(log.mutex);
      log.threads.insert(::gettid());
      ++log.finished;
      log.changed.notify_all();
    });
    ASSERT_TRUE(log.waitFinished(kAtOnce + i));
  }
  EXPECT_EQ(log.threads, kept) << "no thread started after the first ones";
}

TEST(WorkerThreads, AChildMadeByForkRunsItsTasksItself) {
  TaskLog log;
  runOnWorkerThread([&log] {
    std::lock_guard<std::mutex> lock(log.mutex);
    ++log.finished;
    log.changed.notify_all();
  });
  ASSERT_TRUE(log.waitFinished(1)) << "the parent has its threads";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool ran = false;
    runOnWorkerThread([&ran] { ran = true; });
    ::_exit(ran ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the task ran before the call returned";
}
