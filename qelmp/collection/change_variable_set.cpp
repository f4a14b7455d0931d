// Changing the variable set: every station is rewritten for the new list of
// stored variables into a rebuilt pair of station files.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"

namespace qel {

namespace fs = std::filesystem;

namespace {
constexpr char kCaption[] = "Changing collection variable set ...";
}  // namespace

int RCollection::changeVariableSet(RStation* station, const VariableDef* newVars, int newCount) {
  if (!isOpen || dataSource != 1 || !station || !newVars) return 0;
  if (newCount < 1 || newCount > kMaxVariables) {
    platform::showMessage(platform::MessageIcon::Warning, kCaption,
                          "A collection needs at least one and at most 50 variables!\n\nThe variable set is not changed.");
    return 0;
  }
  // The first variable carries the samples: a new one leaves every station empty.
  if (stationCount > 0 && (newVars[1].param < 1 || newVars[1].param > variables_.storedVarCount) &&
      !platform::askYesNo(platform::MessageIcon::Question, kCaption,
                          "The first variable of the new set holds no values, so every station would lose all its "
                          "samples and leave the collection.\n\nChange the variable set anyway?"))
    return 0;
  SelectionCriteria savedCriteria;
  std::string rebuilt;
  const std::unique_ptr<RCollection> target = startRebuild(kCaption, "", newCount, newVars, rebuilt, savedCriteria);
  if (!target) return 0;
  bool failed = false;

  host_.runStatus().startProgress(std::string(kCaption) + "     ESC aborts");
  std::vector<float> values(kStationCapacity);
  std::vector<uint8_t> flags(kStationCapacity);
  bool aborted = false;
  bool readFailed = false;
  EventPacer events(host_, stationCount);
  for (int i = 1; i <= stationCount && !aborted && !failed; ++i) {
    events.step(i);
    if (host_.runStatus().abortFlag() && confirmAbort(host_, kCaption, "Really want to abort?")) {
      aborted = true;
      break;
    }
    RStation& st = *station;
    if (readStation(i, &st, 0) != 0) {
      failed = readFailed = true;
      break;
    }
    const int used = st.header.valueCount;
    std::copy_n(st.values.begin(), used, values.begin());
    std::copy_n(st.flags.begin(), used, flags.begin());
    int16_t oldCount[kStationVarSlots];
    int32_t oldStart[kStationVarSlots];
    std::copy(std::begin(st.count), std::end(st.count), oldCount);
    std::copy(std::begin(st.start), std::end(st.start), oldStart);
    std::fill(std::begin(st.count), std::end(st.count), int16_t{0});
    std::fill(std::begin(st.start), std::end(st.start), -1);
    const int samples = oldCount[1];
    int offset = 0;
    for (int v = 1; v <= newCount; ++v) {
      const int origin = newVars[v].param;
      if (origin < 1 || origin >= kStationVarSlots || oldStart[origin] < 0) continue;
      std::copy_n(values.begin() + oldStart[origin], samples, st.values.begin() + offset);
      std::copy_n(flags.begin() + oldStart[origin], samples, st.flags.begin() + offset);
      st.count[v] = static_cast<int16_t>(samples);
      st.start[v] = offset;
      offset += samples;
    }
    st.header.valueCount = offset;
    const StationWriteResult written = target->writeStation(0, &st, 1);
    failed = written != kStationWritten && written != kStationWithoutValues;
  }
  selection.criteria = savedCriteria;
  const bool declined = !aborted && !failed && !confirmStationLoss(target->stationCount, newVars[1]);
  // A write that failed is reported, with its file, by the commit.
  bool written = endRebuildWriting(*target, kCaption, !aborted && !declined && !readFailed);
  if (readFailed)
    platform::showMessage(platform::MessageIcon::Warning, kCaption,
                          "The stations could not all be rewritten.\n\nThe variable set is not changed.");
  if (written) {
    target->paths.name = paths.name;  // the rebuilt variable file is the collection's
    written = target->writeVarFile(rebuilt) == 0;
    if (!written) reportChangeFailure(kCaption, lastFileFailure());
  }
  if (!written) {
    removeFamily(rebuilt);
    return 0;
  }
  const CarriedDerived carried = carryDerivedVariables(newVars, newCount);
  closeStationFiles();
  if (!finishRebuild({{rebuilt + ".hob", paths.basePath + ".hob"},
                      {rebuilt + ".dob", paths.basePath + ".dob"},
                      {rebuilt + ".var", paths.basePath + ".var"}}))
    return 0;
  appendLog("CHANGEVARSET");
  const bool reopened = openStationFiles("Opening " + paths.basePath + " ...", 0) == 0;
  // The variables read anew are those of the new list, each the one it was.
  for (int v = 1; v <= std::min(newCount, variables_.storedVarCount); ++v)
    variables_.vars[static_cast<size_t>(v)].identity = newVars[v].identity;
  reinstallDerivedVariables(carried);
  followStoredVariableChange(carried);
  return reopened ? 1 : 0;
}

// Stations without a value of the new first variable have no samples and
// are not carried over: none leaves the collection without the user's word.
// Asked with No as the answer at hand; true when the change may go on.
bool RCollection::confirmStationLoss(int kept, const VariableDef& first) const {
  if (kept >= stationCount) return true;
  const std::string text =
      kept == 0 ? platform::cformat("None of the %d stations keeps any sample with the new variable set: the "
                                    "collection would be empty.\n\nChange the variable set anyway?",
                                    stationCount)
                : platform::cformat("%d of the %d stations hold no value of %s, the new first variable, and would be "
                                    "deleted from the collection.\n\n"
                                    "Change the variable set and delete these stations?",
                                    stationCount - kept, stationCount, first.plainLabel);
  return platform::prompter().ask(platform::MessageIcon::Question, kCaption, text, {"&Yes", "&No"}, 1, 1) == 0;
}

// The view state names variables by number: its snapshots describe a list
// that no longer exists, and the configuration has to be saved anew.
void RCollection::followStoredVariableChange(const CarriedDerived& carried) {
  if (views_) {
    views_->resetViewUndo(*this);
    views_->setConfigurationChanged(true);
  }
  if (carried.dropped.empty()) return;
  std::string names;
  for (const std::string& label : carried.dropped) names += "\n  " + label;
  platform::showMessage(platform::MessageIcon::Warning, kCaption,
                        "These derived variables were computed from variables that are gone, and were removed:\n" +
                            names);
}

}  // namespace qel
