/*
 * Opens the life of a collection object with its fixed variable labels, closes it in a set order,
 * and in between decides which variables are loaded and keeps the temporary list of valid
 * stations. Loading is steered by variables_.loadFlags, which setVariablesToLoad sets and
 * addDerivedDependencies completes. The valid-station list lives in the file val_, and
 * selection.validCount alone says how many of its records count. Closing asks its questions first
 * and then releases files, lists, datasets and finally the lock.
 */
#include "qelmp/collection/rcollection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bromlet/constants.h"
#include "bromlet/paths.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/station_change.h"
#include "platform/folder_entries.h"
#include "platform/prompter.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/unpacked_netcdf.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"

namespace qel {

namespace {
// Variables of this kind take their dependencies from the patch definitions and not from their own
// deps list.
constexpr int kKindPatches = 17;
}  // namespace

// True leaves the abort flag set, so later checks still see it. An answer other than Yes clears
// the flag, and the work can go on until the next request.
bool confirmAbort(CollectionHost& host, const std::string& caption, const std::string& text) {
  if (!host.runStatus().abortFlag()) return false;
  const int answer = platform::prompter().ask(platform::MessageIcon::Question, caption, text,
                                              {"&Yes", "&No", "&Cancel"}, 0, 2);
  if (answer == 0) return true;
  host.runStatus().setAbortFlag(false);
  return false;
}

RCollection::RCollection(CollectionHost& host, CurrentStation& current) : host_(host), current_(current) {
  setVariableLabel(variables_.vars[0], "Distance [km]", 0, 0);
  setVariableLabel(variables_.vars[kLongitudeVar], "Longitude", 0, 0);
  setVariableLabel(variables_.vars[kLatitudeVar], "Latitude", 0, 0);
  // The engine captures nothing of this object. readListedStation calls it to fill in the derived
  // variables after a station has been read.
  setDerivedVariableEngine([](RStation& station, float missing) { station.computeDerivedVariables(missing); });
}

// Forced, so an answer to the questions in close cannot keep the collection open. After an earlier
// close this returns at once.
RCollection::~RCollection() { close(true); }

// Returns 1 when the collection is closed, also when it already was, and 0 when an answer keeps it
// open. Nothing is torn down before both questions are settled, so after a 0 the collection is
// still usable.
int RCollection::close(bool force) {
  if (!isOpen) return 1;
  if (views_) {
    // With force the question is still put, but its answer no longer stops the close.
    if (views_->askSaveSection(*this, 1) == 1 && !force) return 0;
    if (!configQuestionAnswered_ && views_->askSaveConfiguration(*this) == 1 && !force) return 0;
  }
  if (views_) {
    views_->setConfigurationChanged(false);
    views_->forgetSection();
  }
  if (host_.showsCollection(*this)) host_.releaseGazetteer();
  if (views_) {
    // A command file leaves the configuration the collection opens with as
    // the user chose it.
    if (host_.runStatus().batchMode() != 2) views_->saveConfigurationList(*this);
    views_->forgetClosedCollection();
  }
  if (dataSource == 1) closeStationFiles();
  if (dataSource == 2) {
    emulated_.reset();
    removeTemporaryNetCdfCopy();
  }
  // The lists are closed before deleteTemporaryFiles looks for this run's files by name and
  // unlinks them.
  closeStationLists();
  deleteTemporaryFiles();
  freeReferenceDatasets();
  for (int i = 0; i < std::min<int>(variables_.isoVarCount, kIsoSurfaceSlots); ++i) {
    // Invalid and dirty together make sure no result of this collection is taken as current later.
    variables_.isoVars[i].valid = 0;
    variables_.isoVars[i].dirty = 1;
  }
  cruises.clear();
  selection.validCruises.clear();
  cruiseCount = 0;
  selection.validCruiseCount = 0;
  isOpen = 0;
  dataSource = 0;
  // The lock is held until the files are closed and the temporary ones removed.
  lock_.release();
  if (host_.showsCollection(*this)) host_.setCollectionCaption("");
  return 1;
}

void RCollection::closeStationFiles() {
  // A change not committed by now is not wanted.
  if (change_) rollbackChange();
  hob_.close();
  dob_.close();
}

// Removes this run's own temporary files, and the station lists that runs
// which ended without closing left behind more than three days ago. Other
// files whose names merely start with "QEL" are never touched.
void RCollection::removeTemporaryNetCdfCopy() {
  // The flag guards the file at basePath: it is removed only when it is a temporary copy. Clearing
  // the flag afterwards makes a second call do nothing.
  if (netCdfIsTempCopy_) removeUnpackedNetCdf(paths.basePath + paths.extension, host_.temporaryDirectory());
  netCdfIsTempCopy_ = false;
}

namespace {
// "QEL" and digits, then ".val" or ".sel": a station list of some run.
bool isStationListName(std::string_view file) {
  // More than 7 characters means at least one digit between the prefix and the extension. QEL.val
  // has 7 and is refused; QEL12.val has 9, which leaves the 2 digits 12.
  if (file.size() <= 7 || !file.starts_with("QEL")) return false;
  const std::string_view ext = file.substr(file.size() - 4);
  const std::string_view digits = file.substr(3, file.size() - 7);
  return (ext == ".val" || ext == ".sel") &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool modifiedBefore(int dirFd, const char* name, std::chrono::system_clock::time_point when) {
  struct stat st {};
  // A file whose time cannot be read counts as not old, so it is kept.
  if (::fstatat(dirFd, name, &st, 0) != 0) return false;
  using std::chrono::system_clock;
  const system_clock::time_point modified =
      system_clock::from_time_t(st.st_mtim.tv_sec) +
      std::chrono::duration_cast<system_clock::duration>(std::chrono::nanoseconds(st.st_mtim.tv_nsec));
  return modified < when;
}
}  // namespace

void RCollection::deleteTemporaryFiles() {
  const std::string dir = host_.temporaryDirectory();
  if (dir.empty()) return;
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  // The age limit spares the lists of other runs that may still be at work; files with this run's
  // own prefix go whatever their age.
  const auto staleBefore = std::chrono::system_clock::now() - std::chrono::hours(72);
  std::vector<std::string> doomed;
  platform::forEachFolderEntry(dirFd, [&](const struct dirent64& entry) {
    const std::string_view file = entry.d_name;
    // The character after the prefix must not be a digit. With the prefix QEL12, the file
    // QEL123.val would otherwise match although it belongs to another run.
    const bool own = !paths.tempPrefix.empty() && file.size() > paths.tempPrefix.size() &&
                     file.starts_with(paths.tempPrefix) &&
                     !std::isdigit(static_cast<unsigned char>(file[paths.tempPrefix.size()]));
    // Names first: the system is asked only about the few candidates.
    if (!own && !isStationListName(file)) return;
    if (!platform::isRegularFile(dirFd, entry)) return;
    if (own || modifiedBefore(dirFd, entry.d_name, staleBefore)) doomed.emplace_back(file);
  });
  // The names were gathered first so that the folder does not change while it is being read.
  // Unlinking relative to dirFd keeps to the folder that was listed, even if its path has since
  // come to mean another one.
  for (const std::string& name : doomed) ::unlinkat(dirFd, name.c_str(), 0);
  ::close(dirFd);
}

// Mode 1 flags what the window's axes need, mode 2 what wanted[1..n] asks for, and other modes
// flag every variable. Derived variables bring their dependencies along in both of these modes.
// While no collection is open, all kMaxVariables flags are set.
int RCollection::setVariablesToLoad(int mode, const WindowAxes* window, const int* wanted) {
  const int n = isOpen ? std::min<int>(variables_.varCount, kMaxVariables) : kMaxVariables;
  for (int v = 1; v <= n; ++v) variables_.loadFlags[v] = 1;
  int count = n;
  if (!isOpen) return n;
  if (mode == 1) {
    // Without a window, or in the surface view modes, the flags stay as set above and everything
    // is loaded.
    if (!window || host_.runStatus().viewMode() >= kViewSurface) return n;
    for (int v = 1; v <= n; ++v) variables_.loadFlags[v] = 0;
    if (selection.criteria.validateVar >= 1 && selection.criteria.validateVar <= variables_.varCount)
      variables_.loadFlags[selection.criteria.validateVar] = 1;
    count = 0;
    auto flag = [&](int32_t var) {
      // A negative number stands for a reversed axis of the same variable. Number 0 is passed
      // over, as slot 0 holds the distance and has no load flag to set here.
      const int v = std::abs(var);
      if (v >= 1 && v < kVariableSlots) {
        variables_.loadFlags[v] = 1;
        ++count;
      }
    };
    flag(window->xVar);
    flag(window->yVar);
    if (host_.runStatus().viewMode() != kViewStation) flag(window->zVar);
    // An axis may show a derived variable, whose inputs must be loaded too.
    return count + addDerivedDependencies();
  }
  if (mode == 2 && wanted) {
    for (int v = 1; v <= n; ++v) {
      if (wanted[v] == 0) {
        variables_.loadFlags[v] = 0;
        --count;
        // An unwanted variable that a still flagged one needs comes back at once. If 5 is derived
        // from 3 and wanted[3] is 0, flag 3 is cleared and set again, and count ends where it was.
        count += addDerivedDependencies();
      }
    }
  }
  return count;
}

// Flags whatever the flagged variables depend on, directly or through others, and returns how many
// flags were newly set. It only adds flags, so callers clear theirs beforehand.
int RCollection::addDerivedDependencies() {
  const int n = std::min<int>(variables_.varCount, kMaxVariables);
  if (!isOpen || n < 1) return 0;
  if (std::none_of(variables_.loadFlags.begin() + 1, variables_.loadFlags.begin() + n + 1,
                   [](int32_t f) { return f != 0; }))
    return 0;
  int added = 0;
  auto flag = [&](int v, bool& grew) {
    // A flag already set does not count as growth. That ends the passes even if definitions refer
    // to each other in a circle.
    if (v >= 1 && v < kVariableSlots && !variables_.loadFlags[v]) {
      variables_.loadFlags[v] = 1;
      ++added;
      grew = true;
    }
  };
  // Passes repeat until one adds nothing, since a dependency may have a lower number than the
  // variable needing it. If 9 needs 7 and 7 needs 3, the first pass flags 7, the second 3, and the
  // third ends the loop with added = 2.
  for (bool grew = true; grew;) {
    grew = false;
    for (int v = 1; v <= n; ++v) {
      if (!variables_.loadFlags[v]) continue;
      const VariableDef& def = variables_.vars[v];
      if (def.kind != kKindPatches) {
        for (int i = 0; i < std::min(def.depCount, kVariableDeps); ++i)
          if (def.deps[i] >= 0) flag(def.deps[i], grew);
      } else {
        // Here param gives the number of patches, capped at the slots there are. The axis numbers
        // may be negative for reversed axes, hence the absolute values.
        for (int p = 0; p < std::min<int>(def.param, kPatchSlots); ++p) {
          if (!patches.entries[p].valid) continue;
          flag(std::abs(patches.entries[p].xVar), grew);
          flag(std::abs(patches.entries[p].yVar), grew);
        }
      }
    }
  }
  return added;
}

// Cuts the wanted rectangle to the limits and returns 1 when the criteria changed, 0 when they
// already held the result. Longitude and latitude are handled separately.
int RCollection::setMapDomain(float lonMin, float latMin, float lonMax, float latMax, const MapDomain& limits) {
  float lo = std::max(lonMin, limits.lonMin);
  float hi = std::min(lonMax, limits.lonMax);
  // A range that is empty after the cut falls back to the full limits. With limits 0 to 360, a
  // request for -40 to -10 becomes 0 to -10 and therefore 0 to 360.
  if (hi <= lo) {
    lo = limits.lonMin;
    hi = limits.lonMax;
  }
  float south = std::max(latMin, limits.latMin);
  float north = std::min(latMax, limits.latMax);
  if (north <= south) {
    south = limits.latMin;
    north = limits.latMax;
  }
  // An unchanged rectangle returns before usePolygon is touched, so a polygon in use survives; a
  // new rectangle switches it off.
  if (lo == selection.criteria.lonMin && hi == selection.criteria.lonMax && south == selection.criteria.latMin &&
      north == selection.criteria.latMax)
    return 0;
  selection.criteria.lonMin = lo;
  selection.criteria.lonMax = hi;
  selection.criteria.latMin = south;
  selection.criteria.latMax = north;
  selection.criteria.usePolygon = 0;
  return 1;
}

void RCollection::initIsoSurfaceVariables() {
  variables_.isoVarCount = std::min<int>(variables_.varCount + 3, 8);
  for (int i = 0; i < variables_.isoVarCount; ++i) {
    ISOSURVAR& iso = variables_.isoVars[i];
    iso = ISOSURVAR{};
    iso.kind = i;
    // Slots 0 and 1 are longitude and latitude, slots 2 and 3 have no variable, and slot i from 4
    // on takes variable i - 2. With 3 variables there are 6 slots, and slots 4 and 5 take
    // variables 2 and 3.
    iso.variable = i == 0 ? kLongitudeVar : i == 1 ? kLatitudeVar : i < 4 ? 0 : i - 2;
    iso.valid = 0;
    iso.dirty = 1;
    iso.surfaceVariable = 1;
    iso.isoValue = kIsoTop;
    iso.rangeMin = bromlet::xmiss;
    // The label is made last, when the fields of the slot are filled in.
    if (views_) views_->makeIsoSurfaceVarLabel(iso, variables_.vars.data());
  }
}

void RCollection::resetSelectionCriteria(SelectionCriteria& c) const {
  // Without views the limits are those of a default MapDomain.
  const MapDomain domain = views_ ? views_->mapDomain() : MapDomain{};
  setDefaultCriteria(c, variables_.storedVarCount, domain.lonMin, domain.lonMax, domain.latMin, domain.latMax);
}

// Reads entry k of the valid list with every variable loaded, whatever the current flags say. The
// caller's flags are put back on success and on failure alike.
bool RCollection::readListedStation(int k, RStation& station) {
  if (k < 1 || k > selection.validCount) return false;
  const auto saved = variables_.loadFlags;
  const int n = std::min<int>(variables_.varCount, kMaxVariables);
  for (int v = 1; v <= n; ++v) variables_.loadFlags[v] = 1;
  StationListEntry entry;
  const bool read = readValidStation(k, entry) && readStation(entry.station, &station, 0) == 0;
  // Derived variables are computed while all flags are still set, and only if there are variables
  // beyond the stored ones.
  if (read && variables_.varCount > variables_.storedVarCount && derivedEngine_)
    derivedEngine_(station, bromlet::xmiss);
  variables_.loadFlags = saved;
  return read;
}

// --- temporary station lists ------------------------------------------------

namespace {
// Entry k (1-based) of a temporary list of count entries.
bool readListEntry(BinaryFile& file, int count, int k, unsigned char* record) {
  return k >= 1 && k <= count && file.readAt(int64_t{kStationListEntrySize} * (k - 1), record, kStationListEntrySize);
}
bool appendListEntry(BinaryFile& file, int32_t& count, const unsigned char* record) {
  // The count grows only after the record is written, so a failed write leaves the list as it was.
  if (!file.writeAt(int64_t{kStationListEntrySize} * count, record, kStationListEntrySize)) return false;
  ++count;
  return true;
}
}  // namespace

bool RCollection::readValidStation(int k, StationListEntry& entry) {
  unsigned char record[kStationListEntrySize];
  if (!readListEntry(val_, selection.validCount, k, record)) return false;
  entry = decodeStationListEntry(record);
  return true;
}

bool RCollection::readValidStations(int first, int n, StationListEntry* out) {
  // With 10 valid stations and first = 8, at most 3 entries can be read. The test is written so
  // that first + n cannot overflow.
  if (first < 1 || n < 0 || n > selection.validCount - first + 1) return false;
  blockBuffer_.resize(static_cast<size_t>(n) * kStationListEntrySize);
  if (!val_.readAt(int64_t{kStationListEntrySize} * (first - 1), blockBuffer_.data(), blockBuffer_.size()))
    return false;
  for (int i = 0; i < n; ++i) out[i] = decodeStationListEntry(blockBuffer_.data() + size_t{kStationListEntrySize} * i);
  return true;
}

// Halving the range works only while the list is in ascending order of station number. The result
// is the 1-based position, or 0 both when the station is not listed and when a read fails.
int RCollection::validListPosition(int number) {
  int low = 1, high = selection.validCount;
  StationListEntry entry;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (!readValidStation(mid, entry)) return 0;
    if (entry.station == number) return mid;
    if (entry.station < number)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return 0;
}

bool RCollection::appendValidStation(const StationListEntry& entry) {
  unsigned char record[kStationListEntrySize];
  encodeStationListEntry(entry, record);
  return appendListEntry(val_, selection.validCount, record);
}

bool RCollection::appendValidStations(const StationListEntry* entries, int n) {
  if (n <= 0) return true;
  blockBuffer_.resize(static_cast<size_t>(n) * kStationListEntrySize);
  for (int i = 0; i < n; ++i) encodeStationListEntry(entries[i], blockBuffer_.data() + i * kStationListEntrySize);
  // The whole block goes out in one write and is counted only when that succeeds. blockBuffer_ is
  // shared with readValidStations, so its contents do not outlast a call.
  if (!val_.writeAt(int64_t{kStationListEntrySize} * selection.validCount, blockBuffer_.data(), blockBuffer_.size()))
    return false;
  selection.validCount += n;
  return true;
}

// The file keeps its old records; they lie beyond the count, and the next append overwrites them
// from the start.
void RCollection::clearValidStations() { selection.validCount = 0; }

}  // namespace qel
