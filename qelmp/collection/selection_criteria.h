#pragma once
// The station and sample selection record of a collection and the polygon
// that may go with it. The record is stored whole in configuration files as
// 460 bytes at fixed offsets.
#include <cstdint>

#include "bromlet/byteorder.h"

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

namespace criteria_offset {
inline constexpr int cruise = 0, type = 21, labelFrom = 23, labelTo = 44, numberMin = 68, numberMax = 72, dayMin = 76,
                     dayMax = 80, yearMin = 84, yearMax = 88, qualityLimit = 92, validateVar = 96, validateMin = 100,
                     validateMax = 104, bottomDepthMin = 108, bottomDepthMax = 112, deepestDepthMin = 116,
                     deepestDepthMax = 120, months = 124, requiredFlags = 137, requiredVars = 188, requiredCount = 388,
                     stationCriteriaChanged = 392, sampleCriteriaChanged = 396, lonMin = 400, lonMax = 404,
                     latMin = 408, latMax = 412, usePolygon = 416, labelNumberFrom = 420, labelNumberTo = 424,
                     reserved = 428;
// The sample-level criteria occupy bytes [92, 108); the reserved tail is no criterion.
inline constexpr int sampleLevelBegin = 92, sampleLevelEnd = 108;
}  // namespace criteria_offset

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
