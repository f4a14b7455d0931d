// Utilities > Temporal Distribution.
#include <QWidget>
#include <string>

#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/temporal/dialogs/tempdistr.h"
#include "qelmp/views/temporal/temporal_distribution.h"
#include "qelmp/views/utility_services.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

void showTemporalDistribution(RCollection& c, CurrentStation& current, RunStatus& run, const UtilityServices& services,
                              int viewMode) {
  if (c.selection.validCount < 1) return;
  // The dialog's constructor is not given the collection, so the shared parameter block has to
  // hold it before the dialog is built.
  DlgParamBlock.ptr1 = &c;
  const std::string savedText = services.statusText();
  run.setStatusText("Temporal Station Distribution ...");
  {
    // The inner scope destroys the dialog before the current station is reloaded and the saved
    // status text is put back.
    tempdistrDlg dialog(services, viewMode, services.parent, nullptr, true);
    platform::prompter().runDialog(dialog);
  }
  current.reload(c);
  run.setStatusText(savedText);
}

}  // namespace qel
