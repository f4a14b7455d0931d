#pragma once
// The in-memory form of one collection: the names and paths of its family of
// files (CollectionPaths), its counters, its open station files and their
// format, its variable set (VariableSet), the selection with its two
// temporary station lists (StationSelection) and the inventory.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/collection_importer.h"
#include "qelmp/collection/collection_lock.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/coverage_rule.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_damage.h"
#include "qelmp/collection/station_file_format.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/collection/time_conversions.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_set_key.h"

namespace qel {

class CurrentStation;
class RStation;
struct CollectionJournal;
struct FileFailure;
struct NumberedStation;
struct StationChange;

// True when the file system of directory has at least bytes free.
bool isDiskSpaceAvailable(const std::string& directory, uintmax_t bytes);

// The x, y and z variables of one data window (negative: reversed axis).
struct WindowAxes {
  int32_t xVar = 0;
  int32_t yVar = 0;
  int32_t zVar = 0;
};

// The last edit of values or flags, as the data editor describes it.
struct DataEditRecord {
  int32_t variable = 0;
  int32_t sample = -1;  // -1 when several samples were edited
  int32_t kind = 0;     // 0 nothing, 1 value change or deletion, 2 flag change
  uint8_t oldFlag = 0;
  uint8_t newFlag = 0;
  float oldValue = 0.0f;
  float newValue = 0.0f;
};

// Stations of a collection whose data come from a netCDF file (data source 2).
class EmulatedStationSource {
 public:
  virtual ~EmulatedStationSource() = default;
  // Same results as RCollection::readStationHeader.
  virtual int readStationHeader(int n, StationHeader& header, int16_t* counts) = 0;
  // Fills the station's values, flags, counts and starts (header read before);
  // 0 on success, 5 on a read error.
  virtual int readStationValues(int n, RStation& station) = 0;
  // The collection that reads through the source from now on (one that
  // took it over from the collection it was made for).
  virtual void serve(RCollection& /*collection*/) {}
};

class RCollection {
 public:
  // current: the current station of the session that owns the collection;
  // its picked list is the open collection's.
  RCollection(CollectionHost& host, CurrentStation& current);
  ~RCollection();
  RCollection(const RCollection&) = delete;
  RCollection& operator=(const RCollection&) = delete;

  CollectionHost& host() const { return host_; }
  CurrentStation& currentStation() const { return current_; }
  // The views this collection reports to; none by default.
  void setViews(CollectionViews* views) { views_ = views; }
  CollectionViews* views() { return views_; }
  // The import code that opening hands listings and spreadsheets to; none by default.
  void setImporter(CollectionImporter* importer) { importer_ = importer; }
  // The dialogs of collection creation; none by default.
  void setDialogs(CollectionDialogs* dialogs) { dialogs_ = dialogs; }
  // Opens a netCDF file or URL as this collection (data source 2), in two
  // steps. connect opens the file (a remote one: reaches its server, which
  // the user may cancel) while the collection open before is still open, and
  // tells a failure itself; nothing is open when its ncid is -1. open then
  // makes the opened file this collection, 0 when it did; the file is its
  // own from then on, whatever the result. shownName is the file as the user
  // named it, for messages (path may be its unpacked copy). Without an
  // opener, netCDF files cannot be opened.
  struct NetCdfOpener {
    std::function<NetCdfOpenResult(RCollection&, const std::string& path, const std::string& shownName)> connect;
    std::function<int(RCollection&, const std::string& path, const NetCdfOpenResult& opened,
                      const std::string& shownName)>
        open;
    explicit operator bool() const { return connect && open; }
  };
  void setNetCdfOpener(NetCdfOpener opener) { netCdfOpener_ = std::move(opener); }
  // Computes the derived variables of a freshly read station (missing marker).
  void setDerivedVariableEngine(std::function<void(RStation&, float)> engine) { derivedEngine_ = std::move(engine); }

  // --- names and state -----------------------------------------------------
  CollectionPaths paths;
  std::string type;  // "HYD" for hydrographic collections
  StationFileFormat fileFormat;
  int32_t isOpen = 0;
  int32_t dataSource = 0;  // 0 none, 1 station files, 2 netCDF emulation
  int32_t writable = 0;
  int32_t stationCount = 0;
  int32_t cruiseCount = 0;
  int32_t sampleCount = 0;
  std::vector<CRUISEINFO> cruises;  // inventory of the whole collection
  StationSelection selection;
  PatchTable patches;
  CoverageRule coverage;

  // --- life cycle ----------------------------------------------------------
  // 1 closed (or nothing was open), 0 the user cancelled a save question.
  int close(bool force);
  void closeStationFiles();

  // --- variables -----------------------------------------------------------
  const VariableSet& variables() const { return variables_; }
  // For the writers VariableSetKey names.
  VariableSet& variablesToWrite(VariableSetKey) { return variables_; }
  // mode 0 all, 1 the variables of one window, 2 the list wanted[1..n].
  int setVariablesToLoad(int mode, const WindowAxes* window, const int* wanted);
  // Load flags as variables().loadFlags held them before, put back.
  void setLoadFlags(const std::array<int32_t, kVariableSlots>& flags) { variables_.loadFlags = flags; }
  int addDerivedDependencies();
  int setMapDomain(float lonMin, float latMin, float lonMax, float latMax, const MapDomain& limits);
  void initIsoSurfaceVariables();
  // Fills a criteria record with the defaults: everything passes except
  // what lies outside the map domain; values flagged good or unknown kept.
  void resetSelectionCriteria(SelectionCriteria& record) const;
  // Reads entry k of the valid-station list into station with every
  // variable, the derived ones computed; false for a k outside the list
  // or a station that cannot be read.
  bool readListedStation(int k, RStation& station);

  // --- picking the current station ------------------------------------------
  // The stations drawn on the map dot nearest to the canvas pixel (x, y):
  // their 1-based positions in the valid-station list, in list order, the
  // first the nearest; none far from every dot.
  std::vector<int32_t> stationsNearest(int x, int y);
  // The first valid station with these labels becomes current (cruise "*":
  // any cruise); otherwise the user is told it was not found.
  void selectStationByName(const char* cruiseLabel, const char* stationLabel, const char* stationType);
  // The valid station of this internal number becomes current, or the user
  // is told it is not valid.
  void selectStationByNumber(int number);

  // --- removing derived variables (derived index j: 1 = the first derived) --
  // Removes derived variable j with every derived and iso-surface variable
  // that depends on it; the number of removed ones with index at most j.
  int deleteDerivedVariable(int index);
  // Removes exactly derived variable j and renumbers every reference.
  void removeDerivedVariable(int index);
  // keepDerived[1..derived count] and keepIso[1..isoVarCount] become 1 for
  // what may stay when derived variable j goes, 0 for what must go with it.
  void findDependants(std::vector<char>& keepDerived, std::vector<char>& keepIso, int index) const;
  // Deletes every Difference from Reference variable with its dependants.
  void removeReferenceDifferences();

  // --- derived variables across a change of the stored list ---------------
  // The derived variables as they follow the stored list newVars[1..newCount]
  // (each record's param the old number of its variable, 0 for a new one):
  // taken from the collection before its files change, put back after.
  struct CarriedDerived {
    std::vector<VariableDef> defs;     // renumbered for the new list
    std::vector<ReferenceDate> dates;  // their time references
    std::vector<std::string> dropped;  // plain labels of those left without an input
  };
  // Drops the derived variables that compute from a variable the new list
  // lacks, with everything that depends on them, renumbers the inputs of the
  // others, of the iso-surface variables and of the patches, and returns
  // the derived records.
  CarriedDerived carryDerivedVariables(const VariableDef* newVars, int newCount);
  // Puts them behind the stored variables read since.
  void reinstallDerivedVariables(const CarriedDerived& carried);
  // Undo levels gone, the configuration to be saved, the dropped ones told.
  void followStoredVariableChange(const CarriedDerived& carried);
  // Asks before a change of the variable set keeps only kept of the
  // stations (first: the new first variable); true when it may go on.
  bool confirmStationLoss(int kept, const VariableDef& first) const;
  // Drops the reference field of every Difference variable; counts stay.
  void freeReferenceDatasets();

  // --- station files (.hob, .dob) -----------------------------------------
  int openStationFiles(const std::string& caption, int quiet);
  // Handed on from here to an emulated source: a pass over its stations
  // reads millions of headers, and a call of its own would cost each of
  // them about as much as a quarter of its making.
  int readStationHeader(int n, StationHeader* header, int16_t* counts) {
    if (dataSource == 2 && header && emulated_ && n >= 1 && n <= stationCount)
      return emulated_->readStationHeader(n, *header, counts);
    return readStationHeaderOutOfLine(n, header, counts);
  }
  // The stored header records (hobRecordSize bytes each: header and value
  // counts) of stations first .. first + n - 1 in one read; false when the
  // collection has no station files or any of them is missing.
  bool readHeaderRecords(int first, int n, unsigned char* out);
  // One record of readHeaderRecords (stored in the order fileByteOrder gives)
  // decoded into header and counts (when given): 0 when the station can be
  // used as readStationHeader would give it, 1 when not.
  int headerFromRecord(const unsigned char* record, bromlet::ByteOrder order, StationHeader& header,
                       int16_t* counts) const;
  int readStation(int n, RStation* station, int mode);
  int writeStationHeader(int n, const StationHeader* header, const int16_t* counts);
  StationWriteResult writeStation(int n, RStation* station, int sortSamples);
  // Byte order of the open station files.
  bromlet::ByteOrder fileByteOrder() const;
  // The end of the data file: the block of a usable station ends there or
  // before (no end for a netCDF collection).
  int64_t dataFileEnd();

  // --- damaged stations ------------------------------------------------------
  // Station n cannot be used, for reason: the user is told at once, or,
  // while a DamagePass runs, with the others at the end of the outermost one.
  void noteDamagedStation(int n, const std::string& reason);
  // Station n's header record cannot be used: noted with what is wrong with
  // it, as read into header and counts.
  void noteDamagedHeader(int n, const StationHeader& header, const int16_t* counts);
  // Station n's data block lies beyond the end of the data file.
  void noteValuesBeyondEnd(int n);
  // A command, or an open, that may meet many damaged stations: they are
  // told in one message when the outermost pass ends.
  class DamagePass {
   public:
    explicit DamagePass(RCollection& collection);
    ~DamagePass();
    DamagePass(const DamagePass&) = delete;
    DamagePass& operator=(const DamagePass&) = delete;
    // What the user is told of the damaged stations met during this pass,
    // also of those told before; empty when it met none.
    std::string metReport() const;
    // metReport, those stations then counting as told: the caller tells
    // them in its own message.
    std::string takeReport();

   private:
    RCollection& collection_;
    uint64_t mark_;
  };
  // The data source of an emulated netCDF collection (owned).
  void setEmulatedSource(std::unique_ptr<EmulatedStationSource> source) { emulated_ = std::move(source); }
  EmulatedStationSource* emulatedSource() const { return emulated_.get(); }

  // --- changes to the station files ------------------------------------------
  // Stations and header records written between beginChange and
  // commitChange reach the collection together or not at all; an
  // interruption anywhere leaves the collection as before or as after, and
  // the station count of the variable file always matches the header file.
  // A write outside an open change is a change of its own. Reads during the
  // change see the stations as changed. journaled false: for files no
  // reader knows yet (a collection being built), which need no journal.
  // false (with a message when read-only) when no change can begin.
  bool beginChange(bool journaled = true);
  // Whether the collection may be changed; when it is open read-only the
  // user is told so.
  bool acceptsChanges() const;
  // The committed journal of the collection that a rebuilt collection
  // replaces: the rebuilt collection's commit writes it under a name of its
  // own beside journalPath (written: that name) and puts it on the disk
  // with the rebuilt files, so that the rebuild waits for the disk once.
  // The rebuilt collection then keeps no variable file of its own: the
  // journal's renames name every file of it that is kept. companions: more
  // new files the journal renames, written and put on the disk with them.
  struct ReplacedJournal {
    std::string journalPath;
    std::string text;
    std::string written;
    std::vector<FileReplacement> companions;
  };
  // true when the change is the collection's; false after a failure, which
  // is reported under caption with the file and the error, the collection
  // being then as before the change.
  bool commitChange(const std::string& caption, ReplacedJournal* replaced = nullptr);
  // The collection as before the change.
  void rollbackChange();
  // The open change is about to append that many stations holding that
  // many values: room for their bookkeeping at once, and the disk's blocks
  // for their records and blocks when the first write opens the files (a
  // disk without that much room gives them as the writes come).
  void expectAppends(int stations, int64_t values);
  bool changeOpen() const { return change_ != nullptr; }
  // How many changes became the collection's since the object was made: a
  // command that leaves it as it was has nothing to show anew.
  uint64_t changesCommitted() const { return changesCommitted_; }
  // A file of the open change failed: the change can only be rolled back
  // (its commit reports the failure).
  bool changeFailed() const;
  // Removes the stations numbered in ascending order (the later ones move
  // up) within the open change, or as a change of its own that reports a
  // failure under caption. false on failure.
  bool removeStations(const std::vector<int>& ascending, const std::string& caption);

  // --- variable file (.var) ------------------------------------------------
  int readVarFile(const std::string& basePath, const std::string& caption);
  // The same for a variable file of any name; the path members stay.
  int parseVarFile(const std::string& file, const std::string& caption);
  // Writes the variable file (with the committed station count while a
  // change is open); without durable it may still be lost in a power
  // failure (never torn).
  int writeVarFile(const std::string& basePath, bool durable = true);
  // The variable file's text for this station count.
  std::string varFileText(int stations) const;

  // --- log (.log) ----------------------------------------------------------
  // false when the line could not be appended (reported).
  bool appendLog(const std::string& text);
  void logEdit(RStation* station, DataEditRecord edit);

  // --- opening (file kinds as fileTypeFromName tells them) -----------------
  // 0 opened (or imported), 1 not opened, 6 a temporary station list failed.
  // unpackedFrom, when given: fileName is a netCDF file unpacked from that
  // file of the user into the temporary directory for this open, removed
  // when the collection closes; messages name the user's file.
  int openFile(const std::string& fileName, const std::string& unpackedFrom = {});
  // Whether the last openFile ended because the user gave up waiting for a
  // remote file's server.
  bool openCancelled() const { return openCancelled_; }
  // Whether the open netCDF file is a copy unpacked into the temporary
  // directory, which close removes.
  bool isTemporaryNetCdfCopy() const { return netCdfIsTempCopy_; }
  // Whether a station file (.hob or .dob) of the collection of the variable
  // file varPath is there.
  static bool hasStationFiles(const std::string& varPath);
  void checkWriteAccess(int kind, int isNew, const std::string& caption);
  // 0 continue (also without sample selection), 1 No, 2 Cancel.
  int confirmSampleSelection(const std::string& detail);
  // Number of data points a window of the current view mode can receive.
  int countSamples();

  // --- creating a collection -------------------------------------------------
  // Asks where the variables come from (CollectionDialogs) and creates the
  // collection's variable file and log; 0 created, 1 cancelled or failed.
  int createCollection();
  // The same with the source given: a default list by its choice code ...
  int createCollectionFromDefaults(int code);
  // ... a template file (.var, .q4x or .txt) ...
  int createCollectionFromTemplate(const std::string& templatePath);
  // ... or a list of variables (records 1..n of the given array).
  int createCollectionWithVariables(const VariableDef* vars, int count);
  // The closing steps for a collection whose variables are set already.
  int initNewCollection();

  // --- maintenance -----------------------------------------------------------
  // Rewrites every station for a new list of stored variables: newVars[1..n],
  // the param of each holding the old position of the variable whose values
  // it takes (0 for a new variable). 1 changed, 0 nothing changed.
  int changeVariableSet(RStation* station, const VariableDef* newVars, int newCount);
  // Rewrites every station grouped by the inventory and ordered by station
  // label, without unreferenced values. 1 replaced, 0 nothing changed.
  // heldBytes bounds the station records and blocks held in memory at once:
  // a larger collection is read a batch at a time, from a temporary copy
  // that one pass over its station files spreads by batch.
  static constexpr size_t kSortHeldBytes = size_t{16} << 20;
  int sortAndCondense(RStation* station, size_t heldBytes = kSortHeldBytes);
  // The bytes of a batch of that sort, for station files of
  // stationFileBytes and heldBytes allowed: the whole files when they fit.
  static size_t sortBatchBytes(int64_t stationFileBytes, size_t heldBytes = kSortHeldBytes);
  // 1 when the current station was deleted, 0 when not.
  int deleteCurrentStation(RStation* station);
  // Number of stations deleted.
  int deleteEmptyStations();
  int deleteSelectedStations();
  // Whole collections; the collection must be closed for copy and delete.
  void copyCollection(const std::string& target);
  void renameCollection(const std::string& target);
  int deleteCollection(int removeLog, int removeConfig, int announce);
  // Called at each stage of replacing the collection's files by rebuilt
  // ones ("written", "journal", "renamed"), so that tests can stop there.
  void setRebuildInterruption(std::function<void(const std::string& stage)> hook) { interruption_ = std::move(hook); }

  // --- inventory (.inv) and cruise ids (.cid) -------------------------------
  // Whole collection (cruises) or valid-station list (selection.validCruises).
  // The whole table comes with the stations' cruise ids, found in the same
  // pass over the headers: written to the .cid file as readCruiseIds(1) would,
  // or handed to the caller in cruiseIds (empty when none would be written).
  int makeCruiseTable(int whole, std::vector<int32_t>* cruiseIds = nullptr);
  std::vector<CRUISEINFO> makeInventory(int whole, int* count, std::vector<int32_t>* cruiseIds = nullptr);
  std::vector<CRUISEINFO> makeSingleCruiseInfo(int whole, int* count);
  // Reads the .inv file, or rebuilds when forced, missing, outdated or foreign.
  int checkInventory(int force);
  // false (table empty) when the file is missing or not a sound inventory
  // of this collection.
  bool readInventory();
  // The .inv file, and with cruise ids the .cid file: both put on the disk
  // together. Written; not written (a collection that takes no writes, no
  // table, or no regular file at the file's place: nothing told); or
  // failed, told once with the file and the cause.
  enum InventoryWrite { kInventoryFailed = -1, kInventoryNotWritten = 0, kInventoryWritten = 1 };
  InventoryWrite writeInventory(const std::vector<int32_t>& cruiseIds = {});
  // A command of the user's begins: a write that fails is told again, though
  // it failed and was told alike before. Within a command, a rebuild of the
  // inventory that fails as an earlier one did says nothing more.
  void forgetToldFailures() { inventoryFailure_ = {}; }
  // The .inv file's text for the inventory table of this collection's
  // stations holding samples values.
  std::string inventoryText(const std::vector<CRUISEINFO>& table, int32_t samples) const;
  bool findCruiseInfoLine(const char* cruiseLabel, std::string& line) const;
  // Mode 0 reads the .cid file when there is one; otherwise the ids are
  // built from the inventory (and written for a writable collection).
  std::vector<int32_t> readCruiseIds(int mode);
  // 1 written (or left alone as companionWritable says), 0 not (reported).
  int writeCruiseIds(const std::vector<int32_t>& ids);
  // The .cid file's bytes for ids.
  std::string cruiseIdBytes(const std::vector<int32_t>& ids) const;
  // Whether the companion file of extension may be written: nothing is
  // there or a regular file. Anything else (a folder, a FIFO) was told of
  // at the open and is left as it is.
  bool companionWritable(const char* extension) const;

  // --- temporary station lists ---------------------------------------------
  // Creates both lists empty in the temporary directory; false on failure.
  bool openStationLists();
  void closeStationLists();
  bool readValidStation(int k, StationListEntry& entry);
  // Entries first..first+n-1 of the valid-station list into out, in one
  // read; false when they are not all listed or cannot be read.
  bool readValidStations(int first, int n, StationListEntry* out);
  // Calls visit(entry) for the valid stations in list order, reading the
  // list in blocks, not a read per station; a block that cannot be read is
  // passed over.
  template <class Visit>
  void forEachValidStation(Visit&& visit) {
    constexpr int kBlock = 4096;
    std::vector<StationListEntry> block(kBlock);
    for (int first = 1; first <= selection.validCount; first += kBlock) {
      const int n = std::min(kBlock, selection.validCount - first + 1);
      if (!readValidStations(first, n, block.data())) continue;
      for (int i = 0; i < n; ++i) visit(block[i]);
    }
  }
  // Position of station number in the valid-station list, which the map
  // pass writes in station order; 0 when the selection leaves it out.
  int validListPosition(int number);
  bool appendValidStation(const StationListEntry& entry);
  // The same for n entries in one write.
  bool appendValidStations(const StationListEntry* entries, int n);
  void clearValidStations();

 private:
  friend class OrderedStationReader;
  friend class StoredStationCopier;
  // readStationHeader's other cases: stored headers, errors, an emulated
  // header asked for its counts alone.
  int readStationHeaderOutOfLine(int n, StationHeader* header, int16_t* counts);
  void deleteTemporaryFiles();
  int finishCreation();
  // A base path beside the collection for a rebuilt family of files.
  std::string reserveRebuildBase();
  void removeFamily(const std::string& base);
  // Checks the disk space for rewriting every station, lets the criteria pass
  // every value and opens an empty rebuilt collection with the variables;
  // null, with the criteria as they were, when a step fails.
  std::unique_ptr<RCollection> startRebuild(const std::string& caption, const std::string& spaceNote, int variables,
                                            const VariableDef* list, std::string& rebuilt,
                                            SelectionCriteria& savedCriteria);
  // Commits the rebuilt station files when keep is set (a failure is
  // reported under caption), closes them and ends the progress display;
  // true when they are complete. replaced: see commitChange.
  bool endRebuildWriting(RCollection& target, const std::string& caption, bool keep,
                         ReplacedJournal* replaced = nullptr);
  void prepareRebuildTarget(RCollection& target, const std::string& rebuilt, int variables,
                            const VariableDef* list) const;
  // Renames the rebuilt files over the collection's own through a committed
  // journal, so that an interruption anywhere leaves the old or the new
  // collection; on failure a report, and the collection closed when the
  // renames began. writtenJournal: that journal already on the disk under a
  // name of its own (ReplacedJournal::written), else it is written here.
  bool finishRebuild(const std::vector<std::pair<std::string, std::string>>& renames,
                     const std::string& writtenJournal = {});
  // Sort and Condense: the stations in their new order, those of each
  // inventory record after those of the one before; given in the order of
  // their numbers, each with its place in the new order.
  std::vector<NumberedStation> sortedStations();
  // The whole collection's inventory and its stations' cruise ids: written
  // to the .cid file, or handed to the caller in cruiseIds (left empty when
  // the collection keeps none).
  void adoptInventory(const std::vector<CRUISEINFO>& table, int32_t samples, std::vector<int32_t> ids,
                      std::vector<int32_t>* cruiseIds);
  // The inventory table in memory, its files already in place.
  void useInventory(const std::vector<CRUISEINFO>& table, int32_t samples);
  // The journal finishRebuild commits, for a ReplacedJournal.
  ReplacedJournal rebuildJournal(const std::vector<std::pair<std::string, std::string>>& renames) const;
  // Settles the journal an interrupted change left (collection_journal.h)
  // and removes its stale files: 0 done or nothing to do; 1 a committed
  // change waits but the collection is read-only; 2 settling failed.
  int settleInterruptedChange();
  int removeMarkedStations(const std::vector<char>& marks, const char* caption, bool progress);

  // --- the open change (collection_change.cpp) ---
  bool failChange();
  // failChange for a failed write of the patch file, told as the header
  // ('h') or data ('d') file it patches.
  bool failPatches(char target);
  bool touchChange();
  bool ensureRebuiltBase();
  int64_t addPatch(char target, int64_t offset, const void* bytes, uint32_t length);
  bool writeNewData(int64_t offset, const unsigned char* blocks, size_t bytes);
  // The pieces one after the other from offset on (BinaryFile::writeGathered).
  bool writeNewData(int64_t offset, std::span<iovec> pieces);
  // The writer of new data, opened at its first use.
  bool dataWriterOpen();
  // The header records of count slots from slot on, one after the other.
  bool writeSlots(int slot, const unsigned char* records, int count);
  bool readSlot(int slot, unsigned char* record);
  // Header record of station n (hobRecordSize bytes, as stored).
  bool readRecord(int n, unsigned char* record);
  bool writeRecord(int n, const unsigned char* record);
  bool readBlock(int64_t offset, int valueCount, float* values, uint8_t* flags);
  bool storeBlock(int n, int64_t offset, const unsigned char* block, int valueCount);
  int64_t appendOffset() const;
  bool writeChangedHeaderFile(const std::string& path);
  // writtenJournal: the committed journal already on the disk under that
  // name (createReplacementFile of the journal), put in place by a rename.
  bool completeChange(const CollectionJournal& committed, const std::string& caption,
                      const std::string& writtenJournal = {});
  bool reopenStationFiles();
  void reportChangeFailure(const std::string& caption, const FileFailure& failure);
  StationWriteResult finishOwnChange(StationWriteResult result);
  void stage(const char* name);
  // The variables of a template file: read, failed (told) or the user
  // cancelled its set-up.
  enum TemplateRead { kTemplateCancelled = -1, kTemplateFailed = 0, kTemplateRead = 1 };
  int variablesFromTemplate(const std::string& templatePath);
  // Creates the collection of fileName (its variable file is missing) in a
  // collection object of its own; true when created.
  bool createMissingCollection(const std::string& fileName, const std::string& caption);
  void abandonOpen();
  // The names and paths of the file fileName opens (a URL's in the
  // temporary directory; an import's with ".var").
  void setOpenedNames(const std::string& fileName, bool url, bool importAtOpen);
  // Takes over the variables, stations and emulated source that a netCDF
  // open made in staged, which keeps none of them.
  void adoptEmulation(RCollection& staged);
  // Removes the unpacked netCDF copy and its companions when the open file is one.
  void removeTemporaryNetCdfCopy();
  std::string checkStationRecord(const StationHeader& header, const int16_t* counts) const;
  // The parts of readStation: the blocks of no variable; header and counts
  // from station n's stored record, checked, with the blocks' starts; the
  // values and flags read into the station's buffers, checked (0, or
  // readStation's 3 and 5 with the damage reported); number, owner and the
  // filters of mode.
  static void resetBlocks(RStation& station);
  int takeStoredHeader(int n, const unsigned char* record, RStation& station);
  int takeStoredValues(int n, RStation& station);
  void finishStationRead(int n, RStation& station, int mode);
  void decodeHeaderRecord(const unsigned char* record, bromlet::ByteOrder order, StationHeader& header,
                          int16_t* counts) const;
  StationWriteResult moveStationToEnd(int n, RStation& station, const unsigned char* block);
  // Tells the user of the damaged stations not told yet.
  void tellDamage();
  // Once damage has been met, every station of the collection is read once
  // so that the user learns how many stations are damaged, not only the one
  // met first, and is not told again of each one stepped to.
  void surveyDamage();
  // What storing a station settles in its header besides the caller's
  // fields: a type where none is given, the deepest depth of a
  // hydrographic collection's profile: the largest value of its depth
  // column (depthColumn). valueAt(v, i) reads sample i of stored variable
  // v, the missing marker where the station lacks the variable.
  void settleStoredHeader(StationHeader& header, int samples,
                          const std::function<float(int variable, int sample)>& valueAt) const;
  // The same with deepestColumn (deepestDepthColumn) looked up once for a
  // pass that stores many stations.
  void settleStoredHeader(StationHeader& header, int samples, int deepestColumn,
                          const std::function<float(int variable, int sample)>& valueAt) const;
  // The stored variable whose largest value is a stored station's deepest
  // depth, 0 when none is settled: a hydrographic collection's depth
  // column (depthColumn), unless its variable 1 counts time.
  int deepestDepthColumn() const;
  // The stored variable that holds the samples' depth: variable 1, unless
  // it is no depth or pressure (countsDepth) and a later one is.
  int depthColumn() const;
  // Appends a station of the open change: its block as stored (values and
  // flags, header.valueCount of each), header and counts as writeStation
  // writes them; header.dataOffset set. writeStation's codes.
  StationWriteResult appendStoredBlock(StationHeader& header, const int16_t* counts, const unsigned char* block);
  // Appends stations of the open change in one run: their header records as
  // encodeHeaderRecord gives them, their data offsets counted from
  // appendOffset() on, and their blocks, bytes of them in pieces laid out
  // one after the other (used up). Each goes in one write and on its way to
  // the disk at once. writeStation's codes.
  StationWriteResult appendStoredRun(const unsigned char* records, int stations, std::span<iovec> blocks,
                                     size_t bytes);
  // Station header and counts as the header file stores them (hobRecordSize bytes).
  void encodeHeaderRecord(const StationHeader& header, const int16_t* counts, unsigned char* record) const;
  // Empty when the values and flags just read can be shown; otherwise why not.
  std::string checkStationValues(const RStation& station) const;

  CollectionHost& host_;
  CurrentStation& current_;
  VariableSet variables_;
  CollectionViews* views_ = nullptr;
  CollectionImporter* importer_ = nullptr;
  CollectionDialogs* dialogs_ = nullptr;
  NetCdfOpener netCdfOpener_;
  std::function<void(const std::string&)> interruption_;
  std::function<void(RStation&, float)> derivedEngine_;
  std::unique_ptr<EmulatedStationSource> emulated_;
  BinaryFile hob_;
  BinaryFile dob_;
  std::unique_ptr<StationChange> change_;
  CollectionLock lock_;
  BinaryFile val_;
  std::vector<unsigned char> blockBuffer_;  // records as stored: a station's values and flags, list entries
  StationDamage damage_;
  int damagePasses_ = 0;  // DamagePass objects alive
  // Every station of the open collection was read once to count the damaged
  // ones (done when the first damage is met).
  bool damageSurveyed_ = false;
  // Set while openFile closes the previous collection after asking itself.
  bool configQuestionAnswered_ = false;
  bool openCancelled_ = false;
  bool netCdfIsTempCopy_ = false;
  uint64_t changesCommitted_ = 0;
  // The last failure to write the inventory that was told, with the
  // collection's changes as they stood then.
  struct ToldFailure {
    uint64_t changes = 0;
    std::string path;
    int error = 0;
    bool operator==(const ToldFailure&) const = default;
  };
  ToldFailure inventoryFailure_;
};

}  // namespace qel
