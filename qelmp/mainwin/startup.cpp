#include "qelmp/mainwin/startup.h"

#include "platform/prompter.h"
#include "qelmp/mainwin/archiveinput.h"
#include "qelmp/mainwin/environment.h"
#include "qelmp/mainwin/filepaths.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startarguments.h"
#include "qelmp/mainwin/startupsteps.h"

namespace qel {
namespace {

class WindowArguments : public StartupArgumentHandler {
 public:
  explicit WindowArguments(RAppWindow& window) : window_(window) {}

  void closeMainWindow() override { window_.close(); }
  bool mainWindowClosed() const override { return window_.isHidden(); }
  void runCommandFile(const std::string& path) override { window_.executeCommandFile(toQPath(path)); }
  bool prepareArchive(std::string& path) override {
    int temporaryInput = 0;
    return prepareArchiveInput(window_.paths, window_.statusText(), path, temporaryInput) == 1;
  }
  void openFile(const std::string& path) override { startupOpenFile(window_.collection, path); }

 private:
  RAppWindow& window_;
};

}  // namespace

StartupResult runStartup(RAppWindow& window, const std::vector<std::string>& args, const std::string& programPath) {
  const QRect& geometry = window.settings.geometry;
  window.resize(geometry.width(), geometry.height());
  window.move(geometry.left(), geometry.top());
  if (window.settings.startMaximized)
    window.showMaximized();
  else
    window.show();
  window.setWindowTitle(gAppName);

  window.createMenuBar();
  if (setupEnvironment(window.paths, programPath, window.statusText()) == 0 || window.paths.installDir.empty()) {
    platform::showMessage(platform::MessageIcon::Information, "Bad QEL installation...",
                          "See installation instructions on how to install and setup QEL.");
    window.close();
    return StartupResult::BadInstallation;
  }

  startupLoadDefaultPalette();
  window.showLogo();
  startupReadAtmosphericHistories(window.paths, window.collection);
  startupInitNeutralDensity(window.neutralDensity, window.collection);
  window.installDerivedVariableDialogs();

  WindowArguments handler(window);
  return walkStartupArguments(args, handler) ? StartupResult::Running : StartupResult::Closed;
}

}  // namespace qel
