#pragma once
// The header fields a column or netCDF variable can fill, the conversions
// offered for them, and the first guess of which source fills which field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"

namespace qel {

// One conversion of a list offered to the user: a code telling the reader
// what to do, the name shown, and a * x + b for the linear ones.
struct VarConversion {
  int32_t code = 0;
  char name[84] = {};
  float factor = 1.0f;
  float offset = 0.0f;
};

inline constexpr int kMetaConversionCount = 22;
inline constexpr int kLinearMetaConversion = 1;  // its a and b are the user's last
// Conversions for header fields: identity, linear, date and time forms.
extern VarConversion MetaConversionTable[kMetaConversionCount];

// The eight header fields, in target order (Latin-1 texts).
extern const char* const MetaVariableLabels[8];

// The reference date of a label "... [<unit> since yyyy-mm-dd hh:mm:ss]" for
// the codes 31-34; any other code, or a label without it, gives a cleared
// record. A missing time reads as 0:00:00, a fraction of seconds is ignored.
void parseReferenceDate(int code, ReferenceDate& reference, std::string_view label);

// Which source fills which header field, with the conversion of each field
// and the values of the fields no source fills.
struct HeaderAssociation {
  std::vector<int32_t> column;            // source position -> target, -1 none
  int32_t meta[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // target -> source position
  int32_t code[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // conversion code, -1 none
  float factor[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  float offset[8] = {};
  StationHeader defaults;
};

// Fresh settings for sources named by labels: nothing associated, defaults
// cruise = name (cut to the field), type "*", today's date.
void initHeaderAssociation(HeaderAssociation& a, int sourceCount, const std::string& name);

// Associates by label: a label equal to a target's (case ignored) fills it;
// then, when not strict, a date counted since a reference ("days since ...")
// fills the date with its conversion, a label with "degree(s)_e" the
// longitude and one with "degree(s)_n" the latitude. Each label fills one
// target at most. Returns the number of targets associated.
int assocMetaVariables(HeaderAssociation& a, const std::vector<std::string>& labels, bool strict);

// The entry of MetaConversionTable for a label counting time since a
// reference date; -1 when the label is not of that form.
int timeUnitsConversion(std::string_view label);

}  // namespace qel
