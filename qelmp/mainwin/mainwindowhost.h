#pragma once
// The main window as the collection store and the installation set-up see
// it: directories and names, the status text, progress with its abort flag
// and the caption.
#include <functional>
#include <string>

#include "qelmp/collection/collection_host.h"
#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/statustext.h"

namespace qel {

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
  RunStatus& runStatus() override;
  void showStateHint(int hint) override;
  void processPendingEvents() override;
  // With the progress window of cancellablewait.h, also while a command file runs.
  bool waitCancellable(const std::string& message, const std::function<bool()>& finished) override;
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
};

}  // namespace qel
