#pragma once
// One variable of a collection. Derived variables are stored as raw 356-byte
// records in configuration files, so the byte layout of the record is fixed
// and every field is read and written at its offset in an explicit order.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"

namespace qel {

inline constexpr int kVariableDefSize = 356;
inline constexpr int kVariableSlots = 54;     // 0 distance, 1..50 variables, 51 lon, 52 lat
inline constexpr int kMaxVariables = 50;
inline constexpr int kLongitudeVar = 51;
inline constexpr int kLatitudeVar = 52;
inline constexpr int kVariableDeps = 10;

// A number no variable record has had before in this run (never 0; a
// record made while compiling, to measure its layout, has 0).
uint64_t newVariableIdentity();

struct VariableDef {
  char label[61] = {};       // with units and formatting escapes
  char plainLabel[61] = {};  // escapes removed
  char name[61] = {};        // label up to its first '[', trimmed
  char source[81] = {};      // macro file, reference dataset or "built-in"
  float refValue = 0.0f;
  float rangeMin = 0.0f;  // unset: +1.0e10
  float rangeMax = 0.0f;  // unset: -1.0e10
  int32_t kind = 0;       // derived kind; -1 for a stored variable
  int32_t param = 0;
  int32_t ncVarId = 0;
  int32_t width = 0;
  int32_t decimals = 0;
  int32_t position = 0;
  int32_t depCount = 0;
  int32_t deps[kVariableDeps] = {};
  int32_t choiceFlag = 0;
  float choiceStep = 0.0f;
  float choiceFraction = 0.0f;
  // Which variable the record describes while the program runs, whatever
  // number or label it has: copies keep it, a new record gets its own. Not
  // part of the stored record.
  uint64_t identity = std::is_constant_evaluated() ? 0 : newVariableIdentity();
};

// The stored layout, field after field.
inline constexpr auto variableDefFields = [](auto& d, auto& v) {
  v.text(d.label);
  v.text(d.plainLabel);
  v.text(d.name);
  v.text(d.source);
  v(d.refValue);
  v(d.rangeMin);
  v(d.rangeMax);
  v(d.kind);
  v(d.param);
  v(d.ncVarId);
  v(d.width);
  v(d.decimals);
  v(d.position);
  v(d.depCount);
  v(d.deps);
  v(d.choiceFlag);
  v(d.choiceStep);
  v(d.choiceFraction);
};

// out receives kVariableDefSize bytes.
void encodeVariableDef(const VariableDef& def, unsigned char* out, bromlet::ByteOrder order);
VariableDef decodeVariableDef(const unsigned char* in, bromlet::ByteOrder order);

// Fills plainLabel and name from label: "~$m" becomes "u", any other '~' goes
// with the character after it, a first byte 0xF2 becomes 0xA6; the name is
// the label cut at its first '[' and trimmed.
void labelToVarName(VariableDef& def);

// Whether the variable counts time, as the first variable of a time series
// does: its name (the label before '[') is "Time" or "Date" in any case, or
// its units count from a date ("days since 1900-1-1 0:0:0").
bool countsTime(const VariableDef& def);

// Whether the variable holds the samples' depth or pressure: its name is
// "Depth", "Pressure" or "CTDPRS" in any case.
bool countsDepth(const VariableDef& def);

// Sets label (cut to 60 characters), width and decimals and derives the names.
void setVariableLabel(VariableDef& def, std::string_view label, int width, int decimals);

}  // namespace qel
