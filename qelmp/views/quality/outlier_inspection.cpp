/*
 * Walks through a saved outlier list and, row by row, moves the cursor to the value, asks what to
 * do with it and flags or deletes it. Rows of one station that follow each other share one loaded
 * copy, which is written back, if changed, before another station is loaded and at the end of the
 * run. inspectOutliers surrounds the run: it saves the selection criteria, the picked count and
 * the run state, and puts them back before it reloads the current station.
 */
#include "qelmp/views/quality/outlier_inspection.h"

#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/views/quality/dialogs/outlieraction.h"
#include "qelmp/views/quality/outlier_list.h"
#include "qelmp/views/utility_services.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr char kInspectionCaption[] = "Inspecting outliers ...";

// Data rows of the list: its lines less the two of the head.
int outlierRowCount(const std::string& listPath) {
  platform::LineReader reader(listPath);
  std::string line;
  int lines = 0;
  while (reader.next(line)) ++lines;
  // An empty list gives -2, so run raises the count to at least 1 before it reaches the
  // EventPacer.
  return lines - 2;
}

// One run over the list; the members are the run's state.
class OutlierInspection {
 public:
  OutlierInspection(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s,
                    const UtilityServices& services)
      : c_(c), current_(current), run_(run), s_(s), services_(services) {}

  int run(platform::LineReader& list, int rows) {
    std::string line;
    OutlierListTitle title;
    if (list.next(line) && parseOutlierListTitle(line, title)) {
      edit_.variable = title.variable;
      DlgParamBlock.setCaption(platform::cformat("Edit %s outlier?", title.name.c_str()));
      list.next(line);  // the column titles
      EventPacer events(c_.host(), std::max(rows, 1));
      int done = 0;
      while (!run_.abortFlag() && list.next(line)) {
        OutlierRow row;
        // A row that cannot be parsed is passed over but still counted as a step.
        if (parseOutlierRow(line, row)) inspectRow(row);
        events.step(++done);
      }
    }
    // Also reached after an abort, so edits made to the last loaded station are still written.
    writeBack();
    return changed_;
  }

 private:
  void inspectRow(const OutlierRow& row) {
    // Levels count from 1 in the list, samples from 0 here.
    edit_.sample = row.level - 1;
    edit_.oldValue = row.value;
    edit_.oldFlag = static_cast<uint8_t>(row.flag & 0xFF);
    StationCursor& cursor = current_.cursor();
    cursor.sample = edit_.sample;
    if (row.validIndex != loadedIndex_) loadStation(row.validIndex);
    cursor.sample = edit_.sample;
    current_.changed();
    if (!applyToAll_) ask();
    // choice_ and answer_ keep their values after Apply to All, so later rows are edited without a
    // question. firstValue_ is -1 when the station could not be read or the variable is out of
    // range, which rules out an edit.
    if (firstValue_ >= 0 && answer_ > 0 && choice_ != kActionLeave && edit_.sample >= 0 && edit_.sample < s_.count[1])
      apply(firstValue_ + edit_.sample);
  }

  // The row's station, found through its place in the valid-station list.
  void loadStation(int validIndex) {
    // The old station goes out first, because readStation fills the same s_.
    writeBack();
    loadedIndex_ = validIndex;
    firstValue_ = -1;
    StationListEntry entry;
    if (c_.readValidStation(validIndex, entry) && c_.readStation(entry.station, &s_, 1) == 0) {
      loadedStation_ = entry.station;
      const int v = edit_.variable;
      firstValue_ = v >= 1 && v < kStationVarSlots ? s_.start[v] : -1;
    } else {
      loadedStation_ = 0;
    }
    current_.cursor().index = validIndex;
  }

  void ask() {
    DlgParamBlock.index = choice_;
    {
      outlieractionDlg dialog(services_.parent, nullptr, true);
      platform::prompter().runDialog(dialog);
    }
    // Keep matches neither branch below, so just this row is left alone; Cancel also raises the
    // abort flag, which ends the loop in run.
    answer_ = DlgParamBlock.result;
    if (answer_ > 0) {
      choice_ = DlgParamBlock.index;
      if (answer_ >= kAnswerApplyToAll) applyToAll_ = true;
    } else if (answer_ == kAnswerCancel) {
      choice_ = kActionLeave;
      run_.setAbortFlag(true);
    }
  }

  // i indexes the station's value and flag arrays: with firstValue_ 200 and sample 4 it is 204. A
  // deletion also sets the flag to kFlagBad, since newFlag singles out only the questionable
  // choice.
  void apply(int i) {
    edit_.kind = choice_ == kActionDelete ? 1 : 2;
    edit_.newValue = bromlet::xmiss;
    edit_.newFlag = choice_ == kActionQuestionable ? kFlagQuestionable : kFlagBad;
    if (choice_ == kActionDelete) s_.values[static_cast<size_t>(i)] = bromlet::xmiss;
    s_.flags[static_cast<size_t>(i)] = edit_.newFlag;
    ++changed_;
    stationChanged_ = true;
    c_.logEdit(&s_, edit_);
  }

  // A station is written back only when one of its values changed; a
  // failed write is reported, since the edits are in the log already.
  void writeBack() {
    if (!stationChanged_) return;
    // Cleared before the write, so a failed write is reported once and not tried again.
    stationChanged_ = false;
    if (loadedStation_ < 1 || c_.writeStation(loadedStation_, &s_, 1) == kStationWritten) return;
    platform::showMessage(platform::MessageIcon::Warning, kInspectionCaption,
                          platform::cformat("Could not write station <%s:%s:%s> back to the collection!",
                                            s_.header.cruise, s_.header.station, s_.header.type));
  }

  RCollection& c_;
  CurrentStation& current_;
  RunStatus& run_;
  RStation& s_;
  const UtilityServices& services_;
  DataEditRecord edit_;
  int loadedIndex_ = -1;
  int loadedStation_ = 0;
  int firstValue_ = -1;
  int choice_ = kActionLeave;
  int answer_ = kAnswerCancel;
  bool applyToAll_ = false;
  bool stationChanged_ = false;
  int changed_ = 0;
};

}  // namespace

int inspectOutliers(RCollection& c, CurrentStation& current, RunStatus& run, RStation& s, const std::string& listPath,
                    const UtilityServices& services) {
  const int rows = outlierRowCount(listPath);
  // Counting read its own reader to the end, so the run gets a fresh one.
  platform::LineReader list(listPath);
  if (!list.good()) return 0;
  const SelectionCriteria savedCriteria = c.selection.criteria;
  const int savedPicked = current.picked().count();
  c.resetSelectionCriteria(c.selection.criteria);
  c.selection.criteria.qualityLimit = kFlagBad;

  const int savedRunState = services.runState();
  run.startProgress(std::string(kInspectionCaption) + "     ESC aborts");
  services.setRunState(kRunOutliers);
  const int changed = OutlierInspection(c, current, run, s, services).run(list, rows);
  run.endProgress();
  services.setRunState(savedRunState);

  // The criteria go back first, so that reload finds the caller's selection in place.
  c.selection.criteria = savedCriteria;
  current.picked().restoreCount(savedPicked);
  current.reload(c);
  return changed;
}

}  // namespace qel
