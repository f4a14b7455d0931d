// Deleting stations: the header file is written anew without them (as a
// change of the station files); their values stay in the data file until
// the collection is sorted and condensed.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"

namespace qel {

namespace {
constexpr char kConfirm[] = "Confirm Deletion ...";
constexpr char kEmptyCaption[] = "Deleting empty stations ...";
constexpr char kSelectedText[] = "Deleting stations ...";

// The question of a deletion; Escape or No answer no.
bool confirmDeletion(const std::string& text) {
  return platform::prompter().ask(platform::MessageIcon::Question, kConfirm, text, {"&Yes", "&No", "&Cancel"}, 0,
                                  2) == 0;
}
}  // namespace

// The marked stations leave the header file; their values stay in the
// data file, unreferenced, until the collection is sorted and condensed.
// 1 removed, 0 the collection is as it was (a failure is reported).
int RCollection::removeMarkedStations(const std::vector<char>& marks, const char* caption, bool progress) {
  std::vector<int> marked;
  for (int n = 1; n < static_cast<int>(marks.size()); ++n)
    if (marks[n]) marked.push_back(n);
  if (progress) host_.runStatus().startProgress(caption);
  const bool removed = removeStations(marked, caption);
  if (progress) host_.runStatus().endProgress();
  return removed ? 1 : 0;
}

int RCollection::deleteCurrentStation(RStation* station) {
  if (!isOpen || dataSource != 1 || !station) return 0;
  if (!confirmDeletion("Really want to delete current station?")) return 0;
  StationListEntry entry;
  const int current = current_.cursor().index;
  if (!readValidStation(current, entry) || entry.station < 1 || entry.station > stationCount) return 0;
  std::vector<char> marks(static_cast<size_t>(stationCount) + 1, 0);
  marks[entry.station] = 1;
  if (!removeMarkedStations(marks, kConfirm, false)) return 0;
  cruiseCount = checkInventory(1);
  const StationHeader& h = station->header;
  appendLog(platform::cformat("DELETE_SINGLE %s %s %s", h.cruise, h.station, h.type));
  return 1;
}

int RCollection::deleteEmptyStations() {
  if (!isOpen || dataSource != 1) return 0;
  std::vector<char> marks(static_cast<size_t>(stationCount) + 1, 0);
  int found = 0;
  StationHeader h;
  int16_t counts[kStationVarSlots] = {};
  StationHeaderScan headers(*this);
  for (int n = 1; n <= stationCount; ++n) {
    if (headers.read(n, h, counts) != 0) continue;
    const bool empty =
        std::all_of(counts + 2, counts + variables().storedVarCount + 1, [](int16_t c) { return c == 0; });
    if (empty) {
      marks[n] = 1;
      ++found;
    }
  }
  if (found == 0) {
    platform::showMessage(platform::MessageIcon::Information, kEmptyCaption, "No empty station found.");
    return 0;
  }
  if (!confirmDeletion(platform::cformat("Really want to delete %d empty stations?", found))) return 0;
  // A refused removal has told why and changed nothing: nothing to log or rebuild.
  if (!removeMarkedStations(marks, kEmptyCaption, true)) return 0;
  cruiseCount = checkInventory(1);
  appendLog(platform::cformat("DELETE %d Empty Stations", found));
  return found;
}

int RCollection::deleteSelectedStations() {
  if (!isOpen || dataSource != 1) return 0;
  if (!confirmDeletion(platform::cformat("Really want to delete %d stations?", selection.validCount))) return 0;
  std::vector<char> marks(static_cast<size_t>(stationCount) + 1, 0);
  int marked = 0;
  StationListEntry entry;
  for (int k = 1; k <= selection.validCount; ++k) {
    // Only station numbers of the collection count, each once.
    if (readValidStation(k, entry) && entry.station >= 1 && entry.station <= stationCount && !marks[entry.station]) {
      marks[entry.station] = 1;
      ++marked;
    }
  }
  // A refused removal has told why and changed nothing: nothing to log or rebuild.
  if (marked > 0 && !removeMarkedStations(marks, kSelectedText, true)) return 0;
  cruiseCount = checkInventory(1);
  appendLog(platform::cformat("DELETE %d Stations", marked));
  return marked;
}

}  // namespace qel
