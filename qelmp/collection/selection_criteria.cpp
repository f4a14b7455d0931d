/*
 * Fills, relaxes, stores and compares the station and sample selection record. One field list,
 * selectionCriteriaFields, drives encoding, decoding and the offsets by which compareCriteria
 * splits the record, so all three agree on the layout. setDefaultCriteria starts from a cleared
 * record, applies relaxNames and setSeason, and derives the label numbers last because they are
 * read from the label texts.
 */
#include "qelmp/collection/selection_criteria.h"

#include <algorithm>
#include <cstring>

namespace qel {

using bromlet::ByteOrder;

// A new field must take its bytes from reserved, or the stored size leaves 460 and the build stops
// here.
static_assert(bromlet::storedSize<SelectionCriteria>(selectionCriteriaFields) == kSelectionCriteriaSize);

void encodeSelectionCriteria(const SelectionCriteria& c, unsigned char* out, ByteOrder order) {
  bromlet::encodeFields(selectionCriteriaFields, c, out, kSelectionCriteriaSize, order);
}

SelectionCriteria decodeSelectionCriteria(const unsigned char* in, ByteOrder order) {
  return bromlet::decodeRecord<SelectionCriteria>(selectionCriteriaFields, in, kSelectionCriteriaSize, order);
}

bool readLeadingInt(const char* text, int32_t& value) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t magnitude = 0;
  // The cap after each digit keeps the product inside 64 bits however many digits follow. It is
  // 2147483648 so that -2147483648 can be reached; a positive value is cut to 2147483647 below.
  for (; *p >= '0' && *p <= '9'; ++p) magnitude = std::min<int64_t>(magnitude * 10 + (*p - '0'), int64_t{INT32_MAX} + 1);
  value = static_cast<int32_t>(negative ? -magnitude : std::min<int64_t>(magnitude, INT32_MAX));
  return true;
}

void parseStationLabelRange(SelectionCriteria& c) {
  c.labelNumberFrom = -1;
  c.labelNumberTo = -1;
  int32_t value = 0;
  // readLeadingInt leaves value alone when it fails, so the -1 set above stays: "12A" gives 12,
  // "A12" gives -1.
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
  // The record was cleared above, so a zero byte ends the blanks; the limit of 50 keeps the last
  // of the 51 bytes for it.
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

// Sets the label texts but not labelNumberFrom and labelNumberTo: parseStationLabelRange has to
// run afterwards and gives 0 and -1 for these texts.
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
  // finishStationRead filters by quality only for limits below 8, so 8 keeps every flag.
  c.qualityLimit = 8;
  c.validateVar = 0;
  c.validateMin = 0.0f;
  c.validateMax = 0.0f;
}

namespace {
constexpr size_t storedAt(auto member) { return bromlet::storedOffset(selectionCriteriaFields, member); }
}  // namespace

CriteriaChanges compareCriteria(const SelectionCriteria& before, const SelectionCriteria& after) {
  constexpr size_t sampleBegin = storedAt(&SelectionCriteria::qualityLimit);
  constexpr size_t sampleEnd = storedAt(&SelectionCriteria::bottomDepthMin);
  constexpr size_t changeFlags = storedAt(&SelectionCriteria::stationCriteriaChanged);
  constexpr size_t afterChangeFlags = storedAt(&SelectionCriteria::lonMin);
  constexpr size_t reserved = storedAt(&SelectionCriteria::reserved);
  unsigned char a[kSelectionCriteriaSize];
  unsigned char b[kSelectionCriteriaSize];
  encodeSelectionCriteria(before, a, bromlet::hostByteOrder());
  encodeSelectionCriteria(after, b, bromlet::hostByteOrder());
  // The byte at to is not compared, so the start of one group serves as the end of the group
  // before it.
  auto differ = [&](size_t from, size_t to) { return std::memcmp(a + from, b + from, to - from) != 0; };
  CriteriaChanges changes;
  changes.sample = differ(sampleBegin, sampleEnd);
  // The two change flags tell what changed; they are no criterion themselves.
  changes.station = differ(0, sampleBegin) || differ(sampleEnd, changeFlags) || differ(afterChangeFlags, reserved);
  return changes;
}

}  // namespace qel
