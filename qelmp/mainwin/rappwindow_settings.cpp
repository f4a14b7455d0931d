// Configuration > General Settings: the dialog edits the fonts, the print
// stamp, the collection's good-coverage criteria and the program locations;
// a change is saved at once, the window laid out again and everything drawn
// again in the new fonts; the window's own widgets keep theirs.
#include "platform/nested_events.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/programsettings.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

void RAppWindow::generalSettings() {
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.index = session_.settings.printStamp;
  {
    generalsettingsDlg dialog(session_.settings.font, this, nullptr, true);
    platform::prompter().runDialog(dialog);
  }
  if (DlgParamBlock.result == 0) return;
  session_.settings.printStamp = DlgParamBlock.index;
  writeSettings();
  // A new text size changes the strip's height and with it the canvas.
  computeCanvasLayout(session_.settings.font.txtFontPtSize);
  applyCanvasLayout();
  txtWin_->setTextFont(session_.settings.font.txtFontPtSize);
  // The font tab sets the font of the drawings; the window's own widgets keep theirs.
  setDrawingFonts(session_.settings.font);
  // The menus are rebuilt once this command has returned to the main loop:
  // the menu item that started it, and any command's item whose signal is
  // below a nested run of the redraw, are still on the stack until then.
  platform::afterNestedEvents(this, [this] {
    deletePopupMenus();
    createMenuBar();
    layoutChildren(width(), height());
  });
  finishViewCommand(1, {.map = true});
}

}  // namespace qel
