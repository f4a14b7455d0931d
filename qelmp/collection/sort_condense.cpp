// Sorting and condensing: the collection written anew, stations grouped by
// the inventory and ordered by station label within a group, each station's
// values written compactly.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/deferred_space_release.h"
#include "platform/large_page_block.h"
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
// The inventory records of each cruise key, in a table of a power of two
// slots, at least twice the keys, a key in the first free slot from where
// the top bits of its hash point (its low bits stay the same for labels
// that differ only in their last characters): a look-up per station costs
// a few multiplications and mostly one comparison, where a map's cost two
// divisions.
class RecordsOfKey {
 public:
  explicit RecordsOfKey(size_t keys)
      : slots_(std::bit_ceil(2 * keys + 2)), shift_(64 - std::countr_zero(slots_.size())) {}

  void add(const CruiseKey& key, int record) {
    Slot& slot = slots_[slotOf(key)];
    slot.key = key;
    slot.records.push_back(record);
  }
  // Null when no record has the key.
  const std::vector<int>* find(const CruiseKey& key) const {
    const Slot& slot = slots_[slotOf(key)];
    return slot.records.empty() ? nullptr : &slot.records;
  }

 private:
  struct Slot {
    CruiseKey key{};
    std::vector<int> records;  // empty: a free slot
  };
  // The key's slot, or the free one where it goes.
  size_t slotOf(const CruiseKey& key) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = static_cast<uint64_t>(CruiseKeyHash()(key)) >> shift_;; at = (at + 1) & mask)
      if (slots_[at].records.empty() || same(slots_[at].key, key)) return at;
  }
  // The words compared at once: std::array's comparison calls memcmp.
  static bool same(const CruiseKey& a, const CruiseKey& b) {
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
  }
  std::vector<Slot> slots_;
  int shift_;
};
}  // namespace

std::vector<NumberedStation> RCollection::sortedStations() {
  // The stations of each inventory record: those in its station range with
  // its cruise label and type, found in one pass over the headers, each
  // record's keys (the number a label begins with, 0 for none) side by side
  // for its sort. A station is noted with its record, in the order of the
  // pass, until the sorts give it its place: no array over all stations is
  // visited in random order but the one that takes them in the new order.
  RecordsOfKey recordsOfKey(cruises.size());
  std::vector<std::vector<float>> keys(cruises.size());
  for (size_t c = 0; c < cruises.size(); ++c) {
    recordsOfKey.add(cruiseKey(cruises[c].label, cruises[c].type), static_cast<int>(c));
    keys[c].reserve(static_cast<size_t>(std::clamp(cruises[c].stationCount, 0, stationCount)));
  }
  std::vector<NumberedStation> stations;
  platform::reserveInLargePages(stations, static_cast<size_t>(stationCount));
  StationHeaderScan scan(*this);
  StationHeader h;
  for (int j = 1; j <= stationCount; ++j) {
    if (scan.read(j, h, nullptr) != 0) continue;
    const std::vector<int>* records = recordsOfKey.find(cruiseKey(h.cruise, h.type));
    if (!records) continue;
    int32_t label = 0;
    const float key = readLeadingInt(h.station, label) ? static_cast<float>(label) : 0.0f;
    for (int c : *records) {
      if (j < cruises[c].firstStation || j > cruises[c].lastStation) continue;
      // Its record stands in its place until the sorts give it one.
      stations.push_back({{j, h.dataOffset, h.valueCount}, static_cast<uint32_t>(c)});
      keys[c].push_back(key);
    }
  }
  // Each record's stations take the places after those of the records
  // before, in the order of their keys; the records sorted two at a time.
  // places: of each record's stations, in the order of the pass.
  std::vector<std::vector<uint32_t>> places(keys.size());
  std::vector<int> ranks[2];
  const auto sizeOf = [&](size_t c) { return static_cast<int>(keys[c].size()); };
  uint32_t taken = 0;
  for (size_t c = 0; c < keys.size(); c += 2) {
    const size_t pair = std::min<size_t>(2, keys.size() - c);
    for (size_t p = 0; p < pair; ++p) ranks[p].resize(keys[c + p].size());
    if (pair == 2)
      bromlet::indexxPair(sizeOf(c), keys[c].data(), ranks[0].data(), sizeOf(c + 1), keys[c + 1].data(),
                          ranks[1].data());
    else
      bromlet::indexx(sizeOf(c), keys[c].data(), ranks[0].data());
    for (size_t p = 0; p < pair; ++p) {
      // The keys' memory goes to the places.
      std::vector<float>().swap(keys[c + p]);
      places[c + p].resize(ranks[p].size());
      for (const int rank : ranks[p]) places[c + p][static_cast<size_t>(rank)] = taken++;
    }
  }
  std::vector<uint32_t> passed(places.size(), 0);
  for (NumberedStation& s : stations) {
    const uint32_t record = s.place;
    s.place = places[record][passed[record]++];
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
  std::vector<NumberedStation> order = sortedStations();
  const size_t members = order.size();
  int64_t values = 0;
  for (const NumberedStation& s : order) values += std::max(s.station.valueCount, 0);
  target->expectAppends(static_cast<int>(members), values);
  // The new inventory from the stations as they are written: the new files
  // need not be read back for it.
  InventoryBuilder inventory(variables().storedVarCount, static_cast<int>(members));
  bool readFailed = false;
  {
    // The stations in their new order, read in batches: each station's
    // record and block copied as they are stored where the files are in the
    // host's byte order. The reader goes before the old station files are
    // replaced: its mappings of them would otherwise free their space when
    // it went, after the replacement, in a wait for the disk at the end of
    // the command rather than on the worker thread that closes them.
    OrderedStationReader reader(*this, std::move(order), sortBatchBytes(hob_.size() + dob_.size(), heldBytes));
    StoredStationCopier copier(*this, *target, reader);
    const bool copies = StoredStationCopier::copies(*this);
    RStation& st = *station;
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
    // Stations read from files cut short under the reader may hold zeros.
    readFailed = readFailed || reader.filesCutShort();
  }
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
