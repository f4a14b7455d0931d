#pragma once
// The frame every import runs in, for one collection: starting and ending a
// run (progress, criteria, summary with Undo, log line, variable file,
// inventory), storing each station the reader delivers (append, replace,
// merge, update, with the per-station questions), the association of WHP
// parameters by name, and the format drivers built on it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/problem_log.h"
#include "qelmp/io/import/reader_result.h"
#include "qelmp/io/import/spreadsheet_settings.h"
#include "qelmp/io/import/stored_station_index.h"

namespace qel {

class CollectionViews;
class RCollection;
class RStation;
struct StationSelection;
struct VariableSet;

// What the options step of a format asks besides the import options.
struct ImportOptionsStep {
  // The import options dialog (or, non-interactive, the association by
  // name); a format that associates its sources itself goes without.
  bool options = true;
  // Receives the domain of the stations to store: the selection criteria
  // (quality limit 8) as the user edits them. Null: no domain is asked.
  SelectionCriteria* domain = nullptr;
  // "Subsampling Parameters" of the dense formats.
  bool subsampling = false;
};

// Size of the input file path, a readable plain file; 0 after a message
// naming the file as shownName (path may be its staged copy) and why, when
// it is missing, unreadable or empty.
int64_t importFileSize(const std::string& path, const std::string& shownName);

class CollectionImport {
 public:
  explicit CollectionImport(RCollection& collection);

  RCollection& collection() { return collection_; }
  // The variables of the collection imported into.
  const VariableSet& variables() const;
  // Its host and the names of its files.
  CollectionHost& host() const;
  const CollectionPaths& paths() const;
  // The selection imported stations are judged by, and the views the
  // collection reports to (null: none).
  StationSelection& selection();
  CollectionViews* views();
  ImportState state;
  // A run that is not interactive ends with its summary too (an open that
  // imports into the open collection).
  bool summaryAtEnd = false;
  // Layout of the spreadsheet being imported; reset by every preparation.
  SpreadsheetImportSettings spreadsheet;

  // The layout dialog of a spreadsheet that is not of this system's own
  // layout (1 OK, 0 cancelled); it leaves the header text in the state's
  // line buffer. Installed by the main window; without it such files are
  // refused.
  std::function<int(SpreadsheetImportSettings&, ImportState&, const std::string& path)> spreadsheetPropertiesDialog;
  // The header association dialog (1 OK, 0 cancelled); without it an
  // incomplete association is refused.
  std::function<int(const std::vector<std::string>& labels, SpreadsheetImportSettings&)> headerAssociationDialog;

  // Shows a text file (the problem report) under a title that says what it
  // is; installed by the main window.
  std::function<void(const std::string& path, const std::string& title)> showTextFile;
  // Repaints the canvas while a run goes on; installed by the main window.
  std::function<void()> repaint;
  // The text strip's third line during a run ("File: %s" of the input; empty
  // at its end), the first two blank; installed by the main window.
  std::function<void(const std::string& line)> showInputLine;
  // A dot on the station map where a station was stored; installed by the
  // main window.
  std::function<void(float lon, float lat)> markStoredStation;
  // Shows a help topic (the Help button of the import options).
  std::function<void(const std::string& topic)> showHelpTopic;
  // Lets the user edit the collection's selection criteria (and polygon) as
  // the domain of an import that selects stations; false when cancelled.
  // Installed by the main window; without it the domain is everything.
  std::function<bool()> editImportDomain;

  // --- the run --------------------------------------------------------------
  // Whether the collection may take stations (it is writable and has
  // variables to store them in); when not, the user is told why, before any
  // question and before any input is read.
  bool collectionTakesStations();
  // The input file at path as the user knows it, for messages: a file
  // unpacked from the input the user gave is named with it.
  std::string shownInput(const std::string& path) const;
  // Size of the input (0: none given, or missing/unreadable, reported).
  int64_t beginImport(const std::string* inputPath, const std::string* displayName, int64_t firstLine, int menuId);
  int finishImport(int interactive);
  // The closing steps of a run that stores nothing: criteria back, progress off.
  void abandonImport();
  // true = undo.
  bool showImportSummary();
  void reportImportLineError(int result);
  // The options step of a run, before anything is read: the import options
  // (non-interactive: association by name, no dialog), then as the format
  // asks the domain and the subsampling. false when the user cancelled; the
  // collection's selection criteria are the user's again either way.
  bool askImportOptions(int menuId, int interactive, const ImportOptionsStep& step = {});
  // Path of the list of inputs: for one file a temporary list holding it.
  std::string openImportListFile(const std::string& inputPath, bool oneFile);
  // Names of the list (blank lines dropped); empty when it cannot be read.
  static std::vector<std::string> readImportList(const std::string& listPath);
  // Whether path (the one file when oneFile, else a list of files) gives an
  // import that reads only archives under rule anything to read: a file
  // that is no such archive, and a list naming none, are refused with a
  // message before any dialog. true for rules that read other files too.
  bool inputsGiven(const std::string& path, bool oneFile, const ImportInputRule& rule);
  // Hands each input of the list at path (the one file path when oneFile) to
  // read, as rule takes it, until read returns false. A copy or unpacking
  // that fails ends the whole import at once, the rest of the list included:
  // the user has been told, and nothing of that input is read.
  ImportInputsEnd forEachImportInput(const std::string& path, bool oneFile, const ImportInputRule& rule,
                                     const std::function<bool(const ImportInput&)>& read);
  // What an import returns: whether the user ended it, with Escape or with
  // "&Cancel" after a failed copy or unpacking.
  bool endedByUser(ImportInputsEnd end);

  // --- storing ----------------------------------------------------------------
  // 1 stop the run, 0 go on.
  int storeImportedStation(RStation& station);
  // Asked at every station a run reads (storing asks too): by the clock, the
  // canvas repainted, the bar moved by the bytes read and events let through.
  void letEventsThrough();
  void mapImportedCruiseLabel(RStation& station);
  // The stored station the incoming one replaces or merges into, 0 none; one
  // that an incoming station of the run replaced or merged into is not
  // found again.
  int findExistingStation(const RStation& station);
  // 0 merged into the station object, 1 failed.
  int mergeImportedStation(RStation& station, int found, int mode);
  void writeImportedStation(RStation& station, int found);
  void appendImportLog(const std::string& name, int stored);
  // Appends a line to the run's problem log and notes that problems occurred.
  void logProblem(const std::string& line);
  // Appends a line of information to the problem log.
  void appendProblemLog(const std::string& line);

  // --- association --------------------------------------------------------------
  // Applies the run's conversions to the station read (stored variables
  // 1..storedVariables); a conversion that needs another variable asks the
  // user to identify it.
  void convertImportedStation(RStation& station, int storedVariables);
  // Associates the source variables with the collection's by WHP parameter
  // name and by label; returns the number matched by label.
  int assocWhpVariables();
  // Number of parameters neither associated nor known to be of no use.
  int reportUnusedVariables();

  // --- drivers --------------------------------------------------------------------
  void importWhpBottle(const std::string& path, int interactive, RStation& work, int menuId);
  void importWhpCtd(const std::string& path, int interactive, RStation& work, int menuId);
  // The NODC formats, storing only the stations inside the domain the user
  // chooses (nodc_import.cpp).
  void importNodcSd2(const std::string& path, int interactive, RStation& work, int menuId);
  void importWoa94(const std::string& path, int interactive, RStation& work, int menuId);
  void importWod(const std::string& path, int interactive, RStation& work, int menuId);
  // The WOCE imports return the abort flag at their end; true also when the
  // options were cancelled or copying or unpacking an archive was cancelled.
  // The WOCE formats import in Add/Replace mode with a fixed set of source
  // variables (cut to count when count > 0).
  void useWoceSources(void (*set)(VariableDef*, int*), int checkExisting, int count = 0);
  bool importWoceCurrentMeter(const std::string& path, int interactive, RStation& work, int menuId);
  bool importWoceSeaLevelFast(const std::string& path, int interactive, RStation& work, int menuId);
  bool importWoceSeaLevelDelayed(const std::string& path, int interactive, RStation& work, int menuId);
  bool importWoceAdcp(const std::string& path, int interactive, RStation& work, int menuId);
  bool importWoceSvp(const std::string& path, int interactive, RStation& work, int menuId);
  bool importWoceSubsurfaceFloats(const std::string& path, int interactive, RStation& work, int menuId);
  bool importWoceProfilingFloats(const std::string& path, int interactive, RStation& work, int menuId);
  // Upper-ocean thermal profiles, storing only those inside the domain the
  // user chooses (woce_uot.cpp).
  bool importWoceUot(const std::string& path, int interactive, RStation& work, int menuId);
  // Layout of a spreadsheet and its columns as source variables; the number
  // of source variables, 0 when the file cannot be used,
  // kSpreadsheetSetUpCancelled when the user cancels.
  int prepareSpreadsheetImport(const std::string& path, int interactive);
  void importSpreadsheet(const std::string& path, int interactive, int prepare, RStation& work);
  void importQ4xListing(const std::string& path, int interactive, RStation& work);
  // Asks for the companion variable file first; always interactive.
  void importQ3xListing(const std::string& path, RStation& work);
  // Returns the abort flag at its end.
  bool importJoaSpreadsheet(const std::string& path, int interactive, RStation& work, int menuId);

 private:
  // 1 go on, 0 cancelled. Non-interactive: association by name, no dialog.
  int askImportMode(int menuId, int interactive);
  // 1..count, Yes To All sets noQuestions; store false skips.
  void confirmStationImport(int found, bool& store, RStation& station);
  void undoAppendedStations();
  // The stations of cruise record `record` into matches_.
  void indexCruiseRecord(size_t record);
  struct DomainImportFormat;
  void importInDomain(const std::string& path, int interactive, RStation& work, int menuId,
                      const DomainImportFormat& format);

  RCollection& collection_;
  EventPacer events_;  // the bar in percent
  // Open while a run writes its problem report; closed at the run's end.
  ProblemLog problemLog_;
  // The collection took no change in this run (read-only): the run ends.
  bool refused_ = false;
  // Bookkeeping of the stations behind the collection's original ones, so that
  // Undo takes back exactly the appended stations: stations at positions
  // tailStart_.. in order, true for one appended in this run.
  int tailStart_ = 1;
  std::vector<bool> tail_;
  // The stations a run may match, for the collection as changesCommitted()
  // counted matchedCommits_.
  StoredStationIndex matches_;
  uint64_t matchedCommits_ = 0;
};

// Pressure (dbar) to depth (m) of variable 1 at the station's latitude; the
// deepest sample depth becomes the largest converted value.
void convertPressureToDepth(RStation& station);

}  // namespace qel
