/*
 * Gives the collection store its view of the main window: names and paths come from the session,
 * while captions, hints and the logo go to the window. Two calls do more than forward.
 * waitCancellable changes the run state for the length of a wait, and collectionOpened resets the
 * state and then records the collection among the recent files. The run status held by the session
 * is shared by these calls and by the status text.
 */
#include "qelmp/mainwin/mainwindowhost.h"

#include <QLabel>
#include <functional>
#include <string>

#include "bromlet/gazetteer.h"
#include "platform/latin1.h"
#include "platform/nested_events.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/cancellablewait.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/views.h"

namespace qel {

MainWindowHost::MainWindowHost(MainWindowUi& ui, ProgramSession& session) : ui_(ui), session_(session) {}
MainWindowHost::~MainWindowHost() = default;

std::string MainWindowHost::temporaryDirectory() const { return session_.paths.tempDir; }
std::string MainWindowHost::userName() const { return session_.paths.userName; }
std::string MainWindowHost::computerName() const { return session_.paths.computerName; }
std::string MainWindowHost::stationFileMagic() const { return session_.hostFormat.collectionMagic; }
RunStatus& MainWindowHost::runStatus() { return session_.runStatus; }
void MainWindowHost::showStateHint(int hint) { ui_.showStateHint(ui_.statusParts().messageLabel, hint); }

// Lets the window repaint and react in the middle of a long operation, so callers must expect
// other handlers to run before this returns.
void MainWindowHost::processPendingEvents() { platform::processNestedEvents(); }

bool MainWindowHost::waitCancellable(const std::string& message, const std::function<bool()>& finished) {
  // A command file waits as the user does: in sight, painted, and with
  // Cancel for whoever watches it run. No command runs meanwhile, before
  // the progress window shows too.
  const int runState = session_.runStatus.runState();
  session_.runStatus.setRunState(kRunLongOperation);
  const bool waited = waitWithCancel(&ui_.widget(), platform::toQString(message), finished);
  // Puts back the state found on entry instead of idle, so a wait inside a running command file
  // leaves that file's state in force.
  session_.runStatus.setRunState(runState);
  return waited;
}

// Compares addresses: another collection object with the same contents is not the one shown.
bool MainWindowHost::showsCollection(const RCollection& collection) const { return &collection == &session_.collection; }

void MainWindowHost::setCollectionCaption(const std::string& basePath) {
  // An empty path leaves the bare program name; "/data/a" is appended to it as " - /data/a".
  ui_.widget().setWindowTitle(basePath.empty() ? gAppName : gAppName + " - " + toQPath(basePath));
}

void MainWindowHost::collectionOpened(RCollection& collection) {
  session_.runStatus.setRunState(kRunIdle);
  showStateHint(0);
  // The state and the hint are reset even then; what is skipped is the recent-files update.
  if (session_.settingsReadOnly) return;
  // A small record of the collection, so that updateRecentFiles needs no RCollection.
  OpenedCollection opened;
  opened.open = collection.isOpen != 0;
  opened.temporaryInput = collection.isTemporaryNetCdfCopy();
  opened.basePath = collection.paths.basePath;
  opened.extension = collection.paths.extension;
  opened.dataSource = collection.dataSource;
  updateRecentFiles(session_.settings, ui_.views().model().gazetteer, settingsFilePath(session_.paths.homeDir), opened,
                    ui_.windowPlacement());
}

void MainWindowHost::releaseGazetteer() {
  bromlet::GazetteerFree(&currentGazetteer());
  // Cleared together with the data, so that the display state does not go on reporting a gazetteer
  // that has been freed.
  ui_.display().gazetteerShown = false;
}

void MainWindowHost::showStartLogo() { ui_.showLogo(); }

// The text is kept in the session's run status, not read back from the label.
std::string MainWindowHost::text() const { return session_.runStatus.statusText(); }
void MainWindowHost::setText(const std::string& text) { session_.runStatus.setStatusText(text); }

}  // namespace qel
