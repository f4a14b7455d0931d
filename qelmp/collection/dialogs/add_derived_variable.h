#pragma once
// Appending one derived variable to a collection: every question the chosen
// kind needs (input variables, a reference pressure, a conversion, a macro
// file, an expression, patches), then the new variable's definition.
#include <array>
#include <cstdint>
#include <string>

#include "qelmp/collection/time_conversions.h"

namespace qel {

class RCollection;

// Where the questions start and where the program's tables lie; the main
// window sets them once its directories are known (each ends with '/').
struct DerivedVariableFolders {
  std::string include{};    // the program's include directory
  std::string macros{};     // the user's macro files
  std::string reference{};  // the user's exported reference sets
};
void setDerivedVariableFolders(const DerivedVariableFolders& folders);

// Adds the choice of DerivedVarChoices row `choice` as variable
// varCount + 1. On success varCount has grown by one; on cancel or refusal
// it is unchanged.
void addDerivedVariable(RCollection& collection, int choice);

// One row of a conversion list as the conversion-choice dialog reads it.
struct TimeConversionRow {
  int32_t code = 0;
  char name[92] = {};
};
static_assert(sizeof(TimeConversionRow) == 96);
inline constexpr int kTimeConversionRows = 15;
// The conversions of a time variable into decimal years (kind 48) or days
// of the year (kind 49); the same codes in the same order.
const std::array<TimeConversionRow, kTimeConversionRows>& timeConversionTable(bool dayOfYear);

// The reference date "since yyyy-mm-dd hh:mm:ss" of a label for the codes
// 31-34 (a missing time of day is 0:00:00); an empty date for other codes
// and for labels without one.
ReferenceDate referenceDateFromLabel(const std::string& label, int code);

}  // namespace qel
