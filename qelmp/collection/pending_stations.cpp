/*
 * Maps current station numbers to committed stations or slots while stations are removed and
 * appended. Numbers up to kept, the committed count less the removed stations, lead to committed
 * stations; later ones go through order_ to slots. removed_ must stay ascending and free of
 * duplicates, since locate searches it by halves and its size enters each count.
 */
#include "qelmp/collection/pending_stations.h"

#include <algorithm>
#include <iterator>

namespace qel {

StationSlot PendingStations::locate(int n) const {
  const int kept = committed_ - static_cast<int>(removed_.size());
  if (n > kept) return {true, order_[static_cast<size_t>(n - kept - 1)]};
  // Committed station k = n + the number of removed stations before it:
  // removed_[i] - i never decreases, and counts those with removed_[i] - i <= n.
  int lo = 0, hi = static_cast<int>(removed_.size());
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (removed_[static_cast<size_t>(mid)] - mid <= n) lo = mid + 1;
    else hi = mid;
  }
  // With 5 committed stations of which 2 and 4 are removed, n = 2 ends the search at lo = 1 and
  // gives station 3.
  return {false, n + lo};
}

void PendingStations::remove(int n) {
  const StationSlot slot = locate(n);
  if (slot.appended) {
    const int kept = committed_ - static_cast<int>(removed_.size());
    // The slot number stays taken: slots_ does not go back, so a later append gets a new one.
    order_.erase(order_.begin() + (n - kept - 1));
  } else {
    removed_.insert(std::upper_bound(removed_.begin(), removed_.end(), slot.index), slot.index);
  }
}

void PendingStations::removeAll(const std::vector<int>& ascending) {
  const int kept = committed_ - static_cast<int>(removed_.size());
  std::vector<int> committed;
  std::vector<char> dropSlot(order_.size(), 0);
  // The numbers refer to the numbering before the call, so removed_ and order_ may change only
  // after this loop.
  for (int n : ascending) {
    if (n < 1 || n > count()) continue;
    if (n > kept) dropSlot[static_cast<size_t>(n - kept - 1)] = 1;
    else committed.push_back(locate(n).index);
  }
  std::vector<int> merged;
  merged.reserve(removed_.size() + committed.size());
  std::merge(removed_.begin(), removed_.end(), committed.begin(), committed.end(), std::back_inserter(merged));
  // A number given twice would otherwise count as two removals.
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  removed_ = std::move(merged);
  std::vector<int32_t> order;
  for (size_t i = 0; i < order_.size(); ++i)
    if (!dropSlot[i]) order.push_back(order_[i]);
  order_ = std::move(order);
}

int PendingStations::append() {
  order_.push_back(slots_);
  return slots_++;
}

bool PendingStations::slotsInFileOrder() const {
  if (!removed_.empty() || static_cast<int>(order_.size()) != slots_) return false;
  for (size_t i = 0; i < order_.size(); ++i)
    if (order_[i] != static_cast<int32_t>(i)) return false;
  return true;
}

}  // namespace qel
