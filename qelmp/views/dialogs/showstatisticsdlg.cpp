/*
 * Fills the statistics form once, in the constructor, for the window given in DlgParamBlock. In
 * the STATION mode the samples are gathered into a temporary OASet and a fresh WindowStatistics is
 * computed; the other modes take the record kept in the model. Names and decimals of the axis
 * variables come from the collection and decide how the numbers are written.
 */
#include "qelmp/views/dialogs/showstatisticsdlg.h"

#include <QLineEdit>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "bromlet/constants.h"
#include "bromlet/objective_analysis.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/dialogs/value_text_edit.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/fields.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_field_data.h"
#include "qelmp/views/windows/window_statistics.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

// Short name and decimals of an axis variable (of the variable behind an
// iso-surface variable in the SURFACE mode).
struct AxisVariable {
  std::string name;
  int decimals = 0;
};

// The sign of var is dropped, so -3 looks up slot 3. A number past the last slot gives an empty
// name and 0 decimals. In the SURFACE mode the name is the iso-surface's own, while the decimals
// come from the variable behind it, or from variable 0 if that index is out of range.
AxisVariable axisVariable(const RCollection& c, int mode, int var) {
  var = std::abs(var);
  if (mode == kViewSurface) {
    if (var >= kIsoSurfaceSlots) return {};
    const ISOSURVAR& iso = c.variables().isoVars[static_cast<size_t>(var)];
    const int shown = iso.variable >= 0 && iso.variable < kVariableSlots ? iso.variable : 0;
    return {iso.name, c.variables().vars[static_cast<size_t>(shown)].decimals};
  }
  if (var >= kVariableSlots) return {};
  return {c.variables().vars[static_cast<size_t>(var)].name, c.variables().vars[static_cast<size_t>(var)].decimals};
}

// The statistics of a STATION window, from all samples of the picked stations.
WindowStatistics stationWindowStatistics(RCollection& c, PickedStations& picked, const IsoSurfaceValues& surfaces,
                                         const WindowSettings& w) {
  WindowStatistics record;
  bromlet::OASet set;
  // Room is made for every sample of the collection, the upper bound for what the picked stations
  // can deliver. If the allocation fails, the record goes back as constructed.
  if (OAAllocSet(&set, 1.0f, 1.0f, 10, c.countSamples())) {
    readWindowFieldData(c, picked, surfaces, kViewStation, w, set);
    // Must come before the set is freed, since the statistics are taken from its data.
    calcWindowStatistics(record, set, w);
    bromlet::OAFreeSet(&set);
  }
  return record;
}

}  // namespace

showstatisticsDlg::showstatisticsDlg(const ViewModel& model, PickedStations& picked, QWidget* parent)
    : showstatistics(parent) {
  const int n = DlgParamBlock.window;
  const int mode = DlgParamBlock.mode;
  auto* c = static_cast<RCollection*>(DlgParamBlock.ptr1);
  auto* w = static_cast<WindowSettings*>(DlgParamBlock.ptr2);
  setWindowTitle(platform::toQString(platform::cformat("Window %d Statistics", n)));
  // The title is already set, so a missing pointer or a window outside 1 to kMaxWindows still
  // gives a titled form, with empty fields. The check also protects the index n - 1 below.
  if (!c || !w || n < 1 || n > kMaxWindows) return;
  const WindowStatistics record =
      mode == kViewStation ? stationWindowStatistics(*c, picked, model.isoSurfaces, *w) : model.statistics[n - 1];
  // zVar 0 means the window has no Z; the test keeps variable 0 from being named in its place.
  const AxisVariable axes[3] = {axisVariable(*c, mode, w->xVar), axisVariable(*c, mode, w->yVar),
                                w->zVar != 0 ? axisVariable(*c, mode, w->zVar) : AxisVariable{}};
  QLineEdit* rows[3][5] = {{XLabel, XMean, XSDev, XMin, XMax},
                           {YLabel, YMean, YSDev, YMin, YMax},
                           {ZLabel, ZMean, ZSDev, ZMin, ZMax}};
  for (int r = 0; r < 3; ++r) {
    rows[r][0]->setText(platform::toQString(axes[r].name));
    // One decimal more than the variable's own: a variable with 2 decimals is shown with 3.
    const int decimals = axes[r].decimals + 1;
    setValueText(record.mean[r], decimals, rows[r][1]);
    setValueText(record.stdDev[r], decimals, rows[r][2]);
    setValueText(record.min[r], decimals, rows[r][3]);
    setValueText(record.max[r], decimals, rows[r][4]);
  }
  const int yDecimals = axes[1].decimals + 1;
  const float x0 = w->xMin;
  // The form writes the line relative to x0, the window's xMin, so RegA is the line's value there.
  // With intercept 2, slope 0.5 and x0 = 30 it shows 17, and X = 34 gives 17 + 0.5 * 4 = 19, the
  // same as 2 + 0.5 * 34. If either number is missing the field stays empty, because a sum with
  // xmiss would look like a real value.
  if (record.intercept != bromlet::xmiss && record.slope != bromlet::xmiss)
    setValueText(record.intercept + record.slope * x0, yDecimals, RegA);
  setValueText(record.slope, yDecimals, RegB);
  setValueText(x0, yDecimals, RegX0);
  setValueText(record.correlation, 3, RegR);
  setValueText(record.rmsResidual, yDecimals, RegRms);
  setValueText(static_cast<float>(record.pointCount), 0, RegN);
}

}  // namespace qel
