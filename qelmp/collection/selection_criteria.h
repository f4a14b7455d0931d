#pragma once
// The station and sample selection record of a collection and the polygon
// that may go with it. The record is stored whole in configuration files as
// 460 bytes at fixed offsets.
#include <cstdint>

#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"

namespace qel {

inline constexpr int kSelectionCriteriaSize = 460;
inline constexpr int kPolygonCapacity = 1500;

struct SelectionCriteria {
  char cruise[21] = {};     // "*" or a wildcard pattern over the whole label
  char type[2] = {};        // 'B', 'C', 'X' or '*'
  char labelFrom[21] = {};
  char labelTo[21] = {};
  int32_t numberMin = 0;
  int32_t numberMax = 0;
  int32_t dayMin = 0;
  int32_t dayMax = 0;
  int32_t yearMin = 0;
  int32_t yearMax = 0;
  int32_t qualityLimit = 0;  // keep values whose flag is at most this
  int32_t validateVar = 0;   // 0 = no validation
  float validateMin = 0.0f;
  float validateMax = 0.0f;
  int32_t bottomDepthMin = 0;
  int32_t bottomDepthMax = 0;
  int32_t deepestDepthMin = 0;
  int32_t deepestDepthMax = 0;
  char months[13] = {};         // '+' per allowed month, January first
  char requiredFlags[51] = {};  // '+' per required stored variable
  int32_t requiredVars[50] = {};
  int32_t requiredCount = 0;
  int32_t stationCriteriaChanged = 0;
  int32_t sampleCriteriaChanged = 0;
  float lonMin = 0.0f;
  float lonMax = 0.0f;
  float latMin = 0.0f;
  float latMax = 0.0f;
  int32_t usePolygon = 0;
  int32_t labelNumberFrom = 0;  // labelFrom read as an integer, -1 when not one
  int32_t labelNumberTo = 0;
  unsigned char reserved[32] = {};
};

struct SelectionPolygon {
  int32_t count = 0;
  float lon[kPolygonCapacity] = {};
  float lat[kPolygonCapacity] = {};
};

// The stored layout, field after field. The sample-level criteria are the
// fields from qualityLimit up to bottomDepthMin.
inline constexpr auto selectionCriteriaFields = [](auto& c, auto& v) {
  v.text(c.cruise);
  v.text(c.type);
  v.text(c.labelFrom);
  v.text(c.labelTo);
  v.pad(3);
  v(c.numberMin);
  v(c.numberMax);
  v(c.dayMin);
  v(c.dayMax);
  v(c.yearMin);
  v(c.yearMax);
  v(c.qualityLimit);
  v(c.validateVar);
  v(c.validateMin);
  v(c.validateMax);
  v(c.bottomDepthMin);
  v(c.bottomDepthMax);
  v(c.deepestDepthMin);
  v(c.deepestDepthMax);
  v.text(c.months);
  v.text(c.requiredFlags);
  v(c.requiredVars);
  v(c.requiredCount);
  v(c.stationCriteriaChanged);
  v(c.sampleCriteriaChanged);
  v(c.lonMin);
  v(c.lonMax);
  v(c.latMin);
  v(c.latMax);
  v(c.usePolygon);
  v(c.labelNumberFrom);
  v(c.labelNumberTo);
  v(c.reserved);
};

// out receives kSelectionCriteriaSize bytes.
void encodeSelectionCriteria(const SelectionCriteria& c, unsigned char* out, bromlet::ByteOrder order);
SelectionCriteria decodeSelectionCriteria(const unsigned char* in, bromlet::ByteOrder order);

// Reads text the way "%d" does (leading white space, a sign, the digits up
// to the first other character); false when no digit follows. Numbers too
// large for an int saturate.
bool readLeadingInt(const char* text, int32_t& value);
// labelNumberFrom and labelNumberTo from the label texts, -1 where a text
// does not begin with a number.
void parseStationLabelRange(SelectionCriteria& criteria);

// The defaults: every station inside the box passes, values flagged good or
// unknown are kept, no sample validation; storedVars blank required flags.
void setDefaultCriteria(SelectionCriteria& criteria, int storedVars, float lonMin, float lonMax, float latMin,
                        float latMax);

// Month masks of the seasons, January first.
enum class Season { All, Winter, Spring, Summer, Fall };
void setSeason(SelectionCriteria& criteria, Season season);

// The "Relax Criteria" and "None Required" steps.
void relaxNames(SelectionCriteria& criteria);          // cruise, type, labels, numbers, depths
void relaxDate(SelectionCriteria& criteria);           // days 1..31, years 1900..2100, all months
void relaxAvailability(SelectionCriteria& criteria);   // no variable required
void relaxSampleSelection(SelectionCriteria& criteria);  // all flags, no validation

// Which kinds of criteria differ between two records, compared byte by byte
// as stored: station-level bytes 0..91 and 108..427 except the two change
// flags (392..399), sample-level bytes 92..107.
struct CriteriaChanges {
  bool station = false;
  bool sample = false;
};
CriteriaChanges compareCriteria(const SelectionCriteria& before, const SelectionCriteria& after);

}  // namespace qel
