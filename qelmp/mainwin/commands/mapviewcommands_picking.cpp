// Picking on the canvas: the stations nearest a click on the map, offered
// to the user when several are drawn on one pixel and Shift is held, and
// the nearest sample in a data window.
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/multistatselectdlg.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/station_picker.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

void MapViewCommands::pickAt(int x, int y, bool offerChoice) {
  const int window = ui_.pointerWindow();
  if (window >= 1 && window <= kMaxWindows) {
    views_.picker().pickWindowSample(x, y, window);
    return;
  }
  if (window != 0) return;
  const std::vector<int32_t> nearest = session_.collection.stationsNearest(x, y);
  if (nearest.empty()) return;
  const int k = offerChoice && nearest.size() > 1 ? chooseStation(nearest) : nearest.front();
  if (k > 0) session_.currentStation.select(session_.collection, k, session_.currentStation.cursor().sample);
}

int MapViewCommands::chooseStation(const std::vector<int32_t>& positions) {
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = const_cast<std::vector<int32_t>*>(&positions);
  DlgParamBlock.window = static_cast<int32_t>(positions.size());
  multistatselectDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  return DlgParamBlock.result != 0 ? DlgParamBlock.index : 0;
}

}  // namespace qel
