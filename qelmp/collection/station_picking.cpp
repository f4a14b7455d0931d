// Picking stations: the stations nearest to a click on the map (those drawn
// on one pixel together), and the current station by cruise and station
// label or by internal number. Each search is one sequential pass over the
// valid-station list.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"

namespace qel {
namespace {

// Pixels farther than this in x or y are never near; a squared distance
// must stay below the start value to count at all.
constexpr long kFarPixels = 5000;
constexpr long kNoStationNear = 10000000;

// A header label field holds at most width characters: longer input can
// never equal it, and is cut so that it cannot overrun anything.
std::string labelInput(const char* text, size_t width) {
  std::string s = text ? text : "";
  if (s.size() > width) s.resize(width + 1);  // one character more keeps it unequal
  return s;
}

}  // namespace

// One pass: a dot nearer than any before starts the list again, later
// stations on the same dot join it.
std::vector<int32_t> RCollection::stationsNearest(int x, int y) {
  std::vector<int32_t> nearest;
  long best = kNoStationNear;
  StationListEntry first;
  StationListEntry entry;
  for (int k = 1; k <= selection.validCount && readValidStation(k, entry); ++k) {
    if (!nearest.empty() && entry.x == first.x && entry.y == first.y) {
      nearest.push_back(k);
      continue;
    }
    const long dx = std::labs(static_cast<long>(x) - entry.x);
    const long dy = std::labs(static_cast<long>(y) - entry.y);
    if (dx >= kFarPixels || dy >= kFarPixels || dx * dx + dy * dy >= best) continue;
    best = dx * dx + dy * dy;
    nearest.assign(1, k);
    first = entry;
  }
  return nearest;
}

void RCollection::selectStationByName(const char* cruiseLabel, const char* stationLabel, const char* stationType) {
  const std::string cruise = labelInput(cruiseLabel, sizeof(StationHeader::cruise) - 1);
  const std::string station = labelInput(stationLabel, sizeof(StationHeader::station) - 1);
  const std::string type = labelInput(stationType, sizeof(StationHeader::type) - 1);
  // The cruise table narrows the search to the internal numbers of the cruise.
  int first = 1, last = stationCount;
  for (const CRUISEINFO& info : cruises)
    if (cruise == info.label && type == info.type) {
      first = info.firstStation;
      last = info.lastStation;
      break;
    }
  StationListEntry entry;
  StationHeader header;
  StationHeaderScan headers(*this, last);
  for (int k = 1; k <= selection.validCount && readValidStation(k, entry); ++k) {
    if (entry.station < first) continue;
    if (entry.station > last) break;  // the list is in station order
    if (headers.read(entry.station, header, nullptr) != 0) continue;
    if (cruise != "*" && cruise != header.cruise) continue;
    if (station != header.station || type != header.type) continue;
    current_.select(*this, k, current_.cursor().sample);
    return;
  }
  platform::showMessage(platform::MessageIcon::None, "Select Station by Name",
                        platform::cformat("Station: %s %s %s not found or not valid!", cruise.c_str(),
                                          station.c_str(), type.c_str()));
}

void RCollection::selectStationByNumber(int number) {
  StationListEntry entry;
  for (int k = 1; k <= selection.validCount && readValidStation(k, entry); ++k)
    if (entry.station == number) {
      current_.select(*this, k, current_.cursor().sample);
      return;
    }
  platform::showMessage(platform::MessageIcon::None, "Select Station by Number",
                        platform::cformat("Station No.: %d not Valid!", number));
}

}  // namespace qel
