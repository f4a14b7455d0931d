/*
 * Runs an operation in forked children and cuts it short, either just before a chosen file step or
 * by SIGKILL after a delay, and compares the station files left behind. An operation gets a
 * callback that it calls when its real work begins, so that preparation is neither counted nor
 * timed. The children report through a pipe and their exit code, and the parent collects each with
 * waitpid. stationFileBytes takes the snapshots that whichState then sorts into before, after or
 * neither.
 */
#include "tests/qelmp/collection/crash_harness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "qelmp/collection/file_steps.h"
#include "tests/support/test_paths.h"

namespace qel::test {

namespace fs = std::filesystem;

namespace {

// Exit codes of the child: stopped at its step, work ended, never ready.
constexpr int kStopped = 0;
constexpr int kWorkEnded = 3;
constexpr int kNotReady = 5;

// Reads until the end of the pipe, which comes only when every write end is closed; the caller
// must close its own first or wait here forever.
std::string readAll(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  return text;
}

// Forks a child that runs the operation and writes a byte to the pipe when
// its work begins; the parent gets the child's id and the pipe's read end.
pid_t startChild(const Interruptible& operation, int& readyEnd) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    operation([&] {
      if (write(ends[1], "r", 1) != 1) _exit(kNotReady);
    });
    _exit(kWorkEnded);
  }
  // Without this the parent's own write end would keep the pipe open, and waitReady would hang on
  // a child that ended before its work began.
  close(ends[1]);
  readyEnd = ends[0];
  return child;
}

// False means the pipe ended without a byte: the child was gone before it was ready.
bool waitReady(int readyEnd) {
  char byte = 0;
  const bool ready = read(readyEnd, &byte, 1) == 1;
  close(readyEnd);
  return ready;
}

}  // namespace

// Empty once the work has fewer than stop steps, so a caller can raise stop until nothing is
// returned.
std::string endChildBeforeStep(int stop, const Interruptible& operation) { return runToStep(stop, operation).endedBefore; }

// With stop 0 the work runs to its end in this process and steps holds the count. With stop 3 a
// child does two steps and exits before the third, and endedBefore names that step and its file;
// steps stays 0 then, as the counting took place in the child's memory.
StepRun runToStep(int stop, const Interruptible& operation) {
  StepRun run;
  const bool inChild = stop > 0;
  int ends[2] = {-1, -1};
  if (inChild && pipe(ends) != 0) return {0, "no pipe"};
  // The count and the children run the work from this one call of the
  // operation, so that their allocations share their call stacks.
  const pid_t child = inChild ? fork() : 0;
  if (child == 0) {
    if (inChild) close(ends[0]);
    operation([&] {
      // Set only when the work begins, so the file steps of opening the collection do not count.
      setFileStepHook([&](const char* step, const std::string& path) {
        if (++run.steps < stop || !inChild) return;
        const std::string what = std::string(step) + " " + fs::path(path).filename().string();
        if (write(ends[1], what.data(), what.size()) < 0) _exit(4);
        _exit(kStopped);
      });
    });
    // The hook refers to local variables of this call and must be gone before they are.
    setFileStepHook(nullptr);
    if (inChild) _exit(kWorkEnded);
    return run;
  }
  close(ends[1]);
  const std::string what = readAll(ends[0]);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) run.endedBefore = "child crashed";
  else if (WEXITSTATUS(status) != kWorkEnded) run.endedBefore = WEXITSTATUS(status) == kStopped ? what : "child failed";
  return run;
}

bool killChildAfter(std::chrono::microseconds delay, const Interruptible& operation) {
  int readyEnd = -1;
  const pid_t child = startChild(operation, readyEnd);
  if (child < 0) return false;
  if (waitReady(readyEnd)) std::this_thread::sleep_for(delay);
  // A child that has already ended keeps its id until waitpid, so the signal cannot hit another
  // process; the result is then false, since the child exited by itself.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::chrono::microseconds workDuration(const Interruptible& operation) {
  int readyEnd = -1;
  const pid_t child = startChild(operation, readyEnd);
  waitReady(readyEnd);
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(child, &status, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

std::map<std::string, std::string> stationFileBytes(const std::string& base) {
  std::map<std::string, std::string> files;
  // The placeholder keeps a missing file apart from an empty one in comparisons.
  for (const char* ext : {".var", ".hob", ".dob"}) files[ext] = fs::exists(base + ext) ? readFile(base + ext) : "(none)";
  return files;
}

std::string whichState(const std::map<std::string, std::string>& now, const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  // Before is tested first, so a change that alters no byte counts as before.
  if (now == before) return "before";
  if (now == after) return "after";
  std::string text = "neither:";
  for (const auto& [ext, bytes] : now) {
    const size_t stations = bytes.find("Nstat:");
    // The text names each file in turn, as in "neither: .dob as before .hob changed .var as
    // after", followed by the station count line where a file has one.
    text += " " + ext + (bytes == before.at(ext) ? " as before" : bytes == after.at(ext) ? " as after" : " changed");
    if (stations != std::string::npos) text += " (" + bytes.substr(stations, bytes.find('\n', stations) - stations) + ")";
  }
  return text;
}

// The upper bound is at least 1, so that a span of 0 still leaves a range to draw from.
KillTimes::KillTimes(std::chrono::microseconds span)
    : seed_(std::random_device{}()), random_(seed_), spread_(0, std::max<long>(1, static_cast<long>(span.count()))) {}

}  // namespace qel::test
