/*
 * Opens the macro editor, the palette editor, the reference text and the version box. The
 * constructor ties each menu id to its routine. The two dialogs get their file paths through the
 * shared DlgParamBlock, while the palette editor is started as a separate process and the
 * reference is a plain message. None of these routines returns a redraw request.
 */
#include "qelmp/mainwin/commands/windowcommands.h"

#include <QString>
#include <QWidget>
#include <string>
#include <utility>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/macroeditor.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/appname.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startlogo.h"
#include "qelmp/session/files/apppaths.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/qelversion.h"

namespace qel {

WindowCommands::WindowCommands(ProgramSession& session, CommandUi& ui, CommandTable windowRoutines)
    : session_(session), ui_(ui), commands_(std::move(windowRoutines)) {
  // Each id is bound to a member function of this object, so a new command of the group needs its
  // entry here as well as its method.
  commands_.addRoutines(*this, {{cmd::Reference, &WindowCommands::showReference},
                                {cmd::Version, &WindowCommands::showVersion},
                                {cmd::MacroEditor, &WindowCommands::invokeMacroEditor},
                                {cmd::PaletteEditor, &WindowCommands::invokePaletteEditor}});
}

void WindowCommands::invokeMacroEditor() {
  // Filled in before the dialog is constructed, so the path is already there when its constructor
  // runs.
  DlgParamBlock.setText2(getMacroPath(session_.paths, ""));
  macroeditorDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
}

// The editor runs on its own from the program folder; the user hears when
// it cannot be started rather than seeing nothing happen.
void WindowCommands::invokePaletteEditor() {
  const std::string program = session_.paths.programDirShort + kPaletteEditorName;
  // A return value of 0 means the program was started; other values fall through to the message,
  // which shows the full command.
  if (startDetachedProcess({toQPath(program)}, QString()) == 0) return;
  platform::showMessage(platform::MessageIcon::Information, "Palette Editor could not be started ...",
                        platform::cformat("Command:\n%s\nfailed!", program.c_str()));
}

// The name and version come from the application's QString globals and are converted, because the
// rest of the message is built as std::string.
void WindowCommands::showReference() {
  platform::showMessage(platform::MessageIcon::Information, "QEL Reference ...",
                        platform::fromQString(gAppName + " " + gAppVersion) +
                            "\n\nExploring, checking and presenting oceanographic station data:\n"
                            "collections of profiles and time series, derived variables,\n"
                            "station maps, property plots, sections and surfaces.\n\n"
                            "When you publish results made with it, please name the program and its version.");
}

void WindowCommands::showVersion() {
  // The picture is looked for in the temporary folder, so it has to be written there before the
  // box is opened.
  DlgParamBlock.setText2(session_.paths.tempDir + kLogoPictureName);
  qelversionDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
}

}  // namespace qel
