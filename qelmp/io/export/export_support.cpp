/*
 * Shared steps of the exports: choosing variables, looping over the valid stations, writing the
 * file and wording the failures. An export keeps an ExportScope while it changes the load flags
 * and criteria, so that they are restored on every return. The station loop handles progress and
 * abort and calls the export's function for each station, and the exported-station loop adds
 * reading and filtering on top of it. ExportFile remembers its first failure, so writes need no
 * check of their own and commit gives the verdict.
 */
#include "qelmp/io/export/export_support.h"

#include <string_view>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel::exporting {

namespace fs = std::filesystem;

constexpr size_t kWriteBuffer = size_t{256} << 10;

// The dialog's constructor reads the parameter block, so the pointers are set before it is built.
// They are cleared afterwards so that none outlives this call. Cancel and an empty choice both
// return 0.
int chooseExportVariables(RCollection& collection, int32_t* flags) {
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.ptr2 = flags;
  outvarselDlg dialog;
  const int accepted = platform::prompter().runDialog(dialog);
  const int chosen = accepted ? DlgParamBlock.result : 0;
  DlgParamBlock.ptr1 = DlgParamBlock.ptr2 = nullptr;
  return std::max(chosen, 0);
}

ExportScope::ExportScope(RCollection& collection)
    : collection_(collection), loadFlags_(collection.variables().loadFlags), criteria_(collection.selection.criteria) {}

ExportScope::~ExportScope() {
  collection_.selection.criteria = criteria_;
  collection_.setLoadFlags(loadFlags_);
  CurrentStation& current = collection_.currentStation();
  // Comes after the flags and criteria are restored, so that the reload works with the user's
  // settings and not the export's.
  if (reload_ && current.cursor().index > 0) current.reload(collection_);
}

ExportFile::ExportFile(std::string target) : target_(std::move(target)), out_(target_) {}

void ExportFile::fail(int error) {
  // Later errors are often consequences of the first, so only the first is kept.
  if (failed_) return;
  failed_ = true;
  error_ = error;
}

bool ExportFile::open() {
  opened_ = out_.open();
  if (!opened_) {
    fail(out_.error());
    return false;
  }
  // Written in large pieces: a system call per page of a large export
  // would cost it more than a tenth of its time.
  if (!buffer_) buffer_ = std::make_unique<char[]>(kWriteBuffer);
  out_.setBuffer(buffer_.get(), kWriteBuffer);
  return true;
}

void ExportFile::write(const char* text, size_t n) {
  // After a failure further text is dropped without touching the file or the recorded error.
  if (!opened_ || failed_ || n == 0) return;
  if (!fileStep("write", target_) || !out_.write(std::string_view(text, n))) fail(errno);
}

void ExportFile::write(const std::string& text) { write(text.data(), text.size()); }

bool ExportFile::commit() {
  if (!opened_) return false;
  // Each step runs only while nothing has failed, and the file is committed only after all of
  // them; otherwise the output is discarded.
  for (const char* step : {"flush", "sync", "rename"})
    if (!failed_ && !fileStep(step, target_)) fail(errno);
  if (failed_ || !out_.commit()) {
    fail(out_.error());
    out_.discard();
    return false;
  }
  return true;
}

std::string ExportFile::cause() const {
  // The output's own error comes first, then the recorded error number; the general text serves a
  // failure that left no number.
  if (out_.error() != 0) return out_.cause();
  if (!failed_) return {};
  return error_ != 0 ? std::strerror(error_) : "the file could not be written";
}

// Calls body for each list position until it returns false or the user confirms an abort. The
// index passed on counts from 0 although the list counts from 1, and processed includes the
// station at which body stopped.
StationLoopResult forEachValidStation(RCollection& collection, const std::string& caption,
                                      const std::string& abortQuestion,
                                      const std::function<bool(int index, const StationListEntry& entry)>& body) {
  CollectionHost& host = collection.host();
  StationLoopResult result;
  const int count = collection.selection.validCount;
  host.runStatus().startProgress(caption + kEscAborts);
  EventPacer events(host, count, kStationStepsPerLook);
  for (int i = 0; i < count; ++i) {
    events.step(i);
    if (host.runStatus().abortFlag() && confirmAbort(host, caption, abortQuestion)) {
      result.aborted = true;
      break;
    }
    StationListEntry entry;
    // An unreadable entry is still passed on, as station 0, so that body decides whether this ends
    // the loop.
    if (!collection.readValidStation(i + 1, entry)) entry.station = 0;
    const bool goOn = body(i, entry);
    ++result.processed;
    if (!goOn) {
      result.stopped = true;
      break;
    }
  }
  host.runStatus().endProgress();
  return result;
}

StationLoopResult forEachExportedStation(RCollection& collection, const std::string& caption,
                                         const std::string& abortQuestion, RStation* station, int qualityLimit,
                                         std::optional<StationListEntry>& unread,
                                         const std::function<bool(const RStation& station)>& write) {
  return forEachValidStation(collection, caption, abortQuestion, [&](int, const StationListEntry& entry) {
    // The caller's quality limit applies to the read alone. The shown limit is back before the
    // range filter below and before write sees the station.
    const int shownLimit = std::exchange(collection.selection.criteria.qualityLimit, qualityLimit);
    const int read = collection.readStation(entry.station, station, 1);
    collection.selection.criteria.qualityLimit = shownLimit;
    // An export without a station that could not be read would pass for the
    // whole of it.
    if (read != 0) {
      unread = entry;
      return false;
    }
    // A station without samples, or with none in the selected range, is passed over without being
    // written, yet it counts as processed.
    if (station->count[1] < 1 || station->keepSamplesInRange(collection.selection.criteria) < 1) return true;
    return write(*station);
  });
}

std::string notWrittenText(const std::string& file, const std::string& cause) {
  // A cause gets a full stop only if it lacks one; the test for empty comes first because back()
  // needs a character.
  return "Could not write " + file + "!\n\n" + cause + (cause.empty() || cause.back() == '.' ? "" : ".");
}

std::string unreadStationText(RCollection::DamagePass& damage, const StationListEntry& entry) {
  std::string damaged = damage.takeReport();
  return damaged.empty() ? "Station " + std::to_string(entry.station) + " cannot be read." : damaged;
}

std::vector<int> chosenVariables(const RCollection& collection, const int32_t* flags) {
  std::vector<int> chosen;
  const int n = std::clamp(collection.variables().varCount, 0, kMaxVariables);
  // The flag array is indexed by variable number, so entry 0 is not looked at and the result is in
  // ascending order.
  for (int v = 1; v <= n; ++v)
    if (flags[v] == 1) chosen.push_back(v);
  return chosen;
}

bool mayExportStation(RCollection& collection, const RStation* station) {
  // Without a station the user is not asked at all.
  return station && collection.confirmSampleSelection(kSampleSelectionNote) == 0;
}

std::optional<std::vector<int>> chooseLoadedVariables(RCollection& collection) {
  // The dialog works on a copy, which is then set as the load flags; the caller's ExportScope
  // brings the old ones back.
  auto flags = collection.variables().loadFlags;
  const int choice = chooseExportVariables(collection, flags.data());
  collection.setLoadFlags(flags);
  if (choice == 0) return std::nullopt;
  // The list is taken before the dependencies are added: variables needed only to compute a
  // derived one are loaded but do not appear among the chosen.
  std::vector<int> chosen = chosenVariables(collection, flags.data());
  collection.addDerivedDependencies();
  return chosen;
}

// Cuts towards zero, 12.9 to 12 and -3.7 to -3. Clamping happens in double because converting a
// value outside the int range is undefined; NaN and infinities give 0.
int truncatedDepth(float depth) {
  if (!std::isfinite(depth)) return 0;
  const double t = std::trunc(static_cast<double>(depth));
  return static_cast<int>(std::clamp(t, double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()}));
}

std::string withoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "/data.v2/list" stays whole, while
  // "/data/list.rtv" becomes "/data/list".
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

}  // namespace qel::exporting
