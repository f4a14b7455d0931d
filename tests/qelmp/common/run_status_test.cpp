/*
 * Checks what the run status tells its display and what it puts back when a progress ends. A
 * recording display turns each call into a line of text, so a test can compare the order of calls
 * as well as their values. The fixture attaches it, brings the status to idle with the text
 * "Ready" and then empties the record. The last test runs the status with no display at all.
 */
#include "qelmp/common/run_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qelmp/common/runstate.h"

namespace qel::test {
namespace {

// Every call the display gets, in order, as one line each.
class RecordingDisplay final : public RunStatusDisplay {
 public:
  void runStateChanged(int from, int to) override {
    calls.push_back("state " + std::to_string(from) + ">" + std::to_string(to));
  }
  void showStatusText(const std::string& text, StatusPaint paint) override {
    // The paint mode goes into the line too, so a text shown at once and one left for later do not
    // compare equal.
    calls.push_back((paint == StatusPaint::Now ? "text now " : "text later ") + text);
  }
  void progressStarted(const std::string& message) override { calls.push_back("start " + message); }
  void progressMoved(int percent) override { calls.push_back("move " + std::to_string(percent)); }
  void progressEnded(const std::string& restoredText, int restoredState) override {
    calls.push_back("end " + restoredText + " " + std::to_string(restoredState));
  }
  std::vector<std::string> calls;
};

class RunStatusTest : public ::testing::Test {
 protected:
  // The record is emptied last, because setting the state and the text has already called the
  // display. Each test then sees only its own calls.
  RunStatusTest() {
    status.setDisplay(&display);
    status.setRunState(kRunIdle);
    status.setStatusText("Ready");
    display.calls.clear();
  }
  RunStatus status;
  RecordingDisplay display;
};

// The window paints the canvas when a long operation starts, before the
// run state takes the current station's markers off it, and puts the text
// back before the state that shows them again.
TEST_F(RunStatusTest, TheDisplayHearsOfAProgressBeforeItsRunStateChanges) {
  status.startProgress("Sorting stations ...");
  status.setProgress(40);
  status.endProgress();
  // State 1 is idle and 5 the long operation. No "text" line appears, because the message travels
  // with the start call and the old text with the end call.
  EXPECT_EQ(display.calls, (std::vector<std::string>{"start Sorting stations ...", "state 1>5", "move 40",
                                                     "end Ready 1", "state 5>1"}));
}

// Each start keeps the text and state it finds. The inner end therefore goes back to "Importing
// ..." and stays in the long operation, and only the outer end reaches "Ready" and idle.
TEST_F(RunStatusTest, NestedProgressEachEndRestoresItsOwnStart) {
  status.setAbortFlag(true);
  status.startProgress("Importing ...");
  EXPECT_FALSE(status.abortFlag());
  // Raised again between the two starts, so the inner start has a flag to clear.
  status.setAbortFlag(true);
  status.startProgress("Reading station 3 ...");
  EXPECT_FALSE(status.abortFlag()) << "each start clears the flag";
  EXPECT_EQ(status.statusText(), "Reading station 3 ...");
  status.endProgress();
  EXPECT_EQ(status.statusText(), "Importing ...");
  EXPECT_EQ(status.runState(), kRunLongOperation);
  EXPECT_TRUE(status.progressRunning());
  status.endProgress();
  EXPECT_EQ(status.statusText(), "Ready");
  EXPECT_EQ(status.runState(), kRunIdle);
  EXPECT_FALSE(status.progressRunning());
}

TEST_F(RunStatusTest, AnEndWithoutAStartChangesNothing) {
  // Zoom instead of the fixture's idle, so an end that wrongly restored idle would show.
  status.setRunState(kRunZoom);
  display.calls.clear();
  status.endProgress();
  EXPECT_TRUE(display.calls.empty());
  EXPECT_EQ(status.runState(), kRunZoom);
  EXPECT_EQ(status.statusText(), "Ready");
}

TEST_F(RunStatusTest, TextsAreShownAsAskedAndKept) {
  status.setStatusText("Move Canvas ...", StatusPaint::Later);
  // Called without a paint mode, which the record below shows as "text now".
  status.setStatusText("Ready");
  EXPECT_EQ(display.calls, (std::vector<std::string>{"text later Move Canvas ...", "text now Ready"}));
  EXPECT_EQ(status.statusText(), "Ready");
}

TEST(RunStatusWithoutDisplay, KeepsItsStateAlone) {
  RunStatus status;
  EXPECT_EQ(status.runState(), kRunNoCollection);
  EXPECT_EQ(status.batchMode(), 1);
  // The progress begins as this object is built, so the state and text are already changed when
  // they are checked below.
  ScopedProgress progress(status, "Gridding ...");
  progress.setProgress(50);
  EXPECT_EQ(status.runState(), kRunLongOperation);
  EXPECT_EQ(status.statusText(), "Gridding ...");
}

}  // namespace
}  // namespace qel::test
