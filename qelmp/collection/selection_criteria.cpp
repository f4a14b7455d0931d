#include "qelmp/collection/selection_criteria.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qel {

using bromlet::ByteOrder;

void encodeSelectionCriteria(const SelectionCriteria& c, unsigned char* out, ByteOrder order) {
  namespace o = criteria_offset;
  std::memset(out, 0, kSelectionCriteriaSize);
  bromlet::RecordWriter w(out, kSelectionCriteriaSize, order);
  w.bytes(o::cruise, c.cruise, sizeof c.cruise);
  w.bytes(o::type, c.type, sizeof c.type);
  w.bytes(o::labelFrom, c.labelFrom, sizeof c.labelFrom);
  w.bytes(o::labelTo, c.labelTo, sizeof c.labelTo);
  w.i32(o::numberMin, c.numberMin);
  w.i32(o::numberMax, c.numberMax);
  w.i32(o::dayMin, c.dayMin);
  w.i32(o::dayMax, c.dayMax);
  w.i32(o::yearMin, c.yearMin);
  w.i32(o::yearMax, c.yearMax);
  w.i32(o::qualityLimit, c.qualityLimit);
  w.i32(o::validateVar, c.validateVar);
  w.f32(o::validateMin, c.validateMin);
  w.f32(o::validateMax, c.validateMax);
  w.i32(o::bottomDepthMin, c.bottomDepthMin);
  w.i32(o::bottomDepthMax, c.bottomDepthMax);
  w.i32(o::deepestDepthMin, c.deepestDepthMin);
  w.i32(o::deepestDepthMax, c.deepestDepthMax);
  w.bytes(o::months, c.months, sizeof c.months);
  w.bytes(o::requiredFlags, c.requiredFlags, sizeof c.requiredFlags);
  for (int i = 0; i < 50; ++i) w.i32(o::requiredVars + 4 * i, c.requiredVars[i]);
  w.i32(o::requiredCount, c.requiredCount);
  w.i32(o::stationCriteriaChanged, c.stationCriteriaChanged);
  w.i32(o::sampleCriteriaChanged, c.sampleCriteriaChanged);
  w.f32(o::lonMin, c.lonMin);
  w.f32(o::lonMax, c.lonMax);
  w.f32(o::latMin, c.latMin);
  w.f32(o::latMax, c.latMax);
  w.i32(o::usePolygon, c.usePolygon);
  w.i32(o::labelNumberFrom, c.labelNumberFrom);
  w.i32(o::labelNumberTo, c.labelNumberTo);
  w.bytes(o::reserved, c.reserved, sizeof c.reserved);
}

SelectionCriteria decodeSelectionCriteria(const unsigned char* in, ByteOrder order) {
  namespace o = criteria_offset;
  bromlet::RecordReader r(in, kSelectionCriteriaSize, order);
  SelectionCriteria c;
  r.bytes(o::cruise, c.cruise, sizeof c.cruise);
  r.bytes(o::type, c.type, sizeof c.type);
  r.bytes(o::labelFrom, c.labelFrom, sizeof c.labelFrom);
  r.bytes(o::labelTo, c.labelTo, sizeof c.labelTo);
  c.cruise[20] = c.type[1] = c.labelFrom[20] = c.labelTo[20] = '\0';
  c.numberMin = r.i32(o::numberMin);
  c.numberMax = r.i32(o::numberMax);
  c.dayMin = r.i32(o::dayMin);
  c.dayMax = r.i32(o::dayMax);
  c.yearMin = r.i32(o::yearMin);
  c.yearMax = r.i32(o::yearMax);
  c.qualityLimit = r.i32(o::qualityLimit);
  c.validateVar = r.i32(o::validateVar);
  c.validateMin = r.f32(o::validateMin);
  c.validateMax = r.f32(o::validateMax);
  c.bottomDepthMin = r.i32(o::bottomDepthMin);
  c.bottomDepthMax = r.i32(o::bottomDepthMax);
  c.deepestDepthMin = r.i32(o::deepestDepthMin);
  c.deepestDepthMax = r.i32(o::deepestDepthMax);
  r.bytes(o::months, c.months, sizeof c.months);
  r.bytes(o::requiredFlags, c.requiredFlags, sizeof c.requiredFlags);
  c.months[12] = c.requiredFlags[50] = '\0';
  for (int i = 0; i < 50; ++i) c.requiredVars[i] = r.i32(o::requiredVars + 4 * i);
  c.requiredCount = r.i32(o::requiredCount);
  c.stationCriteriaChanged = r.i32(o::stationCriteriaChanged);
  c.sampleCriteriaChanged = r.i32(o::sampleCriteriaChanged);
  c.lonMin = r.f32(o::lonMin);
  c.lonMax = r.f32(o::lonMax);
  c.latMin = r.f32(o::latMin);
  c.latMax = r.f32(o::latMax);
  c.usePolygon = r.i32(o::usePolygon);
  c.labelNumberFrom = r.i32(o::labelNumberFrom);
  c.labelNumberTo = r.i32(o::labelNumberTo);
  r.bytes(o::reserved, c.reserved, sizeof c.reserved);
  return c;
}

bool readLeadingInt(const char* text, int32_t& value) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) magnitude = std::min<int64_t>(magnitude * 10 + (*p - '0'), int64_t{INT32_MAX} + 1);
  value = static_cast<int32_t>(negative ? -magnitude : std::min<int64_t>(magnitude, INT32_MAX));
  return true;
}

void parseStationLabelRange(SelectionCriteria& c) {
  c.labelNumberFrom = -1;
  c.labelNumberTo = -1;
  int32_t value = 0;
  if (readLeadingInt(c.labelFrom, value)) c.labelNumberFrom = value;
  if (readLeadingInt(c.labelTo, value)) c.labelNumberTo = value;
}

void setDefaultCriteria(SelectionCriteria& c, int storedVars, float lonMin, float lonMax, float latMin,
                        float latMax) {
  c = SelectionCriteria{};
  relaxNames(c);
  c.dayMin = 1;
  c.dayMax = 31;
  c.yearMin = -9999999;
  c.yearMax = 9999999;
  setSeason(c, Season::All);
  c.qualityLimit = 1;
  std::fill(c.requiredFlags, c.requiredFlags + std::clamp(storedVars, 0, 50), ' ');
  c.stationCriteriaChanged = 1;
  c.sampleCriteriaChanged = 1;
  c.lonMin = lonMin;
  c.lonMax = lonMax;
  c.latMin = latMin;
  c.latMax = latMax;
  parseStationLabelRange(c);
}

void setSeason(SelectionCriteria& c, Season season) {
  const char* mask = "++++++++++++";
  switch (season) {
    case Season::All: break;
    case Season::Winter: mask = "+++         "; break;
    case Season::Spring: mask = "   +++      "; break;
    case Season::Summer: mask = "      +++   "; break;
    case Season::Fall: mask = "         +++"; break;
  }
  std::memcpy(c.months, mask, 13);
}

void relaxNames(SelectionCriteria& c) {
  std::strcpy(c.cruise, "*");
  std::strcpy(c.type, "*");
  std::strcpy(c.labelFrom, "0");
  std::strcpy(c.labelTo, "zzzzzzzzzzzzzzzzzzzz");
  c.numberMin = 1;
  c.numberMax = 99999999;
  c.bottomDepthMin = c.deepestDepthMin = -9999999;
  c.bottomDepthMax = c.deepestDepthMax = 9999999;
}

void relaxDate(SelectionCriteria& c) {
  c.dayMin = 1;
  c.dayMax = 31;
  c.yearMin = 1900;
  c.yearMax = 2100;
  setSeason(c, Season::All);
}

void relaxAvailability(SelectionCriteria& c) {
  for (char* p = c.requiredFlags; *p && p < c.requiredFlags + 50; ++p) *p = ' ';
  c.requiredCount = 0;
}

void relaxSampleSelection(SelectionCriteria& c) {
  c.qualityLimit = 8;
  c.validateVar = 0;
  c.validateMin = 0.0f;
  c.validateMax = 0.0f;
}

CriteriaChanges compareCriteria(const SelectionCriteria& before, const SelectionCriteria& after) {
  namespace o = criteria_offset;
  unsigned char a[kSelectionCriteriaSize];
  unsigned char b[kSelectionCriteriaSize];
  encodeSelectionCriteria(before, a, bromlet::hostByteOrder());
  encodeSelectionCriteria(after, b, bromlet::hostByteOrder());
  CriteriaChanges changes;
  changes.sample = std::memcmp(a + o::sampleLevelBegin, b + o::sampleLevelBegin,
                               o::sampleLevelEnd - o::sampleLevelBegin) != 0;
  // The two change flags tell what changed; they are no criterion themselves.
  auto differ = [&](int from, int to) { return std::memcmp(a + from, b + from, static_cast<size_t>(to - from)) != 0; };
  changes.station = differ(0, o::sampleLevelBegin) || differ(o::sampleLevelEnd, o::stationCriteriaChanged) ||
                    differ(o::lonMin, o::reserved);
  return changes;
}

}  // namespace qel
