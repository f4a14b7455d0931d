/*
 * Remembers which stations could not be read and words the message about them. note files a
 * station under its first reason and stamps it with a running meeting count; metSince compares
 * those stamps with an earlier mark, while takeUntold and markTold keep track of what has been
 * reported. message needs its first station to have been noted.
 */
#include "qelmp/collection/station_damage.h"

#include <algorithm>

#include "platform/cnumeric.h"

namespace qel {

namespace {

// How many station numbers a message names before it counts the rest.
constexpr size_t kNamedStations = 8;

std::string stationList(const std::vector<int>& stations) {
  const size_t named = std::min(stations.size(), kNamedStations);
  std::string list;
  for (size_t i = 0; i < named; ++i) {
    // When all are named the last follows "and", as in "3, 7 and 9". Nine stations give eight
    // numbers with commas, then " and 1 more".
    if (i > 0) list += i + 1 == named && named == stations.size() ? " and " : ", ";
    list += std::to_string(stations[i]);
  }
  if (named < stations.size()) list += platform::cformat(" and %zu more", stations.size() - named);
  return list;
}

}  // namespace

// meetings_ is not reset, so a mark taken earlier still lies below the stamps of later meetings.
void StationDamage::clear() {
  stations_.clear();
  reasons_.clear();
  reasonIds_.clear();
}

void StationDamage::note(int n, const std::string& reason) {
  const auto [at, added] = stations_.try_emplace(n);
  if (added) {
    const auto [id, fresh] = reasonIds_.try_emplace(reason, static_cast<uint32_t>(reasons_.size()));
    if (fresh) reasons_.push_back(reason);
    at->second.reason = id->second;
  }
  at->second.lastMet = ++meetings_;
}

std::vector<int> StationDamage::takeUntold() {
  std::vector<int> untold;
  for (auto& [n, d] : stations_) {
    if (d.told) continue;
    // note does not reset this, so a station met again is not handed out twice before clear.
    d.told = true;
    untold.push_back(n);
  }
  return untold;
}

void StationDamage::markTold(const std::vector<int>& stations) {
  for (int n : stations)
    if (auto at = stations_.find(n); at != stations_.end()) at->second.told = true;
}

std::vector<int> StationDamage::metSince(uint64_t mark) const {
  std::vector<int> met;
  for (const auto& [n, d] : stations_)
    if (d.lastMet > mark) met.push_back(n);
  return met;
}

std::string StationDamage::message(const std::string& basePath, const std::vector<int>& stations) const {
  if (stations.empty()) return {};
  const int first = stations.front();
  // Only the first station's reason is told; at throws if that station was never noted.
  const std::string& reason = reasons_[stations_.at(first).reason];
  if (stations.size() == 1)
    return platform::cformat("Station %d of ", first) + basePath + " cannot be read: " + reason +
           ".\n\nThe collection is damaged.";
  return platform::cformat("%zu stations of ", stations.size()) + basePath +
         " cannot be read: " + stationList(stations) + ".\n\n" + platform::cformat("Station %d: ", first) + reason +
         ".\n\nThe collection is damaged.";
}

}  // namespace qel
