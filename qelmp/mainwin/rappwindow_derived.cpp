// The main window's commands that define derived variables, and the
// dialogs the collection store asks its questions with.
#include <string>

#include "platform/prompter.h"
#include "qelmp/collection/dialogs/add_derived_variable.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/dialogs/macroeditor.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/iso_surfaces.h"
#include "qelmp/views/windows/window_management.h"
#include "qelmp/views/windows/window_ranges.h"
#include "qelmp/views/windows/window_variable_labels.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {

void RAppWindow::installDerivedVariableDialogs() {
  static IdentifyVariableQuestions questions;
  setVariableQuestions(&questions);
  setHelpTopicOpener([](const std::string& topic) { showHelpTopic(topic); });
  setDerivedVariableFolders({session_.paths.includeDir, getMacroPath(session_.paths, ""), getReferencePath(session_.paths)});
}

// Deleting a derived variable renumbers the ones after it: the windows'
// variables are brought into range, an axis that shows another variable
// now takes that variable's range, and every window of the view mode is
// drawn again. So after Cancel too, which keeps what was added and deleted:
// taking the view snapshot back would bring a deleted variable's
// definition back without its values. Derived variables live in the
// configuration, which closing then offers to save.
void RAppWindow::defineDerivedVariables() {
  views_->viewUndo().push();
  const WindowVariableLabels shown(viewModel(), session_.collection);
  DlgParamBlock.ptr1 = &session_.collection;
  defdrvvarDlg dialog(this);
  platform::prompter().runDialog(dialog);
  const int changed = DlgParamBlock.result == 1 || dialog.changed() ? 1 : 0;
  if (changed) {
    RedrawRequest fitted = validateWindowVariables(viewModel(), session_.collection);
    shown.resetChangedRanges(viewModel(), session_.collection, fitted);
    views_->owe(fitted);
    if (session_.viewMode == kViewSurface)
      views_->owe(calcIsoSurfaceVars(session_.collection, viewModel(), session_.currentStation));
    else
      findVariableRanges(session_.collection, session_.currentStation, session_.viewMode == kViewSection ? 2.7f : 12.5f);
    if (session_.viewMode >= kViewStation)
      for (int n = 1; n <= viewModel().windowCounts[session_.viewMode]; ++n) viewModel().window(session_.viewMode, n).redraw = 1;
  }
  finishViewCommand(changed, {.layout = true});
}

void RAppWindow::invokeMacroEditor() {
  DlgParamBlock.setText2(getMacroPath(session_.paths, ""));
  macroeditorDlg dialog(this);
  platform::prompter().runDialog(dialog);
}

}  // namespace qel
