// The selection criteria with their domain dragged or clicked on the station
// map, for the Selection Criteria command and the imports.
#include <QPainter>
#include <algorithm>
#include <vector>

#include "bromlet/interactive.h"
#include "bromlet/projection.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/selcriteriadlg.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/zoom_commands.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {
namespace {

constexpr int kDomainRectangle = 1;
constexpr int kDomainPolygon = 2;
constexpr int kPickColour = 12;

// Keeps a position inside the station map's domain.
void clampToDomain(const MapSettings& m, float& lon, float& lat) {
  lon = std::clamp(lon, m.lonMin, m.lonMax);
  lat = std::clamp(lat, m.latMin, m.latMax);
}

// The polygon clicked on the map (map user system set) as the criteria's
// polygon and box; false (and nothing changed) when no point was entered.
// One slot stays free for the point that closes the outline.
bool pickSelectionPolygon(const MapSettings& m, SelectionCriteria& k, SelectionPolygon& polygon) {
  std::vector<float> lon(kPolygonCapacity), lat(kPolygonCapacity);
  int count = GetPoints(lon.data(), lat.data(), kPolygonCapacity - 1, 0, kPickColour);
  if (count < 1) return false;
  k.lonMin = k.latMin = 1.0e10f;
  k.lonMax = k.latMax = -1.0e10f;
  for (int i = 0; i < count; ++i) {
    bromlet::UnProject(&lon[i], &lat[i]);
    clampToDomain(m, lon[i], lat[i]);
    k.lonMin = std::min(k.lonMin, lon[i]);
    k.lonMax = std::max(k.lonMax, lon[i]);
    k.latMin = std::min(k.latMin, lat[i]);
    k.latMax = std::max(k.latMax, lat[i]);
  }
  if (lon[count - 1] != lon[0] || lat[count - 1] != lat[0]) {
    lon[count] = lon[0];
    lat[count] = lat[0];
    ++count;
  }
  std::copy(lon.begin(), lon.begin() + count, polygon.lon);
  std::copy(lat.begin(), lat.begin() + count, polygon.lat);
  polygon.count = count;
  k.usePolygon = 1;
  k.stationCriteriaChanged = 1;
  return true;
}

// The criteria's box dragged as a rectangle on the map (map user system
// set); false when the drag was left with Escape.
bool pickSelectionRectangle(const MapSettings& m, SelectionCriteria& k) {
  float x0 = k.lonMin, x1 = k.lonMax, y0 = k.latMin, y1 = k.latMax;
  if (m.projection > 0) bromlet::getMapProjBB(k.lonMin, k.lonMax, k.latMin, k.latMax, &x0, &x1, &y0, &y1);
  if (ZoomViewPort(&x0, &x1, 2, &y0, &y1, 2) != bromlet::kKeyEnter) return false;
  if (m.projection > 0) projectedRectToLonLat(&x0, &x1, &y0, &y1);
  x0 = std::max(x0, m.lonMin);
  x1 = std::min(x1, m.lonMax);
  y0 = std::max(y0, m.latMin);
  y1 = std::min(y1, m.latMax);
  if (x0 == k.lonMin && x1 == k.lonMax && y0 == k.latMin && y1 == k.latMax) return true;
  k.lonMin = x0;
  k.lonMax = x1;
  k.latMin = y0;
  k.latMax = y1;
  k.usePolygon = 0;
  k.stationCriteriaChanged = 1;
  return true;
}

}  // namespace

int RAppWindow::editSelectionCriteria() {
  DlgParamBlock.index = 0;
  // On the SURFACE mode's canvas the map is there once its windows are.
  DlgParamBlock.mode = session_.runStatus.viewMode() != kViewSurface || model_.isoSurfaces.valid ? 1 : 0;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = canvas_->painter;
  {
    selcriteriaDlg dialog(this);
    platform::prompter().runDialog(dialog);
  }
  repaintCanvas();
  collectionHost().processPendingEvents();
  const int choice = DlgParamBlock.index;
  if (choice != kDomainRectangle && choice != kDomainPolygon) return DlgParamBlock.result;
  const MapSettings& m = model_.map;
  setWindowCoordinates(model_, session_.runStatus.viewMode(), 0);
  StationSelection& selection = session_.collection.selection;
  const bool picked = choice == kDomainPolygon ? pickSelectionPolygon(m, selection.criteria, selection.polygon)
                                               : pickSelectionRectangle(m, selection.criteria);
  if (!picked) DlgParamBlock.result = 0;
  return DlgParamBlock.result;
}

void RAppWindow::selectionCriteriaCommand() {
  views_->viewUndo().push();
  const int result = editSelectionCriteria();
  const SelectionCriteria& k = session_.collection.selection.criteria;
  if (result == 0 || (k.stationCriteriaChanged == 0 && k.sampleCriteriaChanged == 0)) {
    finishViewCommand(0, {});
    return;
  }
  if (k.stationCriteriaChanged != 0) {
    session_.currentStation.picked().clear();
    views_->redraw({.map = true});
  } else {
    if (session_.runStatus.viewMode() == kViewSurface) model_.isoSurfaces.clear();
    if (display_.canvasCleared)
      session_.currentStation.reload(session_.collection);
    else
      views_->redraw({.allWindows = true});
  }
  model_.configChange = ConfigChange::Unsaved;
}

}  // namespace qel
