/*
 * Runs the redundant station command: asks for tolerances and a file, reads where and when each
 * station was taken, groups the stations and writes the groups as a listing. Places are held by
 * 0-based index, while groups and header reads use 1-based station numbers. Reading and searching
 * share one progress object, so Escape in either pass ends that pass and is remembered for the
 * report. The listing is written even after an abort or without any group, and the report then
 * removes it if it names no redundant station.
 */
#include "qelmp/views/quality/redundant_stations.h"

#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>

#include "bromlet/dates.h"
#include "bromlet/text_output.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/inventory.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/quality/dialogs/redundanttol.h"
#include "qelmp/views/utility_services.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr char kRedundancyListingHead[] =
    "Redundant station list\n"
    "iSeqNo Cruise Label         Station Label          mm/dd/yyyy      Lon      Lat  Lvl Depth Avail\n";
constexpr int kRedundancyHistogramLimit = 80;

// The tolerances of the dialog; nothing when it was cancelled.
bool askRedundancyTolerances(const UtilityServices& services, RedundancyTolerances& tolerances) {
  // Presets for the dialog. Zero days is no exact match: the search raises it to 0.01 days, a
  // little over 14 minutes.
  DlgParamBlock.index = 0;
  DlgParamBlock.fval1 = 0.01f;
  DlgParamBlock.fval2 = 0.01f;
  {
    redundanttolDlg dialog(services.parent, nullptr, true);
    platform::prompter().runDialog(dialog);
  }
  if (DlgParamBlock.result == 0) return false;
  tolerances.days = DlgParamBlock.index;
  tolerances.lon = DlgParamBlock.fval1;
  tolerances.lat = DlgParamBlock.fval2;
  return true;
}

std::string redundancyListingLine(int n, const StationHeader& h, const int16_t* counts, int storedVars) {
  int32_t wide[kVariableSlots] = {};
  // Copies the counts into the wider type that the histogram call is given. Element 0 stays zero,
  // and the second bound protects the array if more variables are stored than it has slots.
  for (int v = 1; v <= storedVars && v < kVariableSlots; ++v) wide[v] = counts[v];
  const std::string histogram = formatHistogramString(wide, storedVars, kRedundancyHistogramLimit);
  // Converting a float outside the range of int is undefined, so a depth of 1e10 is printed as
  // 2000000000.
  const float deepest = std::clamp(h.deepestDepth, -2.0e9f, 2.0e9f);
  return platform::cformat("%6d %-20s %-20s %1s %2d/%2d/%4d %8g %8g %4d %5d %-50s\n", n, h.cruise, h.station, h.type,
                           h.month, h.day, h.year, h.lon, h.lat, counts[1], static_cast<int>(deepest),
                           histogram.c_str());
}

// Lets events through by the clock and tells whether the user pressed
// Escape; each of the search's two passes over the stations moves the bar
// from 0 to 100.
class RedundancyProgress {
 public:
  RedundancyProgress(CollectionHost& host, const RunStatus& run, int total)
      : run_(run), events_(host, total, kCheapStepsPerLook) {}
  bool keepGoing(int i) {
    events_.step(i);
    // Keeps the latest answer. Both passes stop at the first false, so an abort is still on record
    // when the report asks for it.
    aborted_ = run_.abortFlag();
    return !aborted_;
  }
  bool aborted() const { return aborted_; }

 private:
  const RunStatus& run_;
  EventPacer events_;
  bool aborted_ = false;
};

void reportRedundantStations(int total, bool aborted, const std::string& path, const UtilityServices& services) {
  if (total > 0) {
    std::string text =
        platform::cformat("%d redundant stations found.\nSee %s for details.\n\nView file now?", total, path.c_str());
    if (aborted) text = "The search was aborted.\n" + text;
    // The listing stays on disk when the user declines to view it.
    if (services.yesNoQuery(text, kRedundancyCaption)) services.showTextFile(path, {});
    return;
  }
  platform::showMessage(
      platform::MessageIcon::Information, kRedundancyCaption,
      aborted ? "No redundant stations found before the search was aborted ..." : "No redundant stations found ...");
  std::remove(path.c_str());
}

// Steps 3 to 8 of the command: the search inside its progress display
// (message), the report after it, over the windows as they were.
void searchAndReport(RCollection& c, RunStatus& run, const UtilityServices& services, const std::string& message) {
  RedundancyTolerances tolerances;
  if (!askRedundancyTolerances(services, tolerances)) return;
  const std::string path = services.chooseSaveFile("Select Listing File ...", "QEL Listings (*.lst)",
                                                   c.host().temporaryDirectory() + c.paths.name + "_redundant.lst");
  if (path.empty()) return;
  bool written = false, aborted = false;
  int total = 0;
  {
    // The inner block ends the progress display before the report opens its messages.
    const ScopedProgress shown(run, message);
    RedundancyProgress progress(c.host(), run, c.stationCount);
    const auto keepGoing = [&](int i) { return progress.keepGoing(i); };
    std::vector<RedundantGroup> groups;
    std::vector<StationPlace> places = readStationPlaces(c, keepGoing);
    // After an abort in the first pass the unread places still hold zeros. Those are finite and
    // equal, so a search would report these stations as redundant with each other. An abort during
    // the search itself keeps the groups found so far.
    if (!progress.aborted()) groups = findRedundantGroups(places, tolerances, keepGoing);
    total = writeRedundancyListing(c, groups, path, &written);
    aborted = progress.aborted();
  }
  if (!written) return;
  reportRedundantStations(total, aborted, path, services);
}

}  // namespace

double stationDayNumber(const StationHeader& h) {
  // The day of the year starts at 1, hence the minus one: 1 February at 12:00 adds 31 and 0.5 to
  // the number of 1 January. Counting on across years keeps 31 December and the next 1 January one
  // day apart.
  return bromlet::GregorianDay(1, 1, h.year) + bromlet::GetDayOfYear(h.month, h.day, h.year) - 1 +
         (h.hour + h.minute / 60.0) / 24.0;
}

std::vector<StationPlace> readStationPlaces(RCollection& c, const std::function<bool(int index)>& keepGoing) {
  std::vector<StationPlace> places(static_cast<size_t>(std::max(c.stationCount, 0)));
  StationHeader h;
  int16_t counts[kVariableSlots] = {};
  StationHeaderScan headers(c);
  for (int i = 0; i < c.stationCount; ++i) {
    if (!keepGoing(i)) break;
    // An unreadable header still fills its slot, so index i goes on meaning station i + 1. Its NaN
    // day keeps it out of the search.
    places[static_cast<size_t>(i)] =
        headers.read(i + 1, h, counts) == 0 ? StationPlace{h.lon, h.lat, stationDayNumber(h)} : kUnreadablePlace;
  }
  return places;
}

int writeRedundancyListing(RCollection& c, const std::vector<RedundantGroup>& groups, const std::string& path,
                           bool* written) {
  bromlet::TextOutput out(path);
  *written = out.good();
  if (!out.good()) return 0;
  out.write(kRedundancyListingHead);
  StationHeader h;
  int16_t counts[kVariableSlots] = {};
  int total = 0;
  StationHeaderScan headers(c);
  for (const RedundantGroup& group : groups) {
    // Without a readable reference the whole group is left out, and its duplicates do not enter
    // the total.
    if (headers.read(group.reference, h, counts) != 0) continue;
    out.write("\n");
    out.write(redundancyListingLine(group.reference, h, counts, c.variables().storedVarCount));
    for (int n : group.duplicates) {
      if (headers.read(n, h, counts) != 0) continue;
      out.write(redundancyListingLine(n, h, counts, c.variables().storedVarCount));
      // Only duplicates are counted: a reference with three readable duplicates writes four lines
      // and adds 3.
      ++total;
    }
  }
  *written = out.commit();
  // A failed commit is reported here; the caller then sees written as false and offers no file to
  // view.
  if (!*written)
    platform::showMessage(platform::MessageIcon::Warning, kRedundancyCaption, "Could not write the listing " + path);
  return total;
}

void findRedundantStations(RCollection& c, CurrentStation& current, RunStatus& run, const UtilityServices& services) {
  const std::string message = std::string(kRedundancyCaption) + "     ESC aborts";
  try {
    searchAndReport(c, run, services, message);
  } catch (const std::bad_alloc&) {
    platform::showMessage(platform::MessageIcon::Information, message, "Could not allocate workspace ...");
  }
  // Reached after a cancelled dialog, a finished search and a failed allocation alike.
  current.reload(c);
}

}  // namespace qel
