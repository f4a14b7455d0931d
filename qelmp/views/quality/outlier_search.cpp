/*
 * Scans the valid stations for values of one variable outside a range, lists them in a temporary
 * file and leads the user on to viewing or inspecting them. Control runs from the range dialog
 * through the scan to the report. DlgParamBlock carries the answers of both dialogs, so the values
 * of the first are passed on before the second resets the block. The narrowed load flags stay in
 * force through the report and any inspection, and are put back at the end.
 */
#include "qelmp/views/quality/outlier_search.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "bromlet/constants.h"
#include "bromlet/text_output.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/quality/dialogs/outlier.h"
#include "qelmp/views/quality/dialogs/outlierresult.h"
#include "qelmp/views/quality/outlier_inspection.h"
#include "qelmp/views/quality/outlier_list.h"
#include "qelmp/views/utility_services.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr char kOutlierEscAborts[] = "     ESC aborts";

// Rows of one station's outliers.
void writeStationOutliers(bromlet::TextOutput& list, const RStation& s, int v, float min, float max, int validIndex,
                          int& count) {
  // Keeps v within the arrays and passes over stations with a negative start, which could not
  // index values.
  if (v < 1 || v >= kStationVarSlots || s.start[v] < 0) return;
  // The number of levels is taken from variable 1, whichever v is scanned.
  const int samples = s.count[1];
  for (int j = 0; j < samples; ++j) {
    const float value = s.values[static_cast<size_t>(s.start[v] + j)];
    // Both limits are accepted values: with 0 to 10, a value of 10 is passed over and 10.5 is
    // listed. NaN fails both comparisons and so is listed.
    if (value == bromlet::xmiss || (value >= min && value <= max)) continue;
    list.write(
        outlierListRow(++count, validIndex, j + 1, value, s.flags[static_cast<size_t>(s.start[v] + j)], s.header));
  }
}

}  // namespace

OutlierScanResult writeOutlierList(RCollection& c, RunStatus& run, RStation& s, int v, float min, float max,
                                   const std::string& listPath) {
  OutlierScanResult result;
  bromlet::TextOutput list(listPath);
  if (!list.good()) return result;
  result.opened = true;
  CollectionHost& host = c.host();
  host.runStatus().startProgress(std::string(kOutlierScanCaption) + kOutlierEscAborts);
  const int n = c.selection.validCount;
  list.write(outlierListTitle(v, c.variables().vars[static_cast<size_t>(v)].name, min, max));
  list.write(kOutlierListColumns);
  EventPacer events(c.host(), n);
  for (int i = 0; i < n; ++i) {
    events.step(i);
    // Asked after the step, which lets events through, so that an Escape just pressed takes effect
    // before another station is read.
    if (run.abortFlag()) {
      result.aborted = true;
      break;
    }
    StationListEntry entry;
    // An unreadable station adds no rows but still uses up its index, because the rows refer to
    // positions in the valid-station list.
    if (c.readValidStation(i + 1, entry) && c.readStation(entry.station, &s, 1) == 0)
      writeStationOutliers(list, s, v, min, max, i + 1, result.count);
  }
  // An aborted scan is committed too, so the rows found so far can still be viewed and inspected.
  const bool written = list.commit();
  run.endProgress();
  // A list cut short (a full disk) would hide outliers: it is not offered.
  if (!written) {
    platform::showMessage(platform::MessageIcon::Warning, kOutlierScanCaption,
                          "Could not write the outlier list " + listPath);
    // Clearing opened along with the count makes scanOutliers skip the report and return 0.
    result = OutlierScanResult{};
  }
  return result;
}

int reportOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s, const std::string& listPath,
                   int v, const OutlierScanResult& scan, const UtilityServices& services) {
  if (scan.count == 0) {
    platform::showMessage(platform::MessageIcon::Information, kOutlierScanCaption,
                          scan.aborted ? "No outliers found before the scan was aborted ..." : "No outliers found ...");
    std::remove(listPath.c_str());
    return 0;
  }
  std::string text = platform::cformat("%d outlier(s) found.", scan.count);
  if (scan.aborted) text += "\n(The scan was aborted.)";
  DlgParamBlock.setText(text);
  // Zeroed beforehand, so a dialog closed without a choice leads to neither viewing nor
  // inspection.
  DlgParamBlock.index = 0;
  DlgParamBlock.mode = 0;
  {
    outlierresultDlg dialog(services.parent, nullptr, true);
    platform::prompter().runDialog(dialog);
  }
  // Viewing and inspection are separate choices and may both be made; the answers are copied
  // before the viewer opens.
  const bool view = DlgParamBlock.index == 1;
  const bool inspect = DlgParamBlock.mode == 1;
  if (view) services.showTextFile(listPath, "Outliers of " + c.paths.basePath);
  // Only stored variables can be edited: with 8 of them, variable 9 can be listed and viewed but
  // not inspected.
  if (!inspect || v > c.variables().storedVarCount) return 0;
  return inspectOutliers(c, current, run, s, listPath, services);
}

int scanOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s, int v, float min, float max,
                 const UtilityServices& services) {
  if (v < 1 || v > std::min<int>(c.variables().varCount, kMaxVariables)) return 0;
  const auto savedLoadFlags = c.variables().loadFlags;
  std::array<int32_t, kVariableSlots> onlyV{};
  onlyV[static_cast<size_t>(v)] = 1;
  c.setLoadFlags(onlyV);
  // Comes after the flags are set to v alone, so that the variables a derived v is computed from
  // are loaded as well.
  c.addDerivedDependencies();

  const std::string listPath = outlierListPath(c.host().temporaryDirectory(), c.paths.name);
  // The scan reads the stations into a buffer of its own: the current
  // station stays shown while the result is reported.
  const auto work = std::make_unique<RStation>();
  const OutlierScanResult scan = writeOutlierList(c, run, *work, v, min, max, listPath);
  if (scan.opened && reportOutliers(c, current, run, s, listPath, v, scan, services) != 0) {
    if (CollectionViews* views = c.views()) views->replotWindowsShowing(c, v);
  }
  // The flags go back before the reload, which would otherwise load the current station with the
  // scan's narrow selection. This also runs when the list could not be opened.
  c.setLoadFlags(savedLoadFlags);
  current.reload(c);
  return scan.count;
}

void findOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s,
                  const UtilityServices& services) {
  DlgParamBlock.ptr1 = &c;
  {
    outlierDlg dialog(services.parent, nullptr, true);
    platform::prompter().runDialog(dialog);
  }
  if (DlgParamBlock.result == 0) return;
  scanOutliers(c, current, run, s, DlgParamBlock.index, DlgParamBlock.fval1, DlgParamBlock.fval2, services);
}

}  // namespace qel
