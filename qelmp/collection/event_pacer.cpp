/*
 * Spaces out clock readings and event turns in a long pass: look() measures the pace and sets how
 * many steps go by before the next reading, and turn() restarts both time marks after the events
 * have run.
 */
#include "qelmp/collection/event_pacer.h"

#include <algorithm>

#include "qelmp/collection/collection_host.h"
#include "qelmp/common/run_status.h"

namespace qel {
namespace {

EventPacer::Now pacingClock = &EventPacer::Clock::now;

}  // namespace

void setPacingClock(EventPacer::Now now) { pacingClock = now ? now : &EventPacer::Clock::now; }

// The clock must be initialized before the time marks that call it, so the order of the members
// matters.
EventPacer::EventPacer(CollectionHost& host, int64_t total, int64_t stepsPerLook, Now now)
    : host_(host),
      total_(total),
      mostStepsPerLook_(std::max<int64_t>(stepsPerLook, 1)),
      now_(now ? now : pacingClock),
      interval_(host.eventInterval()),
      lastTurn_(now_()),
      lastLook_(lastTurn_) {}

bool EventPacer::look() {
  const Clock::time_point now = now_();
  const Clock::duration sinceLook = now - lastLook_;
  lastLook_ = now;
  // Looks about an eighth of the interval apart.
  const Clock::duration target = interval_ / 8;
  // With an interval of 100 ms the target is 12.5 ms: 16 steps that took 50 ms become 16 * 12.5 /
  // 50 = 4. Below 6.25 ms the step count doubles instead, up to its limit.
  if (sinceLook > 2 * target)
    lookEvery_ = std::max<int64_t>(1, lookEvery_ * target.count() / std::max<Clock::rep>(sinceLook.count(), 1));
  else if (sinceLook < target / 2)
    lookEvery_ = std::min(lookEvery_ * 2, mostStepsPerLook_);
  untilLook_ = lookEvery_;
  return now - lastTurn_ >= interval_;
}

void EventPacer::turn(int64_t done) {
  if (total_ > 0) host_.runStatus().setProgress(static_cast<int>(std::clamp<int64_t>(done, 0, total_) * 100 / total_));
  host_.processPendingEvents();
  // What the events took (a question answered, a repaint) is no step's pace.
  lastTurn_ = lastLook_ = now_();
}

}  // namespace qel
