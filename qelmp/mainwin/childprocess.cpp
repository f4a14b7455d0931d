#include "qelmp/mainwin/childprocess.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <unistd.h>
#include <utility>

#include "platform/process.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/textfilewindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsettings.h"

namespace qel {
namespace {

using platform::MessageIcon;

HelpBrowser* installedHelpBrowser = nullptr;

// How often a text viewer that runs is looked at for its end.
constexpr int kViewerPollMs = 100;

// The wait cursor while the GUI thread is blocked by a command.
class WaitCursor {
 public:
  WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_;
};

std::string hint(const char* program) {
  return std::string("Use 'Configuration>General Settings>Program Locations'\nto specify the system ") + program +
         " path. Then try again.";
}

// Watches a viewer from the event loop until it ends, however long it runs,
// so that none is left behind as a zombie. Where one fails (xdg-open, where
// no program can show text, after seconds) the program shows the text in
// its own window then.
void watchViewer(long long pid, const std::string& path, const std::string& title) {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, poll, [poll, pid, path, title] {
    platform::ChildEnd end;
    if (!platform::childEnded(pid, end)) return;
    poll->stop();
    poll->deleteLater();
    if (end.crashed || end.exitCode != 0) showTextInWindow(path, title);
  });
  poll->start(kViewerPollMs);
}

}  // namespace

int runShellCommand(const std::vector<std::string>& args, const std::string& directory) {
  WaitCursor wait;
  const platform::ProcessResult result = platform::runProcess(args, directory, true);
  if (!result.started) return kCommandNotStarted;
  return result.crashed ? kCommandCrashed : result.exitCode;
}

int startDetachedProcess(const QStringList& arguments, const QString& workingDirectory) {
  std::vector<std::string> args;
  for (const QString& argument : arguments) args.push_back(fromQPath(argument));
  return platform::runProcess(args, fromQPath(workingDirectory), false).started ? 0 : 1;
}

HelpBrowser::HelpBrowser(const AppPaths& paths) : paths_(paths) {}

HelpBrowser::~HelpBrowser() { terminate(); }

std::string HelpBrowser::helpAddress(const std::string& topic) const {
  if (topic.empty()) return fromQPath(QUrl::fromLocalFile(toQPath(paths_.guidePage)).toString(QUrl::FullyEncoded));
  QUrl url = QUrl::fromLocalFile(toQPath(paths_.docDir + "contents.htm"));
  url.setFragment(toQPath(topic));
  return fromQPath(url.toString(QUrl::FullyEncoded));
}

int HelpBrowser::showHelpTopic(const std::string& topic) {
  const std::string address = helpAddress(topic);
  if (gBrowserCommand.empty()) {
    platform::showMessage(MessageIcon::Information, "Browser command not specified ...", hint("Web-Browser"));
    return 1;
  }
  std::vector<std::string> args = platform::splitCommandLine(gBrowserCommand);
  args.push_back(address);
  terminate();

  auto process = std::make_unique<QProcess>();
  // No standard input and no terminal, as for every child.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setChildProcessModifier([] { ::setsid(); });
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QStringList arguments;
  for (size_t i = 1; i < args.size(); ++i) arguments << toQPath(args[i]);
  process->start(toQPath(args[0]), arguments);
  if (!process->waitForStarted()) {
    platform::showMessage(MessageIcon::Information, "Help Browser could not be started ...", hint("Web-Browser"));
    return 1;
  }
  process_ = std::move(process);
  return 1;
}

void HelpBrowser::terminate() {
  if (!process_) return;
  // The browser is our child and is reaped here, so its process id cannot have
  // passed to another program when the signal is sent.
  if (process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(2000)) {
      process_->kill();
      process_->waitForFinished(2000);
    }
  }
  process_.reset();
}

long long HelpBrowser::processId() const {
  return process_ && process_->state() != QProcess::NotRunning ? process_->processId() : 0;
}

void setHelpBrowser(HelpBrowser* browser) { installedHelpBrowser = browser; }

int showHelpTopic(const std::string& topic) {
  return installedHelpBrowser ? installedHelpBrowser->showHelpTopic(topic) : 1;
}

int showTextFile(const std::string& path, const std::string& title) {
  // Where no viewer can show the text, the program shows it itself: the
  // user asked for the text, not for news of the viewer.
  if (gViewerCommand.empty()) {
    showTextInWindow(path, title);
    return 1;
  }
  std::vector<std::string> args = platform::splitCommandLine(gViewerCommand);
  args.push_back(path);
  // A viewer that finds no way to show the file (xdg-open without any
  // program for text) says so only by its exit code, when it ends.
  if (const long long pid = platform::startChild(args); pid != 0)
    watchViewer(pid, path, title);
  else
    showTextInWindow(path, title);
  return 1;
}

}  // namespace qel
