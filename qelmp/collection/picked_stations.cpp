#include "qelmp/collection/picked_stations.h"

#include <filesystem>
#include <system_error>

namespace qel {

namespace {
int64_t offsetOf(int k) { return int64_t{kStationListEntrySize} * (k - 1); }
}  // namespace

bool PickedStations::create(const std::string& path) {
  count_ = 0;
  // "x": the name must be new, so two runs never share their lists.
  return file_.open(path, "wb+x");
}

void PickedStations::remove(const std::string& path) {
  if (file_.isOpen() && file_.path() == path) {
    file_.close();
    count_ = 0;
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

bool PickedStations::read(int k, SelListEntry& entry) {
  unsigned char record[kStationListEntrySize];
  if (k < 1 || k > count_ || !file_.readAt(offsetOf(k), record, sizeof record)) return false;
  entry = decodeSelListEntry(record);
  return true;
}

bool PickedStations::append(const SelListEntry& entry) {
  unsigned char record[kStationListEntrySize];
  encodeSelListEntry(entry, record);
  if (!file_.writeAt(offsetOf(count_ + 1), record, sizeof record)) return false;
  ++count_;
  return true;
}

// The file keeps its length: the stale last record lies beyond the count
// and is never read.
int PickedStations::removeStation(int32_t station) {
  SelListEntry entry;
  int found = 0;
  for (int k = 1; k <= count_ && read(k, entry); ++k)
    if (entry.station == station) {
      found = k;
      break;
    }
  if (found == 0) return 0;
  unsigned char record[kStationListEntrySize];
  for (int j = found + 1; j <= count_; ++j) {
    if (!file_.readAt(offsetOf(j), record, sizeof record) || !file_.writeAt(offsetOf(j - 1), record, sizeof record))
      return 0;
  }
  --count_;
  return found;
}

}  // namespace qel
