#pragma once
// What the exports share: the variable choice, the scope that puts the
// collection's load flags and criteria back, the output file written beside
// its target, and the loop over the valid-station list.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"

namespace qel::exporting {

inline constexpr char kEscAborts[] = "     ESC aborts";
inline constexpr char kSampleSelectionNote[] = "Only selected samples are written to the export file!";
inline constexpr char kAbortFileQuestion[] = "Really Want to Abort and Delete Export File?";

// Runs the variable choice dialog on flags (indexed by variable number);
// the number of variables chosen, 0 when cancelled or none chosen.
int chooseExportVariables(RCollection& collection, int32_t* flags);

// Whether a station export may begin: there is a station, and the user
// accepts that only the selected samples are written.
bool mayExportStation(RCollection& collection, const RStation* station);

// Runs the variable choice on the collection's load flags, so that exactly
// the chosen variables are read and computed, and loads the inputs they are
// computed from as well: the chosen variables, nothing when cancelled.
std::optional<std::vector<int>> chooseLoadedVariables(RCollection& collection);

// The collection's load flags and selection criteria as they were when the
// scope began come back when it ends; with reload set, the current station
// is read again as well.
class ExportScope {
 public:
  explicit ExportScope(RCollection& collection);
  ~ExportScope();
  ExportScope(const ExportScope&) = delete;
  ExportScope& operator=(const ExportScope&) = delete;

  void reloadAtEnd() { reload_ = true; }
  const std::array<int32_t, kVariableSlots>& savedLoadFlags() const { return loadFlags_; }

 private:
  RCollection& collection_;
  std::array<int32_t, kVariableSlots> loadFlags_;
  SelectionCriteria criteria_;
  bool reload_ = false;
};

// An export's file, written as every file the user names is written
// (platform/output_file.h): an abort or a failure leaves its target as it
// was, a target that is not a regular file or may not be written is refused
// before anything is written. Its writes are steps of the file layer
// (file_steps.h), so that a full disk can be made to fail any of them.
class ExportFile {
 public:
  explicit ExportFile(std::string target);
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  bool open();
  void write(const std::string& text);
  void write(const char* text, size_t n);
  // true when everything was written and the target replaced.
  bool commit();
  // Removes what was written; the target stays as it was.
  void discard() { out_.discard(); }
  // Whether open failed at something that stands at the target's name
  // (what is not a regular file, a file the user may not write, a link to
  // nothing), rather than at a new file that could not be made.
  bool refusedWhatIsThere() const { return out_.refusedWhatIsThere(); }
  // Why open or commit failed ("No space left on device", "Is a FIFO
  // (named pipe), not a regular file"); empty when nothing failed.
  std::string cause() const;

 private:
  void fail(int error);

  std::string target_;
  platform::OutputFile out_;
  // The stream's buffer: given by us, as the C library takes a size only
  // with a buffer; it outlives the stream.
  std::unique_ptr<char[]> buffer_;
  bool opened_ = false;
  bool failed_ = false;
  int error_ = 0;
};

struct StationLoopResult {
  int processed = 0;
  bool aborted = false;  // the user ended the loop
  bool stopped = false;  // the body ended it
};

// For every entry of the valid-station list in order: calls body with the
// 0-based index and the entry and counts the entry; a body that returns
// false ends the loop. Events are let through and the progress bar moved by
// the clock (EventPacer), and when Escape was pressed abortQuestion
// (caption) is asked: Yes ends the loop. The progress display runs with
// caption + "     ESC aborts" for the duration.
StationLoopResult forEachValidStation(RCollection& collection, const std::string& caption,
                                      const std::string& abortQuestion,
                                      const std::function<bool(int index, const StationListEntry& entry)>& body);

// The same loop over the stations an export writes: each read into station
// with the quality limit qualityLimit (8: every value) and its samples cut
// to the selection criteria's range, and write called with it unless no
// sample is left; write returns false to end the loop. A station that
// cannot be read ends it as well, its entry kept in unread. The
// collection's criteria keep their quality limit outside the reads: the
// windows show the current station by it while the loop asks.
StationLoopResult forEachExportedStation(RCollection& collection, const std::string& caption,
                                         const std::string& abortQuestion, RStation* station, int qualityLimit,
                                         std::optional<StationListEntry>& unread,
                                         const std::function<bool(const RStation& station)>& write);

// "Could not write <file>!" and why (cause): an export that failed, nothing
// of it left behind.
std::string notWrittenText(const std::string& file, const std::string& cause);
// Why an export stopped at a station it could not read: the damage met
// (told here instead of again at the end of the command), else the station
// named.
std::string unreadStationText(RCollection::DamagePass& damage, const StationListEntry& entry);

// The chosen variables 1..varCount (flag 1) in variable order.
std::vector<int> chosenVariables(const RCollection& collection, const int32_t* flags);

// A stored longitude (0..360 east), also a negative one, as 0..360.
inline double eastLongitude(float lon) { return lon < 0.0f ? lon + 360.0 : lon; }

// A depth truncated toward zero, kept inside the int range.
int truncatedDepth(float depth);

// The path without the extension of its file name (cut at the last '.'
// after the last '/').
std::string withoutExtension(const std::string& path);

}  // namespace qel::exporting
