#pragma once
// The main window as the collection store and the installation set-up see
// it: directories and names, the status text, progress with its abort flag,
// the current station and the caption.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/collection_host.h"
#include "qelmp/mainwin/statustext.h"

namespace qel {

class ProgressGuard;
class ProgramSession;
class MainWindowUi;

class MainWindowHost final : public CollectionHost, public StatusText {
 public:
  MainWindowHost(MainWindowUi& ui, ProgramSession& session);
  ~MainWindowHost() override;
  MainWindowHost(const MainWindowHost&) = delete;
  MainWindowHost& operator=(const MainWindowHost&) = delete;

  // CollectionHost
  std::string temporaryDirectory() const override;
  std::string userName() const override;
  std::string computerName() const override;
  std::string stationFileMagic() const override;
  int batchMode() const override;
  int viewMode() const override;
  void setStatusText(const std::string& text) override;
  std::string statusText() const override { return text(); }
  void showStateHint(int hint) override;
  // Progress displays nest: each end closes the one started last.
  void startProgress(const std::string& message) override;
  void setProgress(int percent) override;
  void endProgress() override;
  void processPendingEvents() override;
  // With the progress window of cancellablewait.h, also while a command file runs.
  bool waitCancellable(const std::string& message, const std::function<bool()>& finished) override;
  bool abortFlag() const override;
  void setAbortFlag(bool on) override;
  CurrentStation& currentStation() override;
  bool showsCollection(const RCollection& collection) const override;
  void setCollectionCaption(const std::string& basePath) override;
  void collectionOpened(RCollection& collection) override;
  void releaseGazetteer() override;
  void showStartLogo() override;

  // StatusText: the status bar's message field.
  std::string text() const override;
  void setText(const std::string& text) override;

 private:
  MainWindowUi& ui_;
  ProgramSession& session_;
  std::vector<std::unique_ptr<ProgressGuard>> progress_;
};

}  // namespace qel
