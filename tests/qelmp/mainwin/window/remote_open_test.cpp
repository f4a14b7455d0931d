// Opening a remote (OPeNDAP) netCDF file whose server never answers, from
// the menu and from a command file: while the program waits, a progress
// window over the main window says for what and how long, the window is
// painted, and the Cancel button ends the waiting at once; nothing is
// opened, and nothing else is said but that the command file stopped there.
// The collection open before stays open through it all, and the next open
// starts at once.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gui/qt_prompter.h"
#include "platform/prompter.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsettings.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/menu_collection_fixture.h"
#include "tests/qelmp/mainwin/window/paint_counter.h"
#include "tests/qelmp/mainwin/window/status_bar_oracle.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/silent_server.h"
#include "tests/support/test_paths.h"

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
      openWhileWaiting = window->session().collection.isOpen ? window->session().collection.paths.basePath : "";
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

  // Looks at the progress window each 50 ms while the command runs; once it
  // shows, notes what it says and cancels.
  void cancelWhenShown(QTimer& look) {
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* progress = window->findChild<QProgressDialog*>();
      if (!progress || !progress->isVisible()) return;
      look.stop();
      shownText = progress->labelText();
      progress->findChild<QPushButton*>()->click();
    });
    look.start(50);
  }

  // File > Execute Batch File with the command file at path; once the
  // progress window shows, asks the main window to paint itself, and once
  // it has, cancels. How long the command ran after the click on Cancel.
  std::chrono::steady_clock::duration runCommandFileAndCancel(const std::string& path) {
    window->show();
    int paints = 0;
    const PaintCounter counter(window.data(), paints);
    std::chrono::steady_clock::time_point cancelled{};
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* progress = window->findChild<QProgressDialog*>();
      if (!progress || !progress->isVisible()) return;
      if (shownText.isEmpty()) {
        shownText = progress->labelText();
        paints = 0;
        window->update();
        return;
      }
      if (paints == 0) return;
      look.stop();
      repainted = true;
      cancelled = std::chrono::steady_clock::now();
      progress->findChild<QPushButton*>()->click();
    });
    look.start(50);
    prompter.chooseFileResult(path);
    EXPECT_TRUE(chooseMenuItem(window->menu(MenuKey::File), kExecuteBatchFile));
    return std::chrono::steady_clock::now() - cancelled;
  }

  static constexpr int kExecuteBatchFile = cmd::ExecuteBatchFile;
  QString shownText;
  bool modal = false;
  bool repainted = false;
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
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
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
  EXPECT_EQ(window->session().collection.paths.basePath, before) << "still open after Cancel";
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();
  EXPECT_EQ(statusBarFaults(*window), "");

  makeCollection(temp, root.file("data/b12"), 2);
  prompter.chooseFileResult(root.file("data/b12.var"));
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), cmd::OpenCollection));
  // Held up, the open would wait for the watchdog to close the server (30 s).
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/b12"));
  EXPECT_EQ(window->session().collection.stationCount, 2);
}

// An address opened before is a recent file like any other: it stays in
// the list when a local collection is opened, and chosen from the File menu
// it waits behind the same progress window, whose Cancel ends it.
TEST_F(RemoteOpenTest, ARecentAddressStaysInTheListAndWaitsInSight) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  const std::string url = server.url("ctd.nc");
  ServerWatchdog watchdog(server, 30);
  writeFile(settingsFilePath(window->session().paths.homeDir), "[Recent Files]\nFile0 = " + url + "\n");
  window->session().settings.recentFiles[0] = url;
  openCollectionFromMenu();
  ASSERT_EQ(window->session().settings.recentFiles[0], root.file("data/a24"));
  EXPECT_EQ(window->session().settings.recentFiles[1], url) << "the address stays a recent file";

  QTimer look;
  cancelWhenShown(look);
  ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), cmd::RecentFile + 1));
  EXPECT_NE(shownText.toStdString().find(url), std::string::npos) << "the recent address waited in sight";
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/a24"));
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();
  EXPECT_EQ(statusBarFaults(*window), "");
}

// An address typed into the program's own open dialog, where a file name
// goes, is taken as it is and waits behind the progress window.
TEST_F(RemoteOpenTest, AnAddressTypedInTheOpenDialogIsOpened) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  const std::string url = server.url("ctd.nc");
  ServerWatchdog watchdog(server, 30);
  platform::QtPrompter real(window.data());
  platform::setPrompter(&real);
  bool typed = false, refused = false;
  QElapsedTimer clock;
  QTimer type;
  QObject::connect(&type, &QTimer::timeout, [&] {
    if (auto* progress = window->findChild<QProgressDialog*>(); progress && progress->isVisible()) {
      type.stop();
      shownText = progress->labelText();
      progress->findChild<QPushButton*>()->click();
      return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        refused = true;
        box->reject();
        return;
      }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      if (!typed) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(url));
        // Pressed from the event loop: a box the dialog opens in answer
        // runs its own loop, in which this look goes on.
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        typed = true;
        clock.start();
      } else if (refused || clock.elapsed() > 2000) {
        dialog->reject();
      }
      return;
    }
  });
  type.start(50);
  EXPECT_TRUE(chooseMenuItem(window->menu(MenuKey::File), kOpenNetCdfFile));
  type.stop();
  platform::setPrompter(&prompter);
  EXPECT_TRUE(typed);
  EXPECT_FALSE(refused) << "the dialog refused the address";
  EXPECT_NE(shownText.toStdString().find("Waiting for the server of\n" + url), std::string::npos)
      << shownText.toStdString();
  EXPECT_EQ(statusBarFaults(*window), "");
}

// The same wait reached from File > Execute Batch File: the command file's
// open waits in sight, the window is painted meanwhile, and Cancel ends it
// at once. The file stops there, told as cancelled; its next line does not
// run, and the collection open before stays.
TEST_F(RemoteOpenTest, ACommandFilesRemoteOpenWaitsInSightAndCancelEndsIt) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  const std::string url = server.url("ctd.nc");
  ServerWatchdog watchdog(server, 30);
  openCollectionFromMenu();
  const std::string commands = root.file("remote.cmd"), exported = root.file("stations.txt");
  writeFile(commands, "open_collection " + url + "\nexport_data " + exported + "\n");

  const auto afterCancel = runCommandFileAndCancel(commands);
  EXPECT_NE(shownText.toStdString().find("Waiting for the server of\n" + url + "\nto answer ..."), std::string::npos)
      << shownText.toStdString();
  EXPECT_TRUE(repainted) << "the main window was painted while the command file waited";
  EXPECT_LT(afterCancel, std::chrono::seconds(1)) << "Cancel ends the waiting at once";
  ASSERT_EQ(prompter.prompts().size(), 1u) << prompter.lastText();
  EXPECT_EQ(prompter.prompts()[0].icon, platform::MessageIcon::Information) << "a cancel is no failure";
  EXPECT_EQ(prompter.lastText(),
            "The command file stopped:\n\n" + commands + ":1: open_collection: the open was cancelled");
  EXPECT_FALSE(std::filesystem::exists(exported)) << "the line after the cancelled one did not run";
  EXPECT_EQ(window->session().collection.paths.basePath, root.file("data/a24"));
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(statusBarFaults(*window), "");

  const auto began = std::chrono::steady_clock::now();
  openCollectionFromMenu();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2)) << "the next open starts at once";
}

}  // namespace
}  // namespace qel::test
