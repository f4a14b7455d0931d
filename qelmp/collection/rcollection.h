#pragma once
// The in-memory form of one collection: the names and paths of its family of
// files, its counters, its open station files, its byte-order state, the
// variable definitions with their load flags, the selection criteria, the
// inventory tables and the two temporary station lists.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

class RStation;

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
};

class RCollection {
 public:
  explicit RCollection(CollectionHost& host);
  ~RCollection();
  RCollection(const RCollection&) = delete;
  RCollection& operator=(const RCollection&) = delete;

  CollectionHost& host() { return host_; }
  // The views this collection reports to; none by default.
  void setViews(CollectionViews* views) { views_ = views; }
  CollectionViews* views() { return views_; }
  // Computes the derived variables of a freshly read station (missing marker).
  void setDerivedVariableEngine(std::function<void(RStation&, float)> engine) { derivedEngine_ = std::move(engine); }

  // --- names and state -----------------------------------------------------
  std::string name;        // base name of the file family
  std::string extension;   // ".var"
  std::string directory;   // ends in '/'
  std::string basePath;    // directory + name
  std::string type;        // "HYD" for hydrographic collections
  std::string configBase;  // current configuration without ".cfg"
  std::string magic;       // of the open station files
  std::string tempPrefix;  // "QEL" + a random number, per open
  int32_t isOpen = 0;
  int32_t dataSource = 0;  // 0 none, 1 station files, 2 netCDF emulation
  int32_t writable = 0;
  int32_t hasSection = 0;
  int32_t isoValuesValid = 0;
  int32_t validCount = 0;
  int32_t pickedCount = 0;
  int32_t stationCount = 0;
  int32_t cruiseCount = 0;
  int32_t validCruiseCount = 0;
  int32_t sampleCount = 0;
  int32_t storedVarCount = 0;
  int32_t varCount = 0;
  int32_t isoVarCount = 0;
  int32_t macroVarCount = 0;
  int32_t patchCount = 0;
  int32_t differenceVarCount = 0;
  int32_t lonVar = kLongitudeVar;
  int32_t latVar = kLatitudeVar;
  int32_t hobRecordSize = kStationHeaderSize;
  int32_t configChanged = 0;
  int32_t sectionChanged = 0;
  int32_t foreignByteOrder = 0;  // station files in the other byte order than the host's
  int32_t solDateOrder = 0;      // "QELsol" files: date fields exchanged pairwise
  int32_t viewUndoLevel = -1;
  int32_t currentIndex = -1;  // 1-based in the valid-station list
  int32_t currentSample = -1;
  int32_t popupIndex = -1;

  std::array<VariableDef, kVariableSlots> vars{};
  std::array<int32_t, kVariableSlots> loadFlags{};
  std::array<ISOSURVAR, kIsoSurfaceSlots> isoVars{};
  std::vector<float> isoValues;
  std::vector<CRUISEINFO> cruises;       // inventory of the whole collection
  std::vector<CRUISEINFO> validCruises;  // inventory of the valid-station list
  SelectionCriteria criteria;
  SelectionPolygon polygon;
  std::array<std::string, 4> companionPaths;
  std::string configDir;
  std::string sectionDir;
  std::array<PatchDefinition, kPatchSlots> patches{};

  // Good-coverage test (RStation::hasGoodCoverage).
  int32_t minCoverageLevels = 4;
  int32_t minCoveragePercent = 60;
  float gapBase = 175.0f;
  float gapFactor = 0.5f;
  float gapMax = 700.0f;

  std::string valPath;  // temporary station lists
  std::string selPath;

  // Formula texts, reference fields and outside tables of derived variables.
  DerivedVariableData derived;

  // --- life cycle ----------------------------------------------------------
  // 1 closed (or nothing was open), 0 the user cancelled a save question.
  int close(bool force);
  void closeStationFiles();
  // Sets basePath and derives directory, name and extension (".var").
  void setBasePath(const std::string& path);

  // --- variables -----------------------------------------------------------
  // mode 0 all, 1 the variables of one window, 2 the list wanted[1..n].
  int setVariablesToLoad(int mode, const WindowAxes* window, const int* wanted);
  int addDerivedDependencies();
  int setMapDomain(float lonMin, float latMin, float lonMax, float latMax, const MapDomain& limits);
  void initIsoSurfaceVariables();
  void resetCompanionPaths(const std::string& path);
  // Fills a criteria record with the defaults: everything passes except
  // what lies outside the map domain; values flagged good or unknown kept.
  void resetSelectionCriteria(SelectionCriteria& record) const;
  // Makes entry k of the valid-station list the current station.
  void loadStation(int k, int sample);

  // --- station files (.hob, .dob) -----------------------------------------
  int openStationFiles(const std::string& caption, int quiet);
  int readStationHeader(int n, StationHeader* header, int16_t* counts);
  int readStation(int n, RStation* station, int mode);
  int writeStationHeader(int n, const StationHeader* header, const int16_t* counts);
  int writeStation(int n, RStation* station, int sortSamples);
  // Byte order of the open station files.
  bromlet::ByteOrder fileByteOrder() const;
  // The data source of an emulated netCDF collection (owned).
  void setEmulatedSource(std::unique_ptr<EmulatedStationSource> source) { emulated_ = std::move(source); }

  // --- variable file (.var) ------------------------------------------------
  int readVarFile(const std::string& basePath, const std::string& caption);
  int writeVarFile(const std::string& basePath);

  // --- log (.log) ----------------------------------------------------------
  void appendLog(const std::string& text);
  void logEdit(RStation* station, DataEditRecord edit);

  // --- temporary station lists ---------------------------------------------
  // Creates both lists empty in the temporary directory; false on failure.
  bool openStationLists();
  void closeStationLists();
  bool readValidStation(int k, StationListEntry& entry);
  bool appendValidStation(const StationListEntry& entry);
  void clearValidStations();
  bool readPickedStation(int k, SelListEntry& entry);
  bool appendPickedStation(const SelListEntry& entry);

 private:
  void deleteTemporaryFiles();
  std::string checkStationRecord(const StationHeader& header, const int16_t* counts) const;
  bool readHeaderRecord(int n, StationHeader& header, int16_t* counts);
  int placeStationAtEnd(int n, RStation& station, const unsigned char* block);
  bool writeDataBlock(int64_t offset, const unsigned char* block, int valueCount);
  void reportDamagedStation(int n, const std::string& reason);

  CollectionHost& host_;
  CollectionViews* views_ = nullptr;
  std::function<void(RStation&, float)> derivedEngine_;
  std::unique_ptr<EmulatedStationSource> emulated_;
  BinaryFile hob_;
  BinaryFile dob_;
  BinaryFile val_;
  BinaryFile sel_;
  std::vector<unsigned char> blockBuffer_;  // one station's values and flags as stored
  bool damageReported_ = false;
};

}  // namespace qel
