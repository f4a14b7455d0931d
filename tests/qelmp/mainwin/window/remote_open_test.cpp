// Opening a remote (OPeNDAP) netCDF file whose server never answers: while
// the program waits, a progress window over the main window says for what
// and how long, and its Cancel button ends the waiting at once; nothing is
// opened and nothing else is said. The collection open before stays open
// through it all, and the next open starts at once.
#include <QMenu>
#include <QObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

#include "qelmp/collection/netcdf_open.h"
#include "qelmp/common/runstate.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/menu_collection_fixture.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/silent_server.h"

namespace qel::test {
namespace {

// Closes the server after seconds, or when told to: a program that waits
// for it without a way out is freed then, and the test fails instead of
// waiting for ever.
class ServerWatchdog {
 public:
  ServerWatchdog(SilentServer& server, int seconds)
      : thread_([this, &server, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          released_.wait_for(lock, std::chrono::seconds(seconds), [this] { return release_; });
          server.close();
        }) {}
  ~ServerWatchdog() { closeNow(); }
  void closeNow() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::thread thread_;
};

class RemoteOpenTest : public CollectionMenuTest {
 protected:
  // Chooses File > Open netCDF File with url while the user looks at the
  // screen and, once the progress window shows, checks what is open and
  // cancels; how long the command took.
  std::chrono::steady_clock::duration openAndCancel(const std::string& url) {
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* progress = window->findChild<QProgressDialog*>();
      if (!progress || !progress->isVisible()) return;
      look.stop();
      shownText = progress->labelText();
      modal = progress->windowModality() == Qt::WindowModal;
      openWhileWaiting = window->session().collection.isOpen ? window->session().collection.basePath : "";
      auto* cancel = progress->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      EXPECT_EQ(cancel->text(), "Cancel");
      cancel->click();
    });
    look.start(50);
    prompter.chooseFileResult(url);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(chooseMenuItem(window->menu(MenuKey::File), kOpenNetCdfFile));
    return std::chrono::steady_clock::now() - began;
  }

  QString shownText;
  bool modal = false;
  std::string openWhileWaiting;
};

TEST_F(RemoteOpenTest, WaitingForAServerShowsProgressAndCancelEndsIt) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  const std::string url = server.url("ctd.nc");
  ServerWatchdog watchdog(server, 30);

  const auto took = openAndCancel(url);

  EXPECT_NE(shownText.toStdString().find("Waiting for the server of\n" + url + "\nto answer ..."), std::string::npos)
      << shownText.toStdString();
  EXPECT_TRUE(modal) << "the main window takes no commands meanwhile";
  EXPECT_LT(took, std::chrono::seconds(10)) << "Cancel ends the waiting at once";
  EXPECT_EQ(window->session().collection.isOpen, 0);
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();
  EXPECT_EQ(window->session().runState, kRunNoCollection);
  EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr);

  EXPECT_FALSE(abandonedNetCdfOpensRunning()) << "the open given up has ended, with the server still there";
}

// The collection open before stays open while the program waits for a
// server and after the user gave up; the next open of a collection starts
// at once, although the server still never answers.
TEST_F(RemoteOpenTest, ACancelledRemoteOpenLeavesTheOpenCollectionAndHoldsNothingUp) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  ServerWatchdog watchdog(server, 30);
  openCollectionFromMenu();
  const std::string before = root.file("data/a24");

  openAndCancel(server.url("ctd.nc"));
  EXPECT_EQ(openWhileWaiting, before) << "open while the program waited";
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.basePath, before) << "still open after Cancel";
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();

  makeCollection(temp, root.file("data/b12"), 2);
  prompter.chooseFileResult(root.file("data/b12.var"));
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), 40002));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.basePath, root.file("data/b12"));
  EXPECT_EQ(window->session().collection.stationCount, 2);
}

}  // namespace
}  // namespace qel::test
