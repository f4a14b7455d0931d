// The command dispatcher of the main window: every menu command id runs in
// the group that handles it, once the command rules let it.
#include <QString>
#include <cstddef>
#include <optional>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/nested_events.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menucommands.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/windowcommandui.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"

namespace qel {

CommandState RAppWindow::commandState() const {
  CommandState state;
  state.runState = session_.runStatus.runState();
  state.viewMode = session_.runStatus.viewMode();
  state.canvasCleared = display_.canvasCleared;
  state.collection = &session_.collection;
  state.station = &session_.currentStation.station();
  state.paths = &session_.paths;
  state.windowCount =
      session_.runStatus.viewMode() >= 0 ? viewHooks_.dataWindowCount(session_.runStatus.viewMode()) : 0;
  state.graphicsObjectCount = viewHooks_.graphicsObjectCount();
  state.viewUndoLevel = views_->viewUndo().level();
  state.sectionReady = views_->sections().ready();
  state.window = viewHooks_.dataWindowState;
  return state;
}

void RAppWindow::processMenuItem() {
  if (menuState_.selectedId <= 0 || menuState_.contextMenuActive == 1) return;
  // A command chosen while another one lets events through is refused:
  // nested, it would act on a state the first one is still changing.
  if (platform::insideNestedEvents()) return;
  // The window under the pointer when it was last over the canvas, else the
  // variable of the text-strip field under it.
  const int context = pointer_.hoverKey == 2 ? pointer_.hitWindow : pointer_.hoverVariable;
  if (!isCommandEnabled(commandState(), menuState_.selectedId, context)) return;
  // A failure this command meets is told, though an earlier command told it.
  session_.collection.forgetToldFailures();
  {
    // Whatever the command reads, its damaged stations are told once, at its end.
    RCollection::DamagePass damage(session_.collection);
    runCommand(menuState_.selectedId);
  }
  menuState_.selectedId = kNoCommand;
  settleStatusBar();
}

void RAppWindow::commandNotYetImplemented(MenuCommandId id) {
  platform::showMessage(platform::MessageIcon::Information, platform::fromQString(gAppName),
                        platform::cformat("Option %d not yet implemented!", id));
}

bool RAppWindow::runsCommand(MenuCommandId id) const {
  const std::optional<CommandGroupKey> key = commandGroupOf(id);
  const CommandGroup* group = key ? commandGroups_[static_cast<size_t>(*key)].get() : nullptr;
  return group && group->handles(id);
}

// Every id no group handles (those of parts still to come) goes to
// commandNotYetImplemented.
void RAppWindow::runCommand(MenuCommandId id) {
  if (!runsCommand(id)) {
    commandNotYetImplemented(id);
    return;
  }
  const CommandGroupKey key = *commandGroupOf(id);
  if (const std::optional<RedrawRequest> change = commandGroups_[static_cast<size_t>(key)]->run(id))
    commandUi_->drawChange(*change);
}

void RAppWindow::chooseCommandFile() {
  QString name;
  if (MyGetFileName("Select QEL Command File...", kOpenEmpty, "QEL Command Files (*.cmd);;All Files (*.*)",
                    toQPath(session_.paths.localDir + "cmd_files"), &name))
    executeCommandFile(name);
}

}  // namespace qel
