// Sorting and condensing: the collection written anew, stations grouped by
// the inventory and ordered by station label within a group, each station's
// values written compactly.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/deferred_space_release.h"
#include "platform/prompter.h"
#include "bromlet/statistics.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/inventory_builder.h"
#include "qelmp/collection/ordered_station_reader.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/collection/stored_station_copier.h"
#include "qelmp/common/run_status.h"

namespace qel {

namespace fs = std::filesystem;

namespace {
constexpr char kCaption[] = "Sorting and condensing collection ...";

constexpr size_t kLeastHeldBytes = size_t{4} << 20;
}  // namespace

std::vector<StoredStation> RCollection::sortedStations() {
  // The stations of each inventory record: those in its station range with
  // its cruise label and type, found in one pass over the headers, each
  // kept with its key (the number its label begins with, 0 for none). A
  // group holds what its sort needs side by side: no array over all
  // stations is cleared or visited in random order.
  std::unordered_map<CruiseKey, std::vector<int>, CruiseKeyHash> recordsOfKey;
  std::vector<std::vector<StoredStation>> groups(cruises.size());
  std::vector<std::vector<float>> keys(cruises.size());
  for (size_t c = 0; c < cruises.size(); ++c) {
    recordsOfKey[cruiseKey(cruises[c].label, cruises[c].type)].push_back(static_cast<int>(c));
    const auto expected = static_cast<size_t>(std::clamp(cruises[c].stationCount, 0, stationCount));
    groups[c].reserve(expected);
    keys[c].reserve(expected);
  }
  StationHeaderScan scan(*this);
  StationHeader h;
  // Stations of one cruise mostly come one after the other: the records of
  // the last cruise key are found again without a look-up.
  const std::vector<int> noRecords;
  const std::vector<int>* records = nullptr;  // of lastKey
  CruiseKey lastKey{};
  for (int j = 1; j <= stationCount; ++j) {
    if (scan.read(j, h, nullptr) != 0) continue;
    const CruiseKey cruise = cruiseKey(h.cruise, h.type);
    if (!records || cruise != lastKey) {
      const auto found = recordsOfKey.find(cruise);
      records = found == recordsOfKey.end() ? &noRecords : &found->second;
      lastKey = cruise;
    }
    if (records->empty()) continue;
    int32_t label = 0;
    const float key = readLeadingInt(h.station, label) ? static_cast<float>(label) : 0.0f;
    for (int c : *records) {
      if (j < cruises[c].firstStation || j > cruises[c].lastStation) continue;
      groups[c].push_back({j, h.dataOffset, h.valueCount});
      keys[c].push_back(key);
    }
  }
  // Each group taken in the order of its keys, behind the groups before.
  size_t members = 0;
  for (const std::vector<StoredStation>& group : groups) members += group.size();
  std::vector<StoredStation> stations;
  stations.reserve(members);
  std::vector<int> ranks;
  for (size_t c = 0; c < groups.size(); ++c) {
    const int k = static_cast<int>(groups[c].size());
    ranks.resize(static_cast<size_t>(k));
    bromlet::indexx(k, keys[c].data(), ranks.data());
    for (const int rank : ranks) stations.push_back(groups[c][static_cast<size_t>(rank)]);
  }
  return stations;
}

// The batches decide how much memory a sort holds, not how often it reads
// the station files: once, in the order of the files, whole when they fit
// in what the caller allows (one batch), else into a temporary copy spread
// by batch, a fortieth of the files (at least 4 MB) a batch, as memory
// the process has not touched before costs a page fault per page.
size_t RCollection::sortBatchBytes(int64_t stationFileBytes, size_t heldBytes) {
  const auto files = static_cast<size_t>(std::max<int64_t>(stationFileBytes, 0));
  if (files <= heldBytes) return std::max<size_t>(files, 1);
  return std::min(std::max(files / 40, kLeastHeldBytes), heldBytes);
}

int RCollection::sortAndCondense(RStation* station, size_t heldBytes) {
  if (cruises.empty() || !isOpen || dataSource != 1 || !station) return 0;
  SelectionCriteria savedCriteria;
  std::string rebuilt;
  const std::unique_ptr<RCollection> target =
      startRebuild(kCaption, "\n\nNo sorting and condensing is performed.", variables().storedVarCount,
                   variables().vars.data(), rebuilt, savedCriteria);
  if (!target) return 0;
  bool failed = false;

  host_.runStatus().startProgress(std::string(kCaption) + "     ESC aborts");
  // The stations in their new order, read in batches: each station's
  // record and block copied as they are stored where the files are in the
  // host's byte order.
  OrderedStationReader reader(*this, sortedStations(),
                             sortBatchBytes(hob_.size() + dob_.size(), heldBytes));
  const size_t members = reader.size();
  target->expectAppends(static_cast<int>(members));
  StoredStationCopier copier(*this, *target, reader);
  const bool copies = StoredStationCopier::copies(*this);

  // The new inventory from the stations as they are written: the new files
  // need not be read back for it.
  InventoryBuilder inventory(variables().storedVarCount, static_cast<int>(members));
  RStation& st = *station;
  bool readFailed = false;
  EventPacer events(host_, static_cast<int64_t>(members), kStationStepsPerLook);
  for (size_t done = 0; done < members && !failed; ++done) {
    events.step(static_cast<int64_t>(done));
    if (host_.runStatus().abortFlag() && confirmAbort(host_, kCaption, "Really want to abort?")) break;
    StoredStationCopier::Result r;
    if (copies) {
      r = copier.copyNext(st);
    } else {
      r.read = reader.next(st);
      if (r.read == 0) r.written = target->writeStation(0, &st, 0);
      r.number = target->stationCount;
    }
    readFailed = r.read != 0;
    failed = readFailed || (r.written != kStationWritten && r.written != kStationWithoutValues);
    if (!failed && r.written == kStationWritten) inventory.add(r.number, storedForm(st.header), st.count);
  }
  // A run that cannot be written fails the change, which the commit reports.
  copier.flush();
  selection.criteria = savedCriteria;
  const int kept = target->stationCount;
  const bool aborted = host_.runStatus().abortFlag();
  // The inventory's station ranges were those of the old order: the new
  // inventory goes in with the new station files, on the disk with them and
  // renamed by the same journal (the ids first: an inventory never refers
  // to ids older than itself).
  const std::vector<CRUISEINFO> table = inventory.finish();
  const std::string ids = cruiseIdBytes(inventory.stationRecords());
  const std::string text = inventoryText(table, inventory.sampleCount());
  const std::vector<std::pair<std::string, std::string>> renames{{rebuilt + ".hob", paths.basePath + ".hob"},
                                                                 {rebuilt + ".dob", paths.basePath + ".dob"},
                                                                 {rebuilt + ".cid", paths.basePath + ".cid"},
                                                                 {rebuilt + ".inv", paths.basePath + ".inv"}};
  ReplacedJournal journal = rebuildJournal(renames);
  journal.companions = {{rebuilt + ".cid", ids}, {rebuilt + ".inv", text}};
  const bool written = endRebuildWriting(*target, kCaption, !readFailed && !aborted, &journal);
  // A write that failed has been reported, with its file, by the commit.
  const bool writeFailed = !written && !readFailed && !aborted;
  if (!writeFailed && (!written || kept < stationCount)) {
    platform::showMessage(platform::MessageIcon::Warning, kCaption,
                          "Sorted collection contains fewer stations than source!\n\n"
                          "Original source collection will be kept.");
    host_.runStatus().setAbortFlag(true);
  }
  if (!written || host_.runStatus().abortFlag()) {
    if (!journal.written.empty()) removeFile(journal.written);
    removeFamily(rebuilt);
    return 0;
  }
  // The rebuilt variable file is not needed: the collection keeps its own.
  std::error_code ec;
  platform::DeferredSpaceRelease removed;
  for (const char* ext : {".var", ".cfl"}) {
    if (!fs::exists(rebuilt + ext, ec)) continue;
    removed.hold(rebuilt + ext);
    removeFile(rebuilt + ext);
  }
  closeStationFiles();
  if (!finishRebuild(renames, journal.written)) return 0;
  appendLog("SORTCONDENSE");
  if (openStationFiles("Opening " + paths.basePath + " ...", 0) != 0) return 0;
  useInventory(table, inventory.sampleCount());
  return 1;
}

}  // namespace qel
