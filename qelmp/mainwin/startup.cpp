#include "qelmp/mainwin/startup.h"

#include <QRect>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/prompter.h"
#include "platform/run_folder.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/archiveinput.h"
#include "qelmp/mainwin/batchprompter.h"
#include "qelmp/mainwin/environment.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startarguments.h"
#include "qelmp/mainwin/startupsteps.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {
namespace {

class WindowArguments : public StartupArgumentHandler {
 public:
  explicit WindowArguments(RAppWindow& window) : window_(window) {}

  void closeMainWindow() override { window_.close(); }
  bool mainWindowClosed() const override { return window_.isHidden(); }
  bool runCommandFile(const std::string& path) override {
    const bool done = window_.executeCommandFileAndExit(toQPath(path));
    // Closing asks nothing in batch mode and so cannot be refused but by a
    // running canvas tool, which a command file never starts; should the
    // window stay anyway, it goes without its closing steps, since nobody is
    // there to answer them.
    if (!window_.isHidden()) {
      window_.hide();
      window_.deleteLater();
    }
    return done;
  }
  bool prepareArchive(std::string& path) override {
    const std::string archive = path;
    int temporaryInput = 0;
    if (prepareArchiveInput(window_.session().paths, window_.statusText(), path, temporaryInput) != 1) return false;
    unpackedFrom_ = archive;
    return true;
  }
  void openFile(const std::string& path) override {
    startupOpenFile(window_.session().collection, path, unpackedFrom_);
    unpackedFrom_.clear();
    window_.settleStatusBar();
  }

 private:
  RAppWindow& window_;
  std::string unpackedFrom_;  // the archive the file to open was unpacked from
};

// Everything the program writes for itself goes into a folder of this run
// in the user's temporary directory, which nobody else can enter. False,
// told to the user, when it cannot be made.
bool useRunFolder(RAppWindow& window) {
  window.session().runFolder = std::make_unique<platform::RunFolder>(window.session().paths.tempDir);
  if (window.session().runFolder->path().empty()) {
    showTempDirProblem(window.session().paths.tempDir, window.session().runFolder->error());
    return false;
  }
  window.session().paths.tempDir = window.session().runFolder->path();
  return true;
}

}  // namespace

StartupResult runStartup(RAppWindow& window, const std::vector<std::string>& args, const std::string& programPath) {
  // A run of a command file is unattended from the start: the installation
  // set-up must not wait for an answer either.
  std::optional<ScopedBatchPrompter> unattended;
  if (hasCommandFileOption(args)) {
    unattended.emplace();
    window.session().settingsReadOnly = true;
  }
  const QRect& geometry = window.session().settings.geometry;
  window.resize(geometry.width(), geometry.height());
  window.move(geometry.left(), geometry.top());
  if (window.session().settings.startMaximized)
    window.showMaximized();
  else
    window.show();
  window.setWindowTitle(gAppName);
  // The page fits the window's view from the first drawing on.
  window.fitCanvasToView();

  window.createMenuBar();
  const int setUp = setupEnvironment(window.session().paths, programPath, window.statusText());
  const bool installed = setUp == 1 && !window.session().paths.installDir.empty();
  if (!installed || !useRunFolder(window)) {
    if (!installed && setUp != kTempDirUnusable)
      platform::showMessage(platform::MessageIcon::Information, "Bad QEL installation...",
                            "See installation instructions on how to install and setup QEL.");
    if (unattended)
      for (const std::string& said : unattended->prompter().said())
        std::fprintf(stderr, "%s: %s\n", programPath.c_str(), said.c_str());
    window.close();
    return StartupResult::BadInstallation;
  }

  startupLoadDefaultPalette();
  window.showLogo();
  startupReadAtmosphericHistories(window.session().paths, window.session().collection);
  startupInitNeutralDensity(window.session().neutralDensity, window.session().collection);
  window.installDerivedVariableDialogs();

  WindowArguments handler(window);
  switch (walkStartupArguments(args, handler)) {
    case StartupWalk::Running: return StartupResult::Running;
    case StartupWalk::Closed: return StartupResult::Closed;
    case StartupWalk::CommandFileFailed: break;
  }
  return StartupResult::CommandFileFailed;
}

}  // namespace qel
