// Deleting stations: the header file is written anew without them; their
// values stay in the data file until the collection is sorted and condensed.
#include <algorithm>
#include <filesystem>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"

namespace qel {

namespace fs = std::filesystem;

namespace {
constexpr char kConfirm[] = "Confirm Deletion ...";
constexpr char kEmptyCaption[] = "Deleting empty stations ...";
constexpr char kSelectedText[] = "Deleting stations ...";
constexpr int kMagicSize = 6;

// The question of a deletion; Escape or No answer no.
bool confirmDeletion(const std::string& text) {
  return platform::prompter().ask(platform::MessageIcon::Question, kConfirm, text, {"&Yes", "&No", "&Cancel"}, 0,
                                  2) == 0;
}
}  // namespace

bool RCollection::writeHeaderFileWithout(const std::string& path, const std::vector<char>& marks,
                                          const unsigned char* appended, const char* progressText) {
  BinaryFile out;
  bool ok = out.open(path, "wb");
  std::vector<unsigned char> record(static_cast<size_t>(std::max(hobRecordSize, kMagicSize)));
  ok = ok && hob_.readAt(0, record.data(), kMagicSize) && out.writeAt(0, record.data(), kMagicSize);
  const int step = std::max(30, stationCount / 100) + 1;
  int64_t at = kMagicSize;
  for (int i = 1; ok && i <= stationCount; ++i) {
    ok = hob_.readAt(kMagicSize + int64_t{hobRecordSize} * (i - 1), record.data(), record.size());
    if (ok && !marks[i]) {
      ok = out.writeAt(at, record.data(), record.size());
      at += hobRecordSize;
    }
    if (progressText) {
      host_.processPendingEvents();
      if (i % step == 0) host_.setProgress(static_cast<int>(int64_t{i} * 100 / stationCount));
    }
  }
  if (ok && appended) ok = out.writeAt(at, appended, static_cast<size_t>(hobRecordSize));
  ok = ok && out.sync();
  out.close();
  return ok;
}

// Copies the header records that are not marked into a new header file and
// puts it in place together with the variable file of the new count. 0 when
// the collection is left as it was.
int RCollection::rewriteHeaderFileWithout(const std::vector<char>& marks, int deleted, const char* progressText) {
  if (progressText) host_.startProgress(progressText);
  const std::string rebuilt = reserveRebuildBase();
  bool ok = !rebuilt.empty() && writeHeaderFileWithout(rebuilt + ".hob", marks, nullptr, progressText);
  if (ok) {
    // The variable file with the new count goes beside it under the rebuilt name.
    RCollection counted(host_);
    prepareRebuildTarget(counted, rebuilt, storedVarCount, vars.data());
    counted.name = name;
    counted.stationCount = std::max(stationCount - deleted, 0);
    ok = counted.writeVarFile(rebuilt) == 0;
  }
  if (progressText) host_.endProgress();
  if (!ok) {
    if (!rebuilt.empty()) removeFamily(rebuilt);
    return 0;
  }
  // The data file stays as it is: the deleted values remain unreferenced.
  hob_.close();
  if (!finishRebuild({{rebuilt + ".hob", basePath + ".hob"}, {rebuilt + ".var", basePath + ".var"}})) return 0;
  stationCount = std::max(stationCount - deleted, 0);
  return hob_.open(basePath + ".hob", "rb+") ? 1 : 0;
}

int RCollection::deleteCurrentStation(RStation* station) {
  if (!isOpen || dataSource != 1 || !station) return 0;
  if (!confirmDeletion("Really want to delete current station?")) return 0;
  StationListEntry entry;
  if (!readValidStation(currentIndex, entry) || entry.station < 1 || entry.station > stationCount) return 0;
  std::vector<char> marks(static_cast<size_t>(stationCount) + 1, 0);
  marks[entry.station] = 1;
  if (!rewriteHeaderFileWithout(marks, 1, nullptr)) return 0;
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
  for (int n = 1; n <= stationCount; ++n) {
    if (readStationHeader(n, &h, counts) != 0) continue;
    const bool empty = std::all_of(counts + 2, counts + storedVarCount + 1, [](int16_t c) { return c == 0; });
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
  const int deleted = rewriteHeaderFileWithout(marks, found, kEmptyCaption) ? found : 0;
  cruiseCount = checkInventory(1);
  appendLog(platform::cformat("DELETE %d Empty Stations", deleted));
  return deleted;
}

int RCollection::deleteSelectedStations() {
  if (!isOpen || dataSource != 1) return 0;
  if (!confirmDeletion(platform::cformat("Really want to delete %d stations?", validCount))) return 0;
  std::vector<char> marks(static_cast<size_t>(stationCount) + 1, 0);
  int marked = 0;
  StationListEntry entry;
  for (int k = 1; k <= validCount; ++k) {
    // Only station numbers of the collection count, each once.
    if (readValidStation(k, entry) && entry.station >= 1 && entry.station <= stationCount && !marks[entry.station]) {
      marks[entry.station] = 1;
      ++marked;
    }
  }
  const int deleted = marked > 0 && rewriteHeaderFileWithout(marks, marked, kSelectedText) ? marked : 0;
  cruiseCount = checkInventory(1);
  appendLog(platform::cformat("DELETE %d Stations", deleted));
  return deleted;
}

}  // namespace qel
