// Export to a new collection: the chosen variables of the selected stations
// are copied into a collection of their own; chosen derived variables are
// computed per station and stored there as ordinary variables.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_lock.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/io/export/export_support.h"
#include "qelmp/io/export/exports.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

constexpr char kCollectionExportCaption[] = "Exporting data to collection ...";

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// The station's chosen variables packed into slots 1..k of the new collection.
void repack(RStation& st, const std::vector<int>& chosen, std::vector<float>& values, std::vector<uint8_t>& flags) {
  const int used = std::clamp(st.header.valueCount, 0, st.capacity);
  std::copy_n(st.values.begin(), used, values.begin());
  std::copy_n(st.flags.begin(), used, flags.begin());
  int32_t oldStart[kStationVarSlots];
  std::copy(std::begin(st.start), std::end(st.start), oldStart);
  const int samples = st.count[1];
  std::fill(std::begin(st.count), std::end(st.count), int16_t{0});
  std::fill(std::begin(st.start), std::end(st.start), -1);
  int offset = 0;
  int slot = 0;
  for (int v : chosen) {
    ++slot;
    if (oldStart[v] < 0 || oldStart[v] + samples > used) continue;
    std::copy_n(values.begin() + oldStart[v], samples, st.values.begin() + offset);
    std::copy_n(flags.begin() + oldStart[v], samples, st.flags.begin() + offset);
    st.start[slot] = offset;
    st.count[slot] = static_cast<int16_t>(samples);
    offset += samples;
  }
  // Without the first chosen variable the station carries no samples.
  if (st.start[1] < 0) st.count[1] = 0;
  st.header.valueCount = offset;
}

}  // namespace

int exportToCollection(RCollection& c, const std::string& file, RStation* station) {
  if (!exporting::mayExportStation(c, station)) return 0;
  exporting::ExportScope scope(c);
  const std::optional<std::vector<int>> choice = exporting::chooseLoadedVariables(c);
  if (!choice) return 0;
  const std::vector<int>& chosen = *choice;

  const std::string base = exporting::withoutExtension(file);
  // Opening the new station files empties them: never those of the source.
  if (sameFile(base + ".var", c.paths.basePath + ".var") || sameFile(base + ".hob", c.paths.basePath + ".hob")) {
    platform::showMessage(platform::MessageIcon::Warning, kCollectionExportCaption,
                          base + " is the open collection.\n\nChoose another name for the export collection.");
    return 0;
  }
  RCollection target(c.host(), c.currentStation());
  target.paths.setBasePath(base);
  // The export empties the collection of that name: not while another
  // instance of the program has it open for changes.
  CollectionLock targetLock;
  if (const CollectionLock::Result locked = targetLock.acquire(target.paths.directory, target.paths.name);
      locked != CollectionLock::Result::Held) {
    platform::showMessage(platform::MessageIcon::Warning, kCollectionExportCaption,
                          locked == CollectionLock::Result::CannotOpen
                              ? targetLock.refusalText(locked, base) + "\n\nChoose another name for the export collection."
                              : base + " is open for changes in another instance of the program.\n\n"
                                       "Choose another name for the export collection.");
    return 0;
  }
  scope.reloadAtEnd();

  target.type = c.type;
  target.writable = 1;
  target.stationCount = 0;
  VariableSet& targetVariables = target.variablesToWrite({});
  targetVariables.storedVarCount = targetVariables.varCount = static_cast<int>(chosen.size());
  for (size_t k = 0; k < chosen.size(); ++k) targetVariables.vars[k + 1] = c.variables().vars[chosen[k]];
  if (target.writeVarFile(base) != 0) return 0;
  if (target.openStationFiles("Opening " + base + " ...", 0) != 0 || !target.beginChange(false)) {
    target.isOpen = 0;
    return 0;
  }

  std::vector<float> values;
  std::vector<uint8_t> flags;
  bool buffers = true;
  try {
    values.resize(kStationCapacity);
    flags.resize(kStationCapacity);
  } catch (const std::bad_alloc&) {
    buffers = false;
  }
  // Without work buffers the new collection stays without stations.
  RCollection::DamagePass damage(c);
  std::optional<StationListEntry> unread;
  exporting::StationLoopResult run;
  // No value is dropped by the quality filter.
  if (buffers)
    run = exporting::forEachExportedStation(c, kCollectionExportCaption,
                                            "Really Want to Abort and Delete Export Collection?", station, 8, unread,
                                            [&](const RStation&) {
                                              repack(*station, chosen, values, flags);
                                              // A station without samples is refused, silently.
                                              const StationWriteResult written = target.writeStation(0, station, 0);
                                              return written == kStationWritten || written == kStationWithoutValues;
                                            });
  // A station that could not be read fails the export; the commit writes
  // the variable file with the count, and a write that failed is reported
  // by it, with its file.
  const bool readAll = !unread;
  const bool committed = !run.aborted && readAll && target.commitChange(kCollectionExportCaption);
  if (!committed) target.rollbackChange();
  target.closeStationFiles();
  // The new collection was never the program's open one: closing it as such
  // would reset the window caption and the map's gazetteer.
  target.isOpen = 0;
  target.dataSource = 0;
  if (!committed) {
    targetLock.release();
    target.deleteCollection(1, 1, 0);
    if (!readAll)
      platform::showMessage(platform::MessageIcon::Warning, kCollectionExportCaption,
                            exporting::notWrittenText(base, exporting::unreadStationText(damage, *unread)));
    return run.aborted ? run.processed : 0;
  }
  target.appendLog("CREATE");
  platform::showMessage(
      platform::MessageIcon::None, kCollectionExportCaption,
      platform::cformat("%d Stations Exported to Collection\n\n%s", c.selection.validCount, base.c_str()));
  return run.processed;
}

}  // namespace qel
