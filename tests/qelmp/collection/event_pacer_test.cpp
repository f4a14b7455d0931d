// A long pass lets events through and moves its bar by the clock, on a
// clock the test turns: turns come an interval apart whatever one step
// costs, the bar shows the steps done at each, a pass shorter than the
// interval lets none through, and a pass of cheap even steps reads the
// clock rarely, one of stations every few.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/headless_collection_host.h"

namespace qel::test {
namespace {

using Clock = EventPacer::Clock;
using Nanoseconds = std::chrono::nanoseconds;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;
// An interval as the window's.
constexpr milliseconds kInterval(25);

Clock::time_point fakeNow;
int64_t clockReads = 0;

Clock::time_point readFakeClock() {
  ++clockReads;
  return fakeNow;
}

struct Turn {
  Nanoseconds at;  // since the pass began
  int bar;
  int64_t done;
};

struct PacedPass {
  std::vector<Turn> turns;
  int64_t clockReads = 0;

  // The largest time between the pass's start or a turn and the next turn.
  Nanoseconds longestWait() const {
    Nanoseconds longest{0}, last{0};
    for (const Turn& t : turns) {
      longest = std::max(longest, t.at - last);
      last = t.at;
    }
    return longest;
  }
};

// A pass of `steps` steps, step i taking cost(i), on a host of the given
// interval.
template <class Cost>
PacedPass runPass(std::chrono::milliseconds interval, int64_t steps, int64_t stepsPerLook, Cost cost) {
  HeadlessCollectionHost host("");  // no file is made
  host.eventsEvery = interval;
  PacedPass pass;
  const Clock::time_point start = fakeNow;
  int64_t done = 0;
  host.onEvents = [&](int) { pass.turns.push_back({fakeNow - start, host.lastProgress, done}); };
  clockReads = 0;
  EventPacer events(host, steps, stepsPerLook, &readFakeClock);
  for (; done < steps; ++done) {
    fakeNow += cost(done);
    events.step(done + 1);
  }
  pass.clockReads = clockReads;
  return pass;
}

TEST(EventPacerTest, TurnsComeAnIntervalApartWhateverAStepCosts) {
  struct Case {
    const char* name;
    Nanoseconds step;
    int64_t stepsPerLook;
    Nanoseconds longestWait;  // what the pacing allows at most
  };
  const Case cases[] = {
      {"header reads", Nanoseconds(100), kCheapStepsPerLook, kInterval + 64 * Nanoseconds(100)},
      {"stations read and written", microseconds(2), 1, kInterval + microseconds(2)},
      {"stations exported, the clock read every few", microseconds(2), kStationStepsPerLook,
       kInterval + kStationStepsPerLook * microseconds(2)},
      {"a gridded row", milliseconds(10), 1, milliseconds(30)},
      {"a slow remote station", milliseconds(60), 1, milliseconds(60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t steps = milliseconds(500) / c.step;
    const PacedPass pass = runPass(kInterval, steps, c.stepsPerLook, [&](int64_t) { return c.step; });
    EXPECT_LE(pass.longestWait(), c.longestWait);
    for (size_t i = 1; i < pass.turns.size(); ++i) EXPECT_GE(pass.turns[i].at - pass.turns[i - 1].at, kInterval) << i;
    // A turn every interval, or every step where a step takes longer.
    const Nanoseconds each = std::max<Nanoseconds>(kInterval, c.step);
    EXPECT_GE(static_cast<int64_t>(pass.turns.size()), steps * c.step / c.longestWait - 1);
    EXPECT_LE(static_cast<int64_t>(pass.turns.size()), steps * c.step / each);
  }
}

TEST(EventPacerTest, TheBarShowsTheStepsDoneAtEachTurn) {
  const PacedPass pass = runPass(kInterval, 1000, 1, [](int64_t) { return milliseconds(1); });
  ASSERT_FALSE(pass.turns.empty());
  for (const Turn& t : pass.turns) EXPECT_EQ(t.bar, static_cast<int>((t.done + 1) * 100 / 1000)) << t.done;
}

TEST(EventPacerTest, APassShorterThanTheIntervalLetsNoEventsThrough) {
  EXPECT_TRUE(runPass(kInterval, 20000, 1, [](int64_t) { return microseconds(1); }).turns.empty());
}

// A pass not given a clock reads the one set for every pass, and the steady
// clock again once that is cleared.
TEST(EventPacerTest, APassNotGivenAClockReadsThePacingClock) {
  HeadlessCollectionHost host("");  // no file is made
  host.eventsEvery = kInterval;
  int turns = 0;
  host.onEvents = [&](int) { ++turns; };
  clockReads = 0;
  setPacingClock(&readFakeClock);
  EventPacer paced(host, 10);
  for (int64_t done = 1; done <= 10; ++done) {
    fakeNow += kInterval;
    paced.step(done);
  }
  setPacingClock(nullptr);
  EXPECT_EQ(turns, 10);
  const int64_t reads = clockReads;
  EXPECT_GE(reads, 10);
  EventPacer(host, 10).step(1);
  EXPECT_EQ(clockReads, reads);
}

TEST(EventPacerTest, WithoutAnIntervalEveryStepLetsEventsThrough) {
  EXPECT_EQ(runPass(milliseconds(0), 50, 1, [](int64_t) { return microseconds(1); }).turns.size(), 50u);
}

TEST(EventPacerTest, CheapEvenStepsReadTheClockRarely) {
  const int64_t steps = 1000000;
  const PacedPass cheap = runPass(kInterval, steps, kCheapStepsPerLook, [](int64_t) { return Nanoseconds(100); });
  EXPECT_LE(cheap.clockReads, steps / 32);
  EXPECT_EQ(cheap.turns.size(), 3u);  // 100 ms of steps
  // Steps that read whole stations look at the clock at every step.
  EXPECT_GE(runPass(kInterval, 1000, 1, [](int64_t) { return Nanoseconds(100); }).clockReads, 1000);
}

// Steps that read and write a station each read the clock every few
// stations, and still let events through an interval apart.
TEST(EventPacerTest, StationStepsReadTheClockEveryFewStations) {
  const int64_t steps = 100000;
  const PacedPass pass = runPass(kInterval, steps, kStationStepsPerLook, [](int64_t) { return microseconds(1); });
  EXPECT_LE(pass.clockReads, steps / (kStationStepsPerLook / 2));
  EXPECT_EQ(pass.turns.size(), 3u);  // 100 ms of steps
}

// Steps that suddenly cost much more: the wait for the next turn is
// bounded by the steps between two looks.
TEST(EventPacerTest, ASuddenlySlowerStepDelaysATurnByTheStepsBetweenLooks) {
  const int64_t cheap = 1000000;
  const auto cost = [&](int64_t i) { return i < cheap ? Nanoseconds(100) : Nanoseconds(milliseconds(2)); };
  for (int64_t stepsPerLook : {int64_t{1}, kStationStepsPerLook, kCheapStepsPerLook}) {
    SCOPED_TRACE(stepsPerLook);
    const PacedPass pass = runPass(kInterval, cheap + 200, stepsPerLook, cost);
    EXPECT_LE(pass.longestWait(), kInterval + stepsPerLook * milliseconds(2));
  }
}

// A turn that takes long (a question answered) does not count as steps'
// time: the next turn comes an interval after it ends.
TEST(EventPacerTest, TheNextTurnIsAnIntervalAfterTheLastEnds) {
  HeadlessCollectionHost host("");  // no file is made
  host.eventsEvery = kInterval;
  std::vector<Clock::time_point> turnsEnd;
  host.onEvents = [&](int) {
    fakeNow += seconds(3);  // the user answers a question
    turnsEnd.push_back(fakeNow);
  };
  EventPacer events(host, 0, 1, &readFakeClock);
  std::vector<Clock::time_point> turnsStart;
  for (int i = 0; i < 100; ++i) {
    fakeNow += milliseconds(1);
    const Clock::time_point before = fakeNow;
    if (events.step(i)) turnsStart.push_back(before);
  }
  ASSERT_GE(turnsStart.size(), 2u);
  for (size_t i = 1; i < turnsStart.size(); ++i) EXPECT_EQ(turnsStart[i] - turnsEnd[i - 1], kInterval);
}

}  // namespace
}  // namespace qel::test
