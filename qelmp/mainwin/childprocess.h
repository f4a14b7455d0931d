#pragma once
// Other programs the main program starts: tools it waits for, the help
// browser (one at a time), text viewers and detached programs. Everything is
// started from an argument list, never through a shell, and never changes the
// program's own working directory.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/mainwin/statustext.h"
#include "qelmp/session/files/apppaths.h"

class QProcess;

namespace qel {

// Result of runShellCommand when the program could not be started, as a
// command interpreter reports a missing program.
inline constexpr int kCommandNotStarted = 127;
// Result of runShellCommand when the program ended by a signal.
inline constexpr int kCommandCrashed = 255;

// Runs args (the program first) in directory (empty: the current one) and
// waits for it, with the wait cursor shown; its exit code.
int runShellCommand(const std::vector<std::string>& args, const std::string& directory);

// Starts arguments[0] with the other arguments in workingDirectory (empty:
// the current one) and lets it run on its own; 0 when started, 1 when not.
int startDetachedProcess(const QStringList& arguments, const QString& workingDirectory);

// The help browser: each request ends the browser of the previous one, so
// at most one runs; the last one ends with this object.
class HelpBrowser {
 public:
  explicit HelpBrowser(const AppPaths& paths);
  ~HelpBrowser();
  HelpBrowser(const HelpBrowser&) = delete;
  HelpBrowser& operator=(const HelpBrowser&) = delete;

  // Opens the help contents at topic (the guide page for an empty topic) with
  // gBrowserCommand. Always 1; problems are told to the user.
  int showHelpTopic(const std::string& topic);
  // The address showHelpTopic opens for topic.
  std::string helpAddress(const std::string& topic) const;
  // Ends the browser started last, if it still runs.
  void terminate();
  // Process id of the browser started last; 0 when none runs.
  long long processId() const;

 private:
  const AppPaths& paths_;
  std::unique_ptr<QProcess> process_;
};

// The help browser that dialogs' Help buttons use; the caller keeps ownership,
// nullptr removes it.
void setHelpBrowser(HelpBrowser* browser);
// showHelpTopic of the installed help browser; 1 (nothing happens without one).
int showHelpTopic(const std::string& topic);

// Opens a text file with gViewerCommand; several viewers may run. Always 1.
// Where no viewer is set or could be started, or the viewer fails (whenever
// it ends so), the text is shown in a window of the program's own, titled
// title (the path when empty), with no word about the viewer. Each viewer
// is watched from the event loop until it ends.
int showTextFile(const std::string& path, const std::string& title = {});

}  // namespace qel
