// Keys on the main window, files dropped on it and context menus.
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/interactive.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {
namespace {

// Sends made-up key, drag, drop and menu events straight to the main window and checks what they
// leave behind: the current station and sample, the abort flag, the key buffer, the open
// collection or the stored command. The global idle flag decides where keys go: with 1 they act on
// the window, with 0 they are kept for a point entry. The navigation tests send presses, while the
// command and point entry tests send releases. View hooks replaced by counting lambdas stand in
// for drawing. Events are delivered synchronously, so each check can follow its event directly.
class KeysTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    mCGS.idle = 1;
    bromlet::KBInitialize();
  }
  // One test leaves idle at 0, so it is put back before the base class takes the window down.
  void TearDown() override {
    mCGS.idle = 1;
    MainWindowTest::TearDown();
  }

  // A collection of `stations` stations, all selected by the station map,
  // station 1 current at sample 0.
  void openCollection(int stations) {
    // The maker takes the path without an extension, and the collection is then opened through its
    // .var file. A failed ASSERT here ends only this helper, and the calling test goes on.
    makeCollection(temp, root.file("keys"), stations);
    ASSERT_EQ(window->session().collection.openFile(root.file("keys.var")), 0);
    ASSERT_EQ(window->session().collection.selection.validCount, stations);
    window->session().currentStation.select(window->session().collection, 1, 0);
    ASSERT_EQ(window->session().currentStation.cursor().index, 1);
  }

  // sendEvent handles the event before it returns and does not take ownership, so the event can
  // live on the stack.
  void press(int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
  }
  void release(int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
  }
  int station() const { return window->session().currentStation.cursor().index; }
  int sample() const { return window->session().currentStation.cursor().sample; }
  // The current station as if it held n samples, at sample s.
  void samples(int n, int s) {
    // Only the sample count and the cursor change, not the stored values, so this suits tests of
    // index stepping alone. n must fit in 16 bits.
    window->session().currentStation.station().count[1] = static_cast<int16_t>(n);
    window->session().currentStation.cursor().sample = s;
  }
};

TEST_F(KeysTest, LeftAndRightWrapThroughTheSelectedStations) {
  openCollection(3);
  press(Qt::Key_Left);
  EXPECT_EQ(station(), 3) << "left of the first is the last";
  press(Qt::Key_Right);
  EXPECT_EQ(station(), 1) << "right of the last is the first";
  press(Qt::Key_Right);
  EXPECT_EQ(station(), 2);
  EXPECT_EQ(sample(), 0) << "the sample is kept";
  // Station indices start at 1, and -1 means that no station is current.
  window->session().currentStation.cursor().index = -1;
  press(Qt::Key_Right);
  EXPECT_EQ(station(), 1) << "without a current station Right starts at the first";
}

// Each row: samples, start sample, key, sample after it.
TEST_F(KeysTest, SampleKeysStepAndWrap) {
  // The page step depends on the number of samples: 5 to 7 is a step of 2 with 20 samples, 5 to 10
  // a step of 5 with 40. Passing an end lands on the opposite end, not on the remainder: 19 + 2 =
  // 21 of 20 samples gives 0, where a modulo would give 1.
  openCollection(2);
  const struct {
    int n, from, key, to;
  } cases[] = {
      {20, 5, Qt::Key_PageDown, 7},   {40, 5, Qt::Key_PageDown, 10}, {20, 19, Qt::Key_PageDown, 0},
      {20, 1, Qt::Key_PageUp, 19},    {40, 20, Qt::Key_PageUp, 15},  {5, 3, Qt::Key_PageDown, 0},
      {10, 0, Qt::Key_Up, 9},         {10, 9, Qt::Key_Down, 0},      {10, 4, Qt::Key_Down, 5},
      {10, 4, Qt::Key_Home, 0},       {10, 4, Qt::Key_End, 9},
  };
  for (const auto& c : cases) {
    samples(c.n, c.from);
    press(c.key);
    EXPECT_EQ(sample(), c.to) << c.n << " samples from " << c.from << ", key " << c.key;
  }
}

TEST_F(KeysTest, SamplesStayWithoutACurrentSampleOrOnSurfaces) {
  openCollection(2);
  // A sample of -1 means none is current, and none of the six keys may pick one.
  samples(10, -1);
  for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) press(key);
  EXPECT_EQ(sample(), -1);
  window->session().runStatus.setViewMode(kViewSurface);
  samples(10, 4);
  for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) press(key);
  EXPECT_EQ(sample(), 4);
  press(Qt::Key_Right);
  EXPECT_EQ(station(), 2) << "stations still step";
}

TEST_F(KeysTest, DuringAPointEntryKeysGoToTheKeyBuffer) {
  openCollection(3);
  mCGS.idle = 0;
  press(Qt::Key_Right);
  EXPECT_EQ(station(), 1);
  release(Qt::Key_Return, "\r");
  release(Qt::Key_Escape, "\x1b");
  release(Qt::Key_P, "p");
  int type = -9, one = 0, two = 0;
  const int expected[] = {bromlet::kKeyEnter, bromlet::kKeyEscape, 'p'};
  // Keys come out in the order they went in. The first code read is Enter, which shows that the
  // earlier press of Right put nothing in the buffer.
  for (int code : expected) {
    ASSERT_FALSE(bromlet::KBEmpty);
    bromlet::KBGetKey(&type, &one, &two);
    EXPECT_EQ(type, bromlet::kKeyTyped);
    EXPECT_EQ(one, code);
  }
  EXPECT_TRUE(bromlet::KBEmpty);
}

TEST_F(KeysTest, PlotKeyReplotsAndTogglesThePopupWindow) {
  std::vector<std::string> calls;
  window->viewHooks().plotCurrentStation = [&] { calls.push_back("plot"); };
  window->viewHooks().togglePopupWindow = [&] { calls.push_back("popup"); };
  release(Qt::Key_P, "p");
  release(Qt::Key_Y, "y");
  // Two releases give three calls, and the vector keeps their order, so a missing, extra or early
  // call fails.
  EXPECT_EQ(calls, (std::vector<std::string>{"plot", "popup", "popup"}));
}

TEST_F(KeysTest, EscapeAbortsOnlyLongOperations) {
  const struct {
    int state;
    bool aborts;
  } cases[] = {{kRunIdle, false}, {kRunLongOperation, true}, {kRunOutliers, true}, {kRunNoCollection, false}};
  for (const auto& c : cases) {
    // Cleared for each row, or the true left by the outlier row would still be there in the last
    // row, which expects false.
    window->session().runStatus.setAbortFlag(false);
    window->session().runStatus.setRunState(c.state);
    release(Qt::Key_Escape, "\x1b");
    EXPECT_EQ(window->session().runStatus.abortFlag(), c.aborts) << "run state " << c.state;
  }
}

// Delete acts in run state 1 in the MAP and STATION modes; only STATION
// replots the data windows, and only when the station was picked.
TEST_F(KeysTest, DeleteTakesTheStationOffThePickedStations) {
  const struct {
    int mode, state;
    bool picked;
    int removals, replots;
  } cases[] = {{kViewStation, kRunIdle, true, 1, 1},    {kViewStation, kRunIdle, false, 1, 0},
               {kViewMap, kRunIdle, true, 1, 0},        {kViewScatter, kRunIdle, true, 0, 0},
               {kViewStation, kRunLongOperation, true, 0, 0}};
  for (const auto& c : cases) {
    int removals = 0, replots = 0;
    // The hook's return value tells the window whether the station was picked: in STATION mode
    // true leads to one replot and false to none. Both hooks are set anew for each row because
    // they refer to that row's counters.
    window->viewHooks().removeCurrentPickedStation = [&] {
      ++removals;
      return c.picked;
    };
    window->viewHooks().replotDataWindows = [&] { ++replots; };
    window->session().runStatus.setViewMode(c.mode);
    window->session().runStatus.setRunState(c.state);
    release(Qt::Key_Delete);
    EXPECT_EQ(removals, c.removals) << "mode " << c.mode << " state " << c.state;
    EXPECT_EQ(replots, c.replots) << "mode " << c.mode << " state " << c.state;
  }
}

TEST(DroppedFileName, AddressesGiveTheirFiles) {
  // %7c decodes to a bar, which stands for the colon of a drive, and the slash before the drive
  // goes; without a drive the leading slash stays. Of several addresses only the first is taken,
  // and text without "file:" gives an empty name.
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"file:///C%7c/data/x.var", "C:/data/x.var"},
      {"file:///home/ann/a24.var\r\nfile:///home/ann/b.var", "/home/ann/a24.var"},
      {"file:///home/ann/my%20data.nc", "/home/ann/my data.nc"},
      {"/home/ann/a24.var", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(droppedFileName(c.text), c.name) << c.text;
}

TEST_F(KeysTest, ADroppedCollectionIsOpened) {
  makeCollection(temp, root.file("dropped"), 2);
  // The drag and drop events keep only a pointer to this data, so it must outlive both.
  QMimeData data;
  data.setText(QString::fromStdString("file://" + root.file("dropped.var")));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("dropped"));
}

TEST_F(KeysTest, DropsWithoutAKnownExtensionOrAddressAreRefused) {
  QMimeData picture;
  picture.setText("file:///home/ann/map.png");
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  EXPECT_FALSE(enter.isAccepted());

  // This collection exists and has a known extension, so the missing "file:" alone keeps it from
  // being opened.
  makeCollection(temp, root.file("plain"), 1);
  QMimeData plain;
  plain.setText(QString::fromStdString(root.file("plain.var")));
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  EXPECT_EQ(window->session().collection.isOpen, 0) << "no \"file:\", nothing opened";
  EXPECT_TRUE(prompter.prompts().empty());
}

class ContextMenuTest : public KeysTest {
 protected:
  // Runs the menu; chooses its first item, or dismisses it.
  void runMenu(bool choose) {
    QMenu popup;
    popup.addAction("refused")->setData(cmd::OpenRemoteFile);
    // Stays -1 if the timer never fires, which the check for 1 after the menu would catch.
    int activeWhileOpen = -1;
    // execPopupMenu returns only after the menu has closed, so the menu has to be worked from
    // inside its event loop. A zero timer started beforehand fires there.
    QTimer::singleShot(0, [&] {
      activeWhileOpen = window->menuState().contextMenuActive;
      QWidget* open = QApplication::activePopupWidget();
      ASSERT_NE(open, nullptr);
      if (!choose) {
        qobject_cast<QMenu*>(open)->close();
        return;
      }
      // The menu opens with no item highlighted: Down moves to the first one and Return triggers
      // it.
      for (int key : {Qt::Key_Down, Qt::Key_Return}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(open, &event);
      }
    });
    window->execPopupMenu(&popup, QPoint(10, 10));
    EXPECT_EQ(activeWhileOpen, 1);
    EXPECT_EQ(window->menuState().contextMenuActive, 0);
  }
};

// The item chosen is dispatched: 40004 is one the command rules always
// refuse, which leaves it stored.
TEST_F(ContextMenuTest, TheChosenItemIsDispatched) {
  runMenu(true);
  EXPECT_EQ(window->menuState().selectedId, cmd::OpenRemoteFile);
}

TEST_F(ContextMenuTest, ADismissedMenuDispatchesNothing) {
  // Starts from a real command, so that finding kNoCommand afterwards proves the dismissal cleared
  // it.
  window->menuState().selectedId = cmd::OpenCollection;
  runMenu(false);
  EXPECT_EQ(window->menuState().selectedId, kNoCommand);
  EXPECT_TRUE(prompter.prompts().empty());
}

}  // namespace
}  // namespace qel::test
