// Configuration > General Settings: the dialog edits the fonts, the print
// stamp, the collection's good-coverage criteria and the program locations;
// a change is saved at once and the window rebuilt for the new fonts.
#include <QFont>
#include <QMetaObject>

#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/rappwindow.h"

namespace qel {

void RAppWindow::generalSettings() {
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.index = settings.printStamp;
  {
    generalsettingsDlg dialog(settings.font, this, nullptr, true);
    platform::prompter().runDialog(dialog);
  }
  if (DlgParamBlock.result == 0) return;
  settings.printStamp = DlgParamBlock.index;
  writeSettings();
  txtWin->setFont(QFont("courier", settings.font.txtFontPtSize, QFont::Normal));
  setApplicationFont(settings.font);
  // The menus are rebuilt once the menu that ran this command has closed.
  QMetaObject::invokeMethod(
      this,
      [this] {
        deletePopupMenus();
        createMenuBar();
        setGeometry(geometry());
      },
      Qt::QueuedConnection);
  replotViews();
}

}  // namespace qel
