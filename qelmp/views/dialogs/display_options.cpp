/*
 * Chooses and runs the options dialog for one data window, passing its input through DlgParamBlock
 * and taking the result back from there. The block has to be filled before the dialog is
 * constructed, because the constructor reads the window, mode and palette folder from it.
 */
#include "qelmp/views/dialogs/display_options.h"

#include <QDialog>

#include "platform/prompter.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/dialogs/dopt1.h"
#include "qelmp/views/dialogs/dopt2.h"
#include "qelmp/views/dialogs/dopt3.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

int openDisplayOptions(QWidget* parent, ViewModel& model, RCollection& collection, int mode, int n,
                       const std::string& paletteFolder, RedrawRequest& changedWindows) {
  // The mode is tested first because the last test uses it as an index into windowCounts.
  if (mode < kViewStation || mode > kViewSurface || n < 1 || n > model.windowCounts[mode]) return 0;
  DlgParamBlock.window = n;
  DlgParamBlock.mode = mode;
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.setText2(paletteFolder);
  // Stays 0 unless the dialog sets it, so an earlier dialog's result is not returned by mistake.
  DlgParamBlock.result = 0;
  if (mode == kViewStation) {
    dopt3Dlg dialog(model, parent);
    platform::prompter().runDialog(dialog);
    changedWindows |= dialog.changedWindows();
  } else if (model.window(mode, n).zVar != 0) {
    dopt2Dlg dialog(model, parent);
    platform::prompter().runDialog(dialog);
    changedWindows |= dialog.changedWindows();
  } else {
    dopt1Dlg dialog(model, parent);
    platform::prompter().runDialog(dialog);
    changedWindows |= dialog.changedWindows();
  }
  return DlgParamBlock.result;
}

}  // namespace qel
