#pragma once
// The state of one import run, kept with the collection from one run to the
// next: mode, counters, the source variables of the input with their
// association to the collection's variables, and the reader's look-ahead.
#include <array>
#include <cstdint>
#include <string>

#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/subsampling.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

// Import modes.
inline constexpr int kImportAddReplace = 1;
inline constexpr int kImportMerge = 2;
inline constexpr int kImportUpdate = 3;

// One source variable of the input (record k, source side) and the source of
// collection variable k (target side), laid out as a variable record. The
// accessors name the fields the association uses.
using AssociationRecord = VariableDef;

inline float& assocFactor(AssociationRecord& r) { return r.rangeMin; }
inline float& assocOffset(AssociationRecord& r) { return r.rangeMax; }
// Collection variable the source fills; 0 none, -1 fed by position alone.
inline int32_t& assocTarget(AssociationRecord& r) { return r.kind; }
// Source variable that fills the collection variable; 0 none, -1 default value.
inline int32_t& assocSource(AssociationRecord& r) { return r.position; }
inline int32_t assocSource(const AssociationRecord& r) { return r.position; }
inline int32_t& assocDataColumn(AssociationRecord& r) { return r.param; }
inline int32_t& assocFlagColumn(AssociationRecord& r) { return r.ncVarId; }
// The constant a collection variable gets when its source is -1.
inline float& assocDefaultValue(AssociationRecord& r) { return r.refValue; }

struct ImportState {
  int32_t menuId = 0;
  int32_t mode = kImportAddReplace;
  int32_t checkExisting = 1;
  int32_t subsample = 0;
  int32_t subsampleVariable = 1;
  int64_t fileSize = 0;
  int64_t lineNumber = 0;
  int64_t bytesRead = 0;
  int32_t stationsRead = 0;
  int32_t stationsStored = 0;
  int32_t stationsReplaced = 0;  // of stationsStored: replaced, merged into or updated
  int32_t stationCountBefore = 0;
  float subsampleFactor = 0.0f;
  float subsampleOffset = 0.0f;
  bool noQuestions = false;
  bool undoRequested = false;
  bool problemsOccurred = false;
  bool problemLogIncomplete = false;  // a problem line of this run could not be written to the log
  SelectionCriteria savedCriteria{};
  // Records 1..sourceVariableCount are sources; record 0 carries the sources
  // of CTD salinity and CTD oxygen.
  std::array<AssociationRecord, kVariableSlots> sourceVariables{};
  int32_t sourceVariableCount = 0;
  std::string lineBuffer;
  std::string inputPath;
  std::string displayName;
  std::string readerMessage;
  std::string summaryNote;   // what the reader adds to the import summary (a file that ended early)
  std::string firstProblem;  // the run's first problem line: why a run that stored nothing read nothing
  std::string problemLogPath;

  int32_t& ctdSalinitySource() { return sourceVariables[0].position; }
  int32_t& ctdOxygenSource() { return sourceVariables[0].param; }

  SubsamplingSettings subsampling() const {
    return SubsamplingSettings{subsample, subsampleVariable, subsampleFactor, subsampleOffset};
  }
  // The conversions the association asks for, collection variables 1..stored.
  ImportConversions conversions(int storedVariables);
};

}  // namespace qel
