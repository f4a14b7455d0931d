// Utilities and Help commands: a comment in the collection's log, the
// palette editor, and the version box.

#include <QString>
#include <string>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startlogo.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/qelversion.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {

void RAppWindow::addLogComment() {
  DlgParamBlock.setCaption("Enter log-file comment");
  DlgParamBlock.setText("");
  {
    smpleditDlg dialog(this);
    platform::prompter().runDialog(dialog);
  }
  if (DlgParamBlock.result != 1 || DlgParamBlock.text[0] == '\0') return;
  session_.collection.appendLog(std::string("COMMENT ") + DlgParamBlock.text);
}

// The editor runs on its own from the program folder; the user hears when
// it cannot be started rather than seeing nothing happen.
void RAppWindow::invokePaletteEditor() {
  const std::string program = session_.paths.programDirShort + kPaletteEditorName;
  if (startDetachedProcess({toQPath(program)}, QString()) == 0) return;
  platform::showMessage(platform::MessageIcon::Information, "Palette Editor could not be started ...",
                        platform::cformat("Command:\n%s\nfailed!", program.c_str()));
}

void RAppWindow::showVersion() {
  DlgParamBlock.setText2(session_.paths.tempDir + kLogoPictureName);
  qelversionDlg dialog(this);
  platform::prompter().runDialog(dialog);
}

}  // namespace qel
