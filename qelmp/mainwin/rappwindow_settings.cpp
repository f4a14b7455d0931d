// Configuration > General Settings: the dialog edits the fonts, the print
// stamp, the collection's good-coverage criteria and the program locations;
// a change is saved at once and the window laid out again for the new fonts.
#include <QFont>
#include <QMetaObject>

#include "platform/prompter.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

void RAppWindow::generalSettings() {
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.index = settings.printStamp;
  DlgParamBlock.mode = settings.offerStationChoice;
  {
    generalsettingsDlg dialog(settings.font, this, nullptr, true);
    platform::prompter().runDialog(dialog);
  }
  if (DlgParamBlock.result == 0) return;
  settings.printStamp = DlgParamBlock.index;
  settings.offerStationChoice = DlgParamBlock.mode;
  writeSettings();
  // A new text size changes the strip's height and with it the canvas.
  computeCanvasLayout(settings.font.txtFontPtSize);
  applyCanvasLayout();
  txtWin->setTextFont(settings.font.txtFontPtSize);
  setApplicationFont(settings.font);
  setDrawingFonts(settings.font);
  // The menus are rebuilt once the menu that ran this command has closed.
  QMetaObject::invokeMethod(
      this,
      [this] {
        deletePopupMenus();
        createMenuBar();
        layoutChildren(width(), height());
      },
      Qt::QueuedConnection);
  replotViews();
}

}  // namespace qel
