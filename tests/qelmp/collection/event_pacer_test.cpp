// A long pass lets events through and moves its bar by the clock, on a
// clock the test turns: turns come an interval apart whatever one step
// costs, the bar shows the steps done at each, a pass shorter than the
// interval lets none through, and a pass of cheap even steps reads the
// clock rarely.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/headless_collection_host.h"

namespace qel::test {
namespace {

using namespace std::chrono_literals;
using Clock = EventPacer::Clock;
using Nanoseconds = std::chrono::nanoseconds;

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
  HeadlessCollectionHost host(::testing::TempDir());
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
      {"header reads", 100ns, kCheapStepsPerLook, 25ms + 64 * 100ns},
      {"stations read and written", 2us, 1, 25ms + 2us},
      {"a gridded row", 10ms, 1, 30ms},
      {"a slow remote station", 60ms, 1, 60ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t steps = 500ms / c.step;
    const PacedPass pass = runPass(25ms, steps, c.stepsPerLook, [&](int64_t) { return c.step; });
    EXPECT_LE(pass.longestWait(), c.longestWait);
    for (size_t i = 1; i < pass.turns.size(); ++i) EXPECT_GE(pass.turns[i].at - pass.turns[i - 1].at, 25ms) << i;
    // A turn every interval, or every step where a step takes longer.
    const Nanoseconds each = std::max<Nanoseconds>(25ms, c.step);
    EXPECT_GE(static_cast<int64_t>(pass.turns.size()), steps * c.step / c.longestWait - 1);
    EXPECT_LE(static_cast<int64_t>(pass.turns.size()), steps * c.step / each);
  }
}

TEST(EventPacerTest, TheBarShowsTheStepsDoneAtEachTurn) {
  const PacedPass pass = runPass(25ms, 1000, 1, [](int64_t) { return 1ms; });
  ASSERT_FALSE(pass.turns.empty());
  for (const Turn& t : pass.turns) EXPECT_EQ(t.bar, static_cast<int>((t.done + 1) * 100 / 1000)) << t.done;
}

TEST(EventPacerTest, APassShorterThanTheIntervalLetsNoEventsThrough) {
  EXPECT_TRUE(runPass(25ms, 20000, 1, [](int64_t) { return 1us; }).turns.empty());
}

TEST(EventPacerTest, WithoutAnIntervalEveryStepLetsEventsThrough) {
  EXPECT_EQ(runPass(0ms, 50, 1, [](int64_t) { return 1us; }).turns.size(), 50u);
}

TEST(EventPacerTest, CheapEvenStepsReadTheClockRarely) {
  const int64_t steps = 1000000;
  const PacedPass cheap = runPass(25ms, steps, kCheapStepsPerLook, [](int64_t) { return 100ns; });
  EXPECT_LE(cheap.clockReads, steps / 32);
  EXPECT_EQ(cheap.turns.size(), 3u);  // 100 ms of steps
  // Steps that read whole stations look at the clock at every step.
  EXPECT_GE(runPass(25ms, 1000, 1, [](int64_t) { return 100ns; }).clockReads, 1000);
}

// Steps that suddenly cost much more: the wait for the next turn is
// bounded by the steps between two looks.
TEST(EventPacerTest, ASuddenlySlowerStepDelaysATurnByTheStepsBetweenLooks) {
  const int64_t cheap = 1000000;
  const auto cost = [&](int64_t i) { return i < cheap ? Nanoseconds(100ns) : Nanoseconds(2ms); };
  for (int64_t stepsPerLook : {int64_t{1}, kCheapStepsPerLook}) {
    SCOPED_TRACE(stepsPerLook);
    const PacedPass pass = runPass(25ms, cheap + 200, stepsPerLook, cost);
    EXPECT_LE(pass.longestWait(), 25ms + stepsPerLook * 2ms);
  }
}

// A turn that takes long (a question answered) does not count as steps'
// time: the next turn comes an interval after it ends.
TEST(EventPacerTest, TheNextTurnIsAnIntervalAfterTheLastEnds) {
  HeadlessCollectionHost host(::testing::TempDir());
  host.eventsEvery = 25ms;
  std::vector<Clock::time_point> turnsEnd;
  host.onEvents = [&](int) {
    fakeNow += 3s;  // the user answers a question
    turnsEnd.push_back(fakeNow);
  };
  EventPacer events(host, 0, 1, &readFakeClock);
  std::vector<Clock::time_point> turnsStart;
  for (int i = 0; i < 100; ++i) {
    fakeNow += 1ms;
    const Clock::time_point before = fakeNow;
    if (events.step(i)) turnsStart.push_back(before);
  }
  ASSERT_GE(turnsStart.size(), 2u);
  for (size_t i = 1; i < turnsStart.size(); ++i) EXPECT_EQ(turnsStart[i] - turnsEnd[i - 1], 25ms);
}

}  // namespace
}  // namespace qel::test
