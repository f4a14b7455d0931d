/*
 * Turns the points of a data window, or the list of valid stations, into tab-separated text and
 * puts it on the system clipboard. copyToClipboard is the way in: number 0 takes the station list,
 * a positive number a window, for which the user is first asked for an identifier and whether to
 * include missing values. The two text builders return the text and hand back a count by
 * reference, and the clipboard is touched only when that count is above zero.
 */
#include "qelmp/views/plotvalues/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/objective_analysis.h"
#include "bromlet/paths.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/plotvalues/dialogs/oaexportdlg.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/windows/window_field_data.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

using platform::cformat;

// The header of a point's station, read once for the run of points of one
// station (a window lists its points station by station).
class HeaderCache {
 public:
  explicit HeaderCache(RCollection& collection) : headers_(collection) {}
  // The reference leads to the one header held here, so it changes with the next call for another
  // station.
  const StationHeader& at(int station) {
    if (station != number_) {
      number_ = station;
      // A failed read leaves a blank header and the number stays noted, so the station is not
      // tried again for each of its points.
      if (headers_.read(station, header_, nullptr) != 0) header_ = StationHeader{};
    }
    return header_;
  }

 private:
  StationHeaderScan headers_;
  int number_ = -1;
  StationHeader header_;
};

// The identifier proposed for window n: the configuration's name and n.
std::string defaultIdentifier(const std::string& configuration, int n) {
  // Only the name part is used: if it comes out as Atlantic, window 3 is offered as "Atlantic
  // Window=3".
  char dir[bromlet::kPathCapacity] = {}, name[bromlet::kPathCapacity] = {};
  bromlet::dcmpnam(configuration.c_str(), dir, name);
  return cformat("%s Window=%d", name, n);
}

// The identifier and the missing-value choice; false when cancelled.
bool askIdentifier(const std::string& configuration, int n, QWidget* parent, std::string& id, int& includeMissing) {
  // DlgParamBlock is shared with the dialog and carries values both ways: caption and text go in
  // before the dialog is built, while result, text and mode are read once it has closed.
  DlgParamBlock.setCaption("Enter Export ID String");
  DlgParamBlock.setText(defaultIdentifier(configuration, n));
  oaexportDlg dialog(parent);
  platform::prompter().runDialog(dialog);
  // On cancel the caller's id and includeMissing are left as they were.
  if (DlgParamBlock.result == 0) return false;
  id = DlgParamBlock.text;
  includeMissing = DlgParamBlock.mode;
  return true;
}

// Each value with every digit it is held with, and a tab after it.
void appendValueCells(std::string& text, std::initializer_list<float> values) {
  for (const float v : values) {
    platform::appendFloat(text, v);
    text += '\t';
  }
}

void putOnClipboard(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(platform::toQString(text));
}

}  // namespace

std::string windowClipboardText(RCollection& c, PickedStations& picked, const IsoSurfaceValues& surfaces,
                                int viewMode, const WindowSettings& window, const std::string& id, int includeMissing,
                                int& points) {
  points = 0;
  bromlet::OASet set;
  // Sized for every sample of the collection. On failure the text is empty and points stays 0, so
  // copyToClipboard leaves the clipboard alone.
  if (!bromlet::OAAllocSet(&set, 1.0f, 1.0f, 10, c.countSamples())) return {};
  std::vector<int32_t> stations;
  // Fills stations in step with set: entry k is the station that point k comes from.
  readWindowFieldData(c, picked, surfaces, viewMode, window, set, &stations);
  // Counts the points read, including those the loop below leaves out as missing.
  points = set.nPoints;
  std::string text;
  if (points > 0) {
    const bool withZ = viewMode != kViewStation && window.zVar != 0;
    const std::string x = windowVariableLabel(c.variables(), viewMode, window.xVar);
    const std::string y = windowVariableLabel(c.variables(), viewMode, window.yVar);
    text = id + "\n";
    if (withZ)
      text += cformat("%s\t%s\t%s\tiSeqNo\tCruise\tStation\n", x.c_str(), y.c_str(),
                      windowVariableLabel(c.variables(), viewMode, window.zVar).c_str());
    else
      text += cformat("%s\t%s\tiSeqNo\tCruise\tStation\n", x.c_str(), y.c_str());
    HeaderCache headers(c);
    for (int i = 0; i < points; ++i) {
      const auto k = static_cast<size_t>(i);
      const float xv = set.x[k], yv = set.y[k], zv = set.value[k];
      // A missing z counts only when the z column is written. A point with x = 5 and y = xmiss is
      // left out unless includeMissing is set.
      const bool missing = xv == bromlet::xmiss || yv == bromlet::xmiss || (withZ && zv == bromlet::xmiss);
      if (missing && !includeMissing) continue;
      const StationHeader& h = headers.at(stations[k]);
      appendValueCells(text, withZ ? std::initializer_list<float>{xv, yv, zv} : std::initializer_list<float>{xv, yv});
      // No tab is needed in front, as appendValueCells ends its last value with one.
      text += cformat("%d\t%s\t%s\n", stations[k], h.cruise, h.station);
    }
  }
  // The set is freed by hand, so a return added after the allocation must free it too.
  bromlet::OAFreeSet(&set);
  return text;
}

std::string stationListClipboardText(RCollection& c, const MapSettings& map, int& stations) {
  stations = 0;
  std::string text =
      "No\tiSeqNo\tCruise\tStation\tType\tLongitude\tLatitude\tmm/dd/yyyy\tBottom Depth [m]\tDeepest [m]\n";
  StationHeaderScan headers(c);
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry entry;
    StationHeader h;
    // Unreadable stations are skipped without using up a number: with the second of three
    // unreadable, the rows are numbered 1 and 2, and the count returned is 2.
    if (!c.readValidStation(k, entry) || headers.read(entry.station, h, nullptr) != 0) continue;
    float lon = h.lon;
    // Longitudes are listed in the domain of the map, so they agree with its axis rather than with
    // the stored value.
    lon = intoLongitudeDomain(lon, map.lonMin, map.lonMax);
    ++stations;
    text += cformat("%d\t%d\t%s\t%s\t%s\t", stations, entry.station, h.cruise, h.station, h.type);
    appendValueCells(text, {lon, h.lat});
    // The casts cut off any fraction of a metre instead of rounding.
    text += cformat("%2d/%2d/%4d\t%d\t%d\n", h.month, h.day, h.year, static_cast<int>(h.bottomDepth),
                    static_cast<int>(h.deepestDepth));
  }
  return text;
}

int copyToClipboard(RCollection& c, PickedStations& picked, const ViewModel& model, int viewMode, int n,
                    QWidget* parent) {
  if (n < 0) return 0;
  int count = 0;
  std::string text, notice;
  if (n == 0) {
    text = stationListClipboardText(c, model.map, count);
    notice = "Station List Copied to Clipboard";
  } else {
    // The mode is tested before it indexes windowCounts, and n before the window is fetched.
    if (viewMode < kViewStation || viewMode > kViewSurface || n > model.windowCounts[viewMode]) return 0;
    std::string id;
    int includeMissing = 0;
    if (!askIdentifier(model.configuration, n, parent, id, includeMissing)) return 0;
    text = windowClipboardText(c, picked, model.isoSurfaces, viewMode, model.window(viewMode, n), id, includeMissing,
                               count);
    notice = cformat("Data of Window %d Copied to Clipboard", n);
  }
  // With nothing to copy, the former content of the clipboard stays and no message appears.
  if (count > 0) {
    putOnClipboard(text);
    platform::showMessage(platform::MessageIcon::Information, "Copying to Clipboard ...", notice);
  }
  return count;
}

}  // namespace qel
