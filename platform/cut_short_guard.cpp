#include "platform/cut_short_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace qel::platform {

namespace {

// The handler reads the ranges while the owners of guards come and go: a
// range is whole from the moment its end is set until its end is cleared.
struct GuardedRange {
  std::atomic<bool> taken{false};
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> cutShort{false};
};
std::array<GuardedRange, 16> guardedRanges;
uintptr_t pageBytes = 4096;
struct sigaction handlerBefore {};

void onBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (GuardedRange& range : guardedRanges) {
    if (at < range.begin.load() || at >= range.end.load()) continue;
    // The page the file lost becomes one of zeros; the read is made again there.
    void* page = reinterpret_cast<void*>(at & ~(pageBytes - 1));
    if (::mmap(page, pageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
    range.cutShort.store(true);
    return;
  }
  // Not a guarded read: the handler from before takes it, or the system's,
  // under which the read made again ends the process.
  if ((handlerBefore.sa_flags & SA_SIGINFO) != 0 && handlerBefore.sa_sigaction) {
    handlerBefore.sa_sigaction(signal, info, context);
  } else if (handlerBefore.sa_handler != SIG_DFL && handlerBefore.sa_handler != SIG_IGN) {
    handlerBefore.sa_handler(signal);
  } else {
    ::sigaction(SIGBUS, &handlerBefore, nullptr);
  }
}

void installHandler() {
  pageBytes = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &handlerBefore);
}

}  // namespace

CutShortGuard::CutShortGuard(const void* begin, size_t size) {
  static std::once_flag installed;
  std::call_once(installed, installHandler);
  for (size_t s = 0; s < guardedRanges.size(); ++s) {
    GuardedRange& range = guardedRanges[s];
    if (range.taken.exchange(true)) continue;
    range.cutShort.store(false);
    range.begin.store(reinterpret_cast<uintptr_t>(begin));
    range.end.store(reinterpret_cast<uintptr_t>(begin) + size);
    slot_ = static_cast<int>(s);
    return;
  }
}

CutShortGuard::~CutShortGuard() {
  if (slot_ < 0) return;
  GuardedRange& range = guardedRanges[static_cast<size_t>(slot_)];
  range.end.store(0);
  range.begin.store(0);
  range.taken.store(false);
}

bool CutShortGuard::cutShort() const { return slot_ >= 0 && guardedRanges[static_cast<size_t>(slot_)].cutShort.load(); }

}  // namespace qel::platform
