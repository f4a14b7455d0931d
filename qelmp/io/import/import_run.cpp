/*
 * Frames an import run: beginImport resets the shared ImportState and the collection's selection
 * criteria, the format readers then add stations, and finishImport commits them, shows the
 * summary, undoes additions on request and writes the log line. abandonImport is the clean-up for
 * a run given up, and finishImport uses it too. The state carries counts, names and the saved
 * criteria between these steps, so beginImport has to come first. Problems met on the way go to a
 * temporary report through logProblem, and the first of them is quoted when nothing was stored.
 */
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <algorithm>
#include <filesystem>

#include "platform/cnumeric.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/collection_log.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/io/import/dialogs/subsampling_dialog.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/reader_result.h"

namespace qel {

namespace {

namespace fs = std::filesystem;
using platform::MessageIcon;

// A problem line as a sentence: without the report's markers (" !ERROR: ", " >").
std::string problemText(const std::string& line) {
  size_t from = line.find_first_not_of(" !>");
  if (from == std::string::npos) return line;
  // For " !ERROR: bad date", from is 2 at the E, and the search resumes at 2 + 6 = 8, which gives
  // "bad date". A line that holds nothing but markers is returned whole.
  if (line.compare(from, 6, "ERROR:") == 0) from = line.find_first_not_of(' ', from + 6);
  return from == std::string::npos ? line : line.substr(from);
}

}  // namespace

CollectionImport::CollectionImport(RCollection& collection) : collection_(collection), events_(collection.host(), 100) {}

const VariableSet& CollectionImport::variables() const { return collection_.variables(); }

CollectionHost& CollectionImport::host() const { return collection_.host(); }

const CollectionPaths& CollectionImport::paths() const { return collection_.paths; }

StationSelection& CollectionImport::selection() { return collection_.selection; }

CollectionViews* CollectionImport::views() { return collection_.views(); }

// A result of 0 means the user has already been shown a message, so callers can simply stop.
int64_t importFileSize(const std::string& path, const std::string& shownName) {
  if (const std::string cause = platform::unreadableFileCause(path); !cause.empty()) {
    platform::showMessage(MessageIcon::None, platform::kFileNotOpenedCaption,
                          platform::fileNotOpenedText(shownName, cause));
    return 0;
  }
  struct stat info {};
  const int64_t size = ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
  if (size == 0)
    platform::showMessage(MessageIcon::Warning, "Importing Station-Data ...",
                          "File\n\n" + shownName + "\n\nis empty: there is nothing to import.");
  return size;
}

// An unpacked file is shown with its origin: path /tmp/q/a.csv with display name /data/b.zip gives
// "a.csv (from /data/b.zip)".
std::string CollectionImport::shownInput(const std::string& path) const {
  const std::string& given = state.displayName;
  if (given.empty() || given == path) return path;
  return fs::path(path).filename().string() + " (from " + given + ")";
}

// With an inputPath, 0 means there is nothing to read, and the criteria and progress display are
// still untouched. Without one, 0 is the normal result of a run that has started.
int64_t CollectionImport::beginImport(const std::string* inputPath, const std::string* displayName,
                                      int64_t firstLine, int menuId) {
  if (repaint) repaint();
  ImportState& s = state;
  s.lineNumber = firstLine;
  s.fileSize = 0;
  s.stationCountBefore = collection_.stationCount;
  s.bytesRead = 0;
  s.stationsRead = s.stationsStored = s.stationsReplaced = 0;
  s.noQuestions = s.undoRequested = s.problemsOccurred = s.problemLogIncomplete = false;
  // Has to be saved before the reset further down; abandonImport restores the criteria from here.
  s.savedCriteria = collection_.selection.criteria;
  s.menuId = menuId;
  s.inputPath.clear();
  s.displayName.clear();
  s.readerMessage.clear();
  s.summaryNote.clear();
  s.firstProblem.clear();
  s.lineBuffer.clear();
  s.problemLogPath = collection_.host().temporaryDirectory() + collection_.paths.tempPrefix + ".log";
  // Station numbers start at 1, so this is the first number behind the existing stations: with 40
  // of them, tail_[0] belongs to station 41.
  tailStart_ = collection_.stationCount + 1;
  tail_.clear();
  matches_.reset(collection_.stationCount);
  matchedCommits_ = collection_.changesCommitted();
  refused_ = false;
  if (inputPath) s.inputPath = *inputPath;
  // Set ahead of the size check, because shownInput uses it to name the file in messages.
  if (displayName) {
    s.displayName = *displayName;
    if (showInputLine) showInputLine("File: " + *displayName);
  }
  // An empty collection has no stations to compare with or ask about.
  if (collection_.stationCount == 0) {
    s.noQuestions = true;
    s.checkExisting = 0;
  }
  if (inputPath) {
    s.fileSize = importFileSize(*inputPath, shownInput(*inputPath));
    if (s.fileSize == 0) return 0;
  }
  collection_.resetSelectionCriteria(collection_.selection.criteria);
  collection_.selection.criteria.qualityLimit = 8;
  collection_.host().runStatus().startProgress("Importing Data ...      ESC aborts");
  return s.fileSize;
}

bool CollectionImport::collectionTakesStations() {
  if (!collection_.acceptsChanges()) return false;
  if (collection_.variables().storedVarCount >= 1) return true;
  platform::showMessage(MessageIcon::Warning, "Importing Station-Data ...",
                        "Collection\n\n" + collection_.paths.basePath +
                            "\n\nhas no variables: nothing can be imported into it.\n\nGive it its variables first "
                            "(Collection > Add/Delete Variables).");
  return false;
}

// Also runs within finishImport, where it must follow the commit: the other way round, the
// rollback would come before the run's stations were committed.
void CollectionImport::abandonImport() {
  if (showInputLine) showInputLine("");
  collection_.rollbackChange();
  collection_.selection.criteria = state.savedCriteria;
  collection_.host().runStatus().endProgress();
  if (repaint) repaint();
  problemLog_.close();
}

int CollectionImport::finishImport(int interactive) {
  // Taken before the commit, so that the comparison at the end notices whether this run changed
  // the collection.
  const uint64_t changes = collection_.changesCommitted();
  // The stations of the run become the collection's in one step, before
  // anything counts them; when that fails none of them is stored.
  if (collection_.changeOpen() && !collection_.commitChange("Importing Station-Data ...")) {
    // With the count at 0 and the tail empty, the summary reports no stations and an undo finds
    // none to remove.
    state.stationsStored = 0;
    tail_.clear();
  }
  abandonImport();
  // An abort brings up the summary even in a run that asks no questions.
  if (interactive || summaryAtEnd || collection_.host().runStatus().abortFlag())
    state.undoRequested = showImportSummary();
  if (state.undoRequested && state.mode == kImportAddReplace) undoAppendedStations();
  // Follows the undo, so that the line carries the count the undo left.
  appendImportLog(state.displayName, state.stationsStored);
  // The import line may have gone to the problem report: it ends there.
  problemLog_.close();
  // A collection left as it was keeps its inventory.
  if (interactive && collection_.changesCommitted() != changes)
    collection_.cruiseCount = collection_.checkInventory(1);
  return 1;
}

// The appended stations go; every replaced station stays. A replacement that
// grew was moved behind the others, so the stations behind the original
// ones are a mixture; the appended ones leave it, the others move up (their
// data blocks stay where they are).
void CollectionImport::undoAppendedStations() {
  std::vector<int> appended;
  // With tailStart_ 41, a set flag at index 2 marks station 43 as appended; unset flags belong to
  // stations that must stay. If the removal fails, flags and count remain as they were.
  for (size_t i = 0; i < tail_.size(); ++i)
    if (tail_[i]) appended.push_back(tailStart_ + static_cast<int>(i));
  if (!appended.empty() && !collection_.removeStations(appended, "Importing Station-Data ...")) return;
  tail_.clear();
  state.stationsStored = 0;
}

bool CollectionImport::showImportSummary() {
  static const char* const kWords[] = {"Imported", "Merged", "Updated"};
  // Keeps the index into the three words within bounds whatever mode the state holds.
  const int mode = std::clamp(state.mode, 1, 3);
  const std::string name = state.displayName.empty() ? "Multiple Files" : state.displayName;
  std::string text = platform::cformat("%d Stations %s from\n\n", state.stationsStored, kWords[mode - 1]) + name;
  // Into a collection that had stations, a run may both add and replace.
  if (mode == kImportAddReplace && state.stationCountBefore > 0 && state.stationsStored > 0)
    text += platform::cformat("\n\n%d added, %d replaced.", state.stationsStored - state.stationsReplaced,
                              state.stationsReplaced);
  if (!state.summaryNote.empty()) text += "\n\n" + state.summaryNote;
  if (state.stationsStored == 0 && !state.firstProblem.empty())
    text += "\n\nNothing was read: " + problemText(state.firstProblem);
  // A report offered afterwards must not pass for the whole of it. It is a
  // file of the program's own: its name says nothing to the user.
  if (state.problemLogIncomplete) text += "\n\nThe problem report could not be written in full.";
  const char* caption = "Importing Station-Data ...";
  // Every answer but the first button asks for the undo, so &Cancel undoes as well. The other
  // modes offer no undo and return false.
  if (mode == kImportAddReplace)
    return platform::prompter().ask(MessageIcon::Information, caption, text, {"&OK", "&Undo", "&Cancel"}, 0, 2) != 0;
  platform::showMessage(MessageIcon::None, caption, text);
  return false;
}

// Results other than the two reader codes add no heading: the message then shows just the line's
// text and what the reader said.
void CollectionImport::reportImportLineError(int result) {
  std::string text;
  const long long line = state.lineNumber;
  if (result == kReaderBadHeaderLine) text = platform::cformat("Could not interpret header line %lld.\n\n", line);
  if (result == kReaderBadDataLine) text = platform::cformat("Could not interpret data line %lld.\n\n", line);
  text += state.lineBuffer + "   ";
  if (!state.readerMessage.empty()) text += "\n\n" + state.readerMessage;
  platform::showMessage(MessageIcon::None, "Error reading input file ...", text);
}

int CollectionImport::askImportMode(int menuId, int interactive) {
  if (!interactive) {
    // Without a dialog the variables are associated automatically, and 1 stands for accepted.
    assocWhpVariables();
    return 1;
  }
  return runImportOptionsDialog(*this, menuId);
}

// Goes through the requested steps in order: options, domain, subsampling. A refusal skips those
// after it. The domain editor works on the collection's own criteria, so these are reset for it,
// copied to step.domain and only then set back to the user's. The subsampling dialog cannot refuse
// the import.
bool CollectionImport::askImportOptions(int menuId, int interactive, const ImportOptionsStep& step) {
  RCollection& c = collection_;
  const SelectionCriteria userCriteria = c.selection.criteria;
  if (step.domain) {
    c.resetSelectionCriteria(c.selection.criteria);
    c.selection.criteria.qualityLimit = 8;
  }
  bool accepted = !step.options || askImportMode(menuId, interactive);
  if (accepted && step.domain) {
    // Where no domain editor is installed, the reset criteria count as accepted.
    accepted = !editImportDomain || editImportDomain();
    *step.domain = c.selection.criteria;
  }
  c.selection.criteria = userCriteria;
  if (accepted && step.subsampling) runSubsamplingDialog(state, menuId);
  return accepted;
}

void CollectionImport::logProblem(const std::string& line) {
  appendProblemLog(line);
  // Only the first problem is kept for the summary, since later ones often follow from it.
  if (state.firstProblem.empty()) state.firstProblem = line;
  state.problemsOccurred = true;
}

void CollectionImport::appendProblemLog(const std::string& line) {
  // A failed write is merely noted, so the import goes on and the summary can mention the
  // incomplete report.
  if (!problemLog_.append(state.problemLogPath, line)) state.problemLogIncomplete = true;
}

void CollectionImport::appendImportLog(const std::string& name, int stored) {
  struct stat info {};
  // The file must still exist, as its modification time becomes part of the log line.
  if (name.empty() || ::stat(name.c_str(), &info) != 0) {
    logProblem("File " + name + " not found.");
    return;
  }
  // The count is padded to six places: 42 gives "IMPORT    42 Stations " before the name. With 0
  // stored, the line goes to the problem report, not to the collection's log.
  const std::string line =
      platform::cformat("IMPORT%6d Stations ", stored) + name + " (" + formatLogTime(info.st_mtime) + ")";
  if (stored == 0)
    logProblem("ERROR: " + line);
  else
    collection_.appendLog(line);
}

}  // namespace qel
