#pragma once
// A CollectionHost without a window, for batch tools and tests: the
// temporary directory is given, the names come from the platform, its run
// status shows progress and status texts by recording them, and an optional
// callback runs whenever the user interface would process events (tests use
// it to press Escape). It owns a current station and counts how often it was
// told to show it.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/common/run_status.h"

namespace qel {

class HeadlessCollectionHost : public CollectionHost, public CurrentStationListener, public RunStatusDisplay {
 public:
  // temporaryDirectory must exist; a trailing '/' is added when missing.
  explicit HeadlessCollectionHost(std::string temporaryDirectory);
  ~HeadlessCollectionHost() override;

  std::string temporaryDirectory() const override { return temporaryDirectory_; }
  std::string userName() const override { return userName_; }
  std::string computerName() const override { return computerName_; }
  std::string stationFileMagic() const override { return magic_; }
  // Its own, in view mode STATION, shown here.
  RunStatus& runStatus() override { return status_; }
  void showStateHint(int hint) override { stateHints.push_back(hint); }

  // RunStatusDisplay: records what a window would show.
  void runStateChanged(int, int) override {}
  void showStatusText(const std::string& text, StatusPaint) override { statusTexts.push_back(text); }
  void progressStarted(const std::string& message) override;
  void progressMoved(int percent) override { lastProgress = percent; }
  void progressEnded(const std::string&, int) override { progressRunning = false; }

  void processPendingEvents() override;
  std::chrono::milliseconds eventInterval() const override { return eventsEvery; }
  // Waits as the base does, and gives up when cancelWaiting (if set) says so.
  bool waitCancellable(const std::string& message, const std::function<bool()>& finished) override;

  // The current station of the collections made on this host, as a
  // session would own it.
  CurrentStation& currentStation() { return current_; }
  void currentStationChanged() override { ++currentStationShown; }
  bool showsCollection(const RCollection& collection) const override { return !shown || shown == &collection; }
  void setCollectionCaption(const std::string& basePath) override { caption = basePath; }
  void collectionOpened(RCollection&) override { ++opened; }
  void releaseGazetteer() override {}
  void showStartLogo() override { ++logos; }

  // Settings of the stand-in.
  void setStationFileMagic(std::string magic) { magic_ = std::move(magic); }
  void setNames(std::string user, std::string computer);
  // Runs at every processPendingEvents; the count of calls since the last
  // startProgress is passed.
  std::function<void(int)> onEvents;
  // How often long passes let events through: at every step unless set, so
  // that a test acts at a given station.
  std::chrono::milliseconds eventsEvery{0};
  // Asked while waitCancellable waits: true cancels, as a user would.
  std::function<bool()> cancelWaiting;
  std::vector<std::string> waitMessages;  // every message waitCancellable was given

  // What the run status showed.
  std::vector<std::string> statusTexts;
  std::vector<int> stateHints;
  std::vector<std::string> progressMessages;
  int lastProgress = -1;
  bool progressRunning = false;
  int eventCalls = 0;
  int currentStationShown = 0;
  int opened = 0;
  int logos = 0;
  std::string caption;
  const RCollection* shown = nullptr;  // the collection shown; null: every one

 private:
  static RunStatus initialStatus(RunStatusDisplay& display);

  std::string temporaryDirectory_;
  std::string userName_;
  std::string computerName_;
  std::string magic_;
  RunStatus status_ = initialStatus(*this);
  CurrentStation current_;
};

}  // namespace qel
