// The status bar: hints, the progress display of long operations and the
// abort request.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <thread>

#include "platform/gui/paced_progress_bar.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

using StatusBarTest = MainWindowTest;

TEST(StateHints, TextsVerbatim) {
  struct Case {
    int hint;
    int viewMode;
    const char* text;
  };
  const Case cases[] = {
      {0, kViewStation, "Press 'p' to add current station to the plot."},
      {0, kViewMap, "Ready"},
      {0, kViewScatter, "Ready"},
      {1, kViewMap, "Choose File>Open to open or File>New to create a collection."},
      {2, kViewMap, "Ready"},
      {2, kViewStation, "Press 'p' to plot current station."},
      {2, kViewScatter, "Press 'p' or double-click on the map to plot."},
      {2, kViewSurface, "Press 'p' or double-click on the map to plot."},
      {4, kViewSection, "Select a collection"},
      {5, kViewStation, "Change Layout:  R-MSE-CLICK menu ..."},
      {6, kViewStation, ""},
      {-1, kViewStation, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(stateHintText(c.hint, c.viewMode), c.text) << c.hint << " " << c.viewMode;
}

TEST_F(StatusBarTest, HintsFillTheirFieldAndRememberTheMessage) {
  window->statusParts().progressLabel->setText("Win 2:  3/4");
  window->statusParts().windowLabel->setText("MAP: a24");
  window->session().runStatus.setViewMode(kViewMap);
  window->showStateHint(window->statusParts().messageLabel, 0);
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Ready");
  EXPECT_EQ(window->statusParts().lastStatusText, "Ready");
  EXPECT_EQ(window->statusParts().progressLabel->text(), "Win 2:  3/4");  // only hints 1 and 4 empty the other fields

  window->showStateHint(window->statusParts().messageLabel, 4);
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Select a collection");
  EXPECT_EQ(window->statusParts().progressLabel->text(), "");
  EXPECT_EQ(window->statusParts().windowLabel->text(), "");

  // A hint in another field still records the message field's text.
  window->session().runStatus.setStatusText("Reading stations ...");
  window->showStateHint(window->statusParts().progressLabel, 5);
  EXPECT_EQ(window->statusParts().progressLabel->text(), "Change Layout:  R-MSE-CLICK menu ...");
  EXPECT_EQ(window->statusParts().lastStatusText, "Reading stations ...");
}

TEST_F(StatusBarTest, ProgressRestoresTextStateAndCursor) {
  window->session().runStatus.setRunState(kRunIdle);
  window->session().runStatus.setStatusText("Ready");
  window->session().runStatus.setAbortFlag(true);
  {
    ScopedProgress progress(window->session().runStatus, "Sorting stations ...");
    const QList<QProgressBar*> bars = window->statusParts().progressLabel->findChildren<QProgressBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->parentWidget(), window->statusParts().progressLabel);
    EXPECT_EQ(bars[0]->maximum(), 100);
    EXPECT_EQ(window->session().runStatus.runState(), kRunLongOperation);
    EXPECT_FALSE(window->session().runStatus.abortFlag());
    EXPECT_EQ(window->statusParts().messageLabel->text(), "Sorting stations ...");
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    progress.setProgress(40);
    EXPECT_EQ(bars[0]->value(), 40);
  }
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Ready");
  EXPECT_TRUE(window->statusParts().progressLabel->findChildren<QProgressBar*>().isEmpty());
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

// A long pass moves the bar at every turn of the event loop: the bar shows
// the first value at once, then a new one at most every kBarMoveInterval,
// and a value that came sooner once the interval has passed, by the event
// loop when no further move comes.
TEST_F(StatusBarTest, TheBarShowsANewValueAtMostEveryIntervalAndTheLastOneAfterIt) {
  ScopedProgress progress(window->session().runStatus, "Exporting Station-Data ...");
  QProgressBar* bar = window->statusParts().progressLabel->findChild<QProgressBar*>();
  ASSERT_TRUE(bar);
  QElapsedTimer clock;
  clock.start();
  progress.setProgress(10);
  EXPECT_EQ(bar->value(), 10);
  progress.setProgress(20);
  progress.setProgress(30);
  if (clock.elapsed() < platform::kBarMoveInterval.count()) {
    EXPECT_EQ(bar->value(), 10);
  }
  // The wait ends when the bar shows 30; its limit only keeps a broken bar
  // from hanging the suite, however loaded the machine.
  while (bar->value() != 30 && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  EXPECT_EQ(bar->value(), 30);
  EXPECT_GE(clock.elapsed(), platform::kBarMoveInterval.count());
  // The interval passed since the bar showed 30: the next value shows at once.
  std::this_thread::sleep_for(platform::kBarMoveInterval);
  progress.setProgress(40);
  EXPECT_EQ(bar->value(), 40);
  // A value that the bar shows already holds nothing back.
  progress.setProgress(40);
  progress.setProgress(40);
  EXPECT_EQ(bar->value(), 40);
}

TEST_F(StatusBarTest, NestedProgressEachEndRestoresItsOwnStart) {
  window->session().runStatus.setRunState(kRunIdle);
  window->session().runStatus.setStatusText("Ready");
  {
    ScopedProgress outer(window->session().runStatus, "Importing ...");
    outer.setProgress(10);
    {
      ScopedProgress inner(window->session().runStatus, "Reading station 3 ...");
      EXPECT_EQ(window->statusParts().progressLabel->findChildren<QProgressBar*>().size(), 2);
    }
    // The outer bar shows its next value at once, however soon after its last.
    outer.setProgress(20);
    EXPECT_EQ(window->statusParts().progressLabel->findChild<QProgressBar*>()->value(), 20);
    EXPECT_EQ(window->session().runStatus.runState(), kRunLongOperation);
    EXPECT_EQ(window->statusParts().messageLabel->text(), "Importing ...");
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);  // the outer operation still runs
    EXPECT_EQ(window->statusParts().progressLabel->findChildren<QProgressBar*>().size(), 1);
  }
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Ready");
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

// An operation that gives up half-way through.
int operationWithEarlyReturn(RAppWindow& window, bool fail) {
  ScopedProgress progress(window.session().runStatus, "Gridding ...");
  if (fail) return 0;
  progress.setProgress(100);
  return 1;
}

TEST_F(StatusBarTest, EarlyReturnStillEndsTheProgress) {
  window->session().runStatus.setRunState(kRunIdle);
  window->session().runStatus.setStatusText("Ready");
  EXPECT_EQ(operationWithEarlyReturn(*window, true), 0);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Ready");
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(StatusBarTest, CollectionHostProgressNests) {
  CollectionHost& host = window->collectionHost();
  window->session().runStatus.setRunState(kRunIdle);
  window->session().runStatus.setStatusText("Ready");
  host.runStatus().startProgress("Opening collection ...");
  host.runStatus().startProgress("Building inventory ...");
  host.runStatus().setProgress(30);
  host.runStatus().endProgress();
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Opening collection ...");
  host.runStatus().endProgress();
  host.runStatus().endProgress();  // one end too many changes nothing
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Ready");
}

void releaseEscape(RAppWindow& window) {
  QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

TEST_F(StatusBarTest, EscapeRequestsAbortOnlyDuringLongOperationsAndOutlierInspection) {
  for (int state :
       {kRunNoCollection, kRunIdle, kRunZoom, kRunLayoutView, kRunPointEntry, kRunLongOperation, kRunOutliers}) {
    window->session().runStatus.setRunState(state);
    window->session().runStatus.setAbortFlag(false);
    releaseEscape(*window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->session().runStatus.abortFlag(), state == kRunLongOperation || state == kRunOutliers) << state;
  }
}

TEST_F(StatusBarTest, EscapeDuringALongOperationAsksBeforeAborting) {
  prompter.answer("&No");
  prompter.answer("&Yes");
  int done = 0;
  {
    ScopedProgress progress(window->session().runStatus, "Drawing station map ...");
    for (int item = 0; item < 100; ++item) {
      if (item == 10 || item == 60) releaseEscape(*window);
      QCoreApplication::processEvents();
      bool ask = window->session().runStatus.abortFlag();
      const bool stop = YesNoQuery("Really Want to Abort?", "Quelmar", &ask);
      window->session().runStatus.setAbortFlag(ask);
      if (stop) break;
      ++done;
    }
  }
  // No at item 10 went on (and cleared the flag); Yes at item 60 stopped.
  EXPECT_EQ(done, 60);
  ASSERT_EQ(prompter.prompts().size(), 2u);
  for (const RecordedPrompt& p : prompter.prompts()) EXPECT_EQ(p.text, "Really Want to Abort?");
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
}

}  // namespace
}  // namespace qel::test
