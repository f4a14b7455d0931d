#pragma once
// A long pass over stations or samples lets the user interface run (Escape,
// repaints) and moves its progress bar by the clock, a few times per 100 ms,
// however long one step takes: events let through at every station would
// cost a pass of cheap steps more than its own work.
//
// The clock is read at every step, which costs little beside a step that
// reads a station. A pass whose steps all cost about the same little (a
// header each) may read it only every so many steps, as many as keep the
// looks a small part of the interval apart at the pace its steps go.
#include <chrono>
#include <cstdint>

namespace qel {

class CollectionHost;

// The steps between two looks at the clock of a pass whose every step costs
// about the same little (a station header read, a point gridded): at a
// tenth of a microsecond a step the clock then costs about a hundredth of
// the pass.
inline constexpr int64_t kCheapStepsPerLook = 64;

// The steps between two looks at the clock, at most, of a pass whose every
// step reads one station and writes or computes what it holds (an export, a
// listing). Such a step costs a microsecond or more, the clock some tens of
// nanoseconds on a virtual machine: read at every station it would cost a
// small export a twentieth of its time. The looks still come about an eighth
// of the interval apart where the stations take long, and a station that
// suddenly costs much more delays a turn by at most as many.
inline constexpr int64_t kStationStepsPerLook = 16;

class EventPacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = Clock::time_point (*)();

  // total: the steps of the pass; the progress bar shows done / total (0
  // leaves it alone). The interval is the host's. stepsPerLook: the most
  // steps between two looks at the clock, 1 unless the steps are cheap and
  // even (a step that suddenly costs much more delays a turn by as many).
  // now: the clock; the pacing clock unless given.
  explicit EventPacer(CollectionHost& host, int64_t total, int64_t stepsPerLook = 1, Now now = nullptr);

  // At each step of the pass, done steps finished: once the interval has
  // passed since the pass began or last let events through, moves the bar
  // and lets events through; true then.
  bool step(int64_t done) {
    if (!due()) return false;
    turn(done);
    return true;
  }
  // Whether the interval has passed.
  bool due() { return --untilLook_ <= 0 && look(); }
  // Moves the bar to done / total and lets events through, now; the next
  // turn is due an interval after this one ends.
  void turn(int64_t done);

 private:
  bool look();

  CollectionHost& host_;
  int64_t total_;
  int64_t mostStepsPerLook_;
  Now now_;
  Clock::duration interval_;
  Clock::time_point lastTurn_;
  Clock::time_point lastLook_;
  int64_t lookEvery_ = 1;  // steps between two looks at the clock
  int64_t untilLook_ = 1;
};

// The clock of every pass not given one: the steady clock, or the one set
// here (nullptr: the steady clock again). A test of a command of the window
// sets a clock that moves on at each look, so that the command's turns
// come after as much work on any machine.
void setPacingClock(EventPacer::Now now);

}  // namespace qel
