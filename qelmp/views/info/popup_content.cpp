/*
 * Turns collection, station and selection data into label and value texts; nothing is drawn here.
 * The row builders share small helpers for splitting, rounding and percentages. A missing value
 * travels as bromlet::xmiss and becomes an empty text or "no data" only when it is formatted. In
 * the surface view mode values come from the iso-surface table through currentIsoValue, otherwise
 * from the station at the cursor's sample.
 */
#include "qelmp/views/info/popup_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bromlet/constants.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_labels.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/info/display_order.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/windows/surface_table.h"

namespace qel {
namespace {

// Text after the last token allowed is dropped, not joined to it: "1/2/3/4" with maxTokens 3 gives
// "1", "2", "3". Empty text still gives one empty token, so callers may read the first token
// unchecked as long as maxTokens is at least 1.
std::vector<std::string> split(const std::string& text, char separator, size_t maxTokens) {
  std::vector<std::string> tokens;
  size_t start = 0;
  while (tokens.size() < maxTokens) {
    const size_t end = text.find(separator, start);
    tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return tokens;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again. The pattern must not be empty: it would match at each position and the loop
  // would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Without this return a text of blanks alone would pass npos to substr, which throws.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "m/d/y" with the month as its name.
std::string dateWithMonthName(const std::string& date) {
  // An unreadable or empty month leaves month at 0, and a missing day or year stays blank. The day
  // loses its padding blanks, the year is taken as it is.
  const std::vector<std::string> parts = split(date, '/', 3);
  int month = 0;
  if (!parts.empty()) std::sscanf(parts[0].c_str(), "%d", &month);
  return platform::cformat("%s/%s/%s", monthLabel(month), parts.size() > 1 ? trimmed(parts[1]).c_str() : "",
                           parts.size() > 2 ? parts[2].c_str() : "");
}

std::string range(int from, int to) { return platform::cformat("%d - %d", from, to); }

// A value rounded for display and written with "%g".
std::string shortValue(float value, int decimals) {
  // "%g" drops trailing zeros, so 3.50 appears as 3.5 even when two decimals are asked for.
  return platform::cformat("%g", bromlet::roundf(value, decimals));
}

// Colour of a value of this quality flag: good green, questionable and bad
// in their colours, anything else black.
int flagColour(int flag) {
  // These indices must agree with the legend that RPopupWin::paintSample draws under the rows.
  switch (flag) {
    case 0: return 2;
    case 4: return 5;
    case 8: return 4;
    default: return 0;
  }
}

// Integer division cuts the fraction off: 1 of 3 gives "33" and 1 of 200 gives "0", while "-" is
// kept for no samples at all.
std::string percent(long part, long whole) {
  return part == 0 || whole == 0 ? std::string("-") : platform::cformat("%ld", part * 100 / whole);
}

}  // namespace

std::vector<PopupRow> cruiseInfoRows(const std::string& inventoryLine) {
  std::vector<std::string> t = split(inventoryLine, '\t', 15);
  // The brackets go before the tokens are split further, or they would end up in the first month
  // and the last year.
  for (std::string& token : t) token = replaceAll(replaceAll(token, "(", ""), ")", "");
  // A short line is padded with empty tokens, so that the indices up to t[7] below exist.
  t.resize(std::max<size_t>(t.size(), 8));
  // The colon parts the two dates before the slashes are looked at: "1/5/1990:2/9/1990" gives a
  // start and an end. With one date only, the end is formatted from an empty text.
  const std::vector<std::string> dates = split(t[5], ':', 2);
  const std::string time = dateWithMonthName(dates[0]) + " - " + dateWithMonthName(dates.size() > 1 ? dates[1] : "");
  return {{"Label:", t[0]},
          {"# Stations:", t[7]},
          {"Type:", t[1]},
          {"Station IDs:", replaceAll(t[2], ":", " - ")},
          {"Internal #s:", replaceAll(t[6], ":", " - ")},
          {"Region:", t[3] + " " + t[4]},
          {"Time:", time}};
}

std::vector<PopupRow> selectionCriteriaRows(const StationSelection& selection, const VariableSet& variables,
                                           const MapDomain& map) {
  const SelectionCriteria& s = selection.criteria;
  std::string months = "[ ";
  for (int m = 0; m < 12; ++m) {
    // A month that is not chosen leaves a blank, so each letter keeps its place in the row.
    months += s.months[m] == '+' ? monthLabel(m + 1)[0] : ' ';
    months += m < 11 ? " " : " ]";
  }
  // The tolerance absorbs float rounding; a limit that is off by 0.01 already makes the row show
  // numbers instead of "Map Domain".
  const auto near = [](float a, float b) { return std::fabs(a - b) <= 0.0001f; };
  const bool mapDomain = near(s.lonMin, map.lonMin) && near(s.lonMax, map.lonMax) && near(s.latMin, map.latMin) &&
                         near(s.latMax, map.latMax);
  const std::string domain =
      mapDomain ? std::string("Map Domain")
                : platform::cformat("[%g/%g - %g/%g]", bromlet::roundf(s.lonMin, 1), bromlet::roundf(s.latMin, 1),
                                    bromlet::roundf(s.lonMax, 1), bromlet::roundf(s.latMax, 1));
  std::string required;
  // The flags are indexed from 0 but variables are numbered from 1: flags "+-+" give "1 3 ".
  for (int v = 1; v <= variables.storedVarCount && v <= kMaxVariables; ++v)
    if (s.requiredFlags[v - 1] == '+') required += platform::cformat("%d ", v);
  const std::string validate =
      s.validateVar > 0 ? platform::cformat("%d [%g - %g]", s.validateVar, s.validateMin, s.validateMax) : "";
  // The words add up because the limit names the worst flag accepted. A limit outside these four
  // leaves the row empty.
  const char* quality = s.qualityLimit == 0   ? "good"
                        : s.qualityLimit == 1 ? "good/unkn"
                        : s.qualityLimit == 4 ? "good/unkn/quest"
                        : s.qualityLimit == 8 ? "all"
                                              : "";
  return {{"Cruise label:", s.cruise},
          {"Station label:", std::string(s.labelFrom) + " - " + s.labelTo},
          {"Station type:", s.type},
          {"Internal no.:", range(s.numberMin, s.numberMax)},
          {"Bottom depth:", range(s.bottomDepthMin, s.bottomDepthMax)},
          {"Last sample depth:", range(s.deepestDepthMin, s.deepestDepthMax)},
          {"Day:", range(s.dayMin, s.dayMax)},
          {"Month:", months},
          {"Year:", range(s.yearMin, s.yearMax)},
          {"Domain:", domain},
          {"Required variables:", required},
          {"Validate variable:", validate},
          {"Data quality filter:", quality}};
}

std::vector<AvailabilityRow> availabilityRows(const StationSelection& selection, const VariableSet& variables,
                                             const RStation& s) {
  // One pass over the selected cruises adds up the counts per variable and finds the station's own
  // cruise, the first with a matching label. When none matches, own stays null and the cruise
  // column shows "-".
  long sum[kStationVarSlots] = {};
  const CRUISEINFO* own = nullptr;
  for (const CRUISEINFO& cruise : selection.validCruises) {
    for (int v = 1; v < kStationVarSlots; ++v) sum[v] += cruise.valueCounts[v];
    if (!own && std::strcmp(cruise.label, s.header.cruise) == 0) own = &cruise;
  }
  std::vector<AvailabilityRow> rows;
  for (int v = 1; v <= variables.storedVarCount && v < kStationVarSlots; ++v) {
    AvailabilityRow row;
    row.variable = v;
    row.label = variables.vars[static_cast<size_t>(v)].plainLabel;
    // Variable 1 stands for the whole: with 120 values of it and 30 of another variable, the other
    // shows "25". With no stations selected the three texts stay empty, not "-".
    if (selection.validCount > 0) {
      row.station = percent(s.count[v], s.count[1]);
      row.cruise = own ? percent(own->valueCounts[v], own->valueCounts[1]) : "-";
      row.selected = percent(sum[v], sum[1]);
    }
    rows.push_back(row);
  }
  return rows;
}

std::string sampleHeading(const RStation& s, const StationCursor& cursor, int viewMode) {
  if (viewMode == kViewSurface) return "Isosurface values:";
  // The cursor counts samples from 0 and the heading from 1: sample 4 of 24 reads "5/24".
  return platform::cformat("Data for level: %d/%d", cursor.sample + 1, s.count[1]);
}

std::vector<PopupRow> sampleRows(const StationSelection& selection, const VariableSet& variables,
                                 const IsoSurfaceValues& surfaces, const RStation& s, const StationCursor& cursor,
                                 int viewMode) {
  std::vector<PopupRow> rows;
  const auto row = [&rows](const char* label, float value, int decimals, int flag) {
    PopupRow r{platform::cformat("%s:", label), {}, flagColour(flag)};
    // One decimal more than the variable's own setting, whereas formatValueText keeps to the
    // setting.
    if (value != bromlet::xmiss) r.value = shortValue(value, decimals + 1);
    rows.push_back(r);
  };
  if (viewMode == kViewSurface) {
    for (int i = 0; i < variables.isoVarCount && i < kIsoSurfaceSlots; ++i) {
      const ISOSURVAR& iso = variables.isoVars[static_cast<size_t>(i)];
      const float value = currentIsoValue(selection, surfaces, cursor, i);
      // The clamp keeps the index inside vars whatever the iso-surface names. Flag 1 in the next
      // call only selects black, as no quality flag is read for these values.
      const int v = std::clamp(iso.variable, 0, kVariableSlots - 1);
      row(iso.plainLabel, value, variables.vars[static_cast<size_t>(v)].decimals, 1);
    }
    return rows;
  }
  const int sample = cursor.sample;
  for (int v : variablesInDisplayOrder(variables)) {
    // The display order fills its gaps with numbers up to varCount, which may lie beyond the slots
    // of vars.
    if (v >= kVariableSlots) continue;
    const VariableDef& def = variables.vars[static_cast<size_t>(v)];
    // A negative start means the station does not hold the variable. Its row is still added, with
    // an empty value.
    const bool present = v < kStationVarSlots && s.start[v] >= 0;
    row(def.plainLabel, present ? s.getValue(v, sample, bromlet::xmiss) : bromlet::xmiss, def.decimals,
        present ? s.getFlag(v, sample) : 1);
  }
  return rows;
}

std::string formatValueText(const StationSelection& selection, const VariableSet& variables,
                            const IsoSurfaceValues& surfaces, const RStation& s, const StationCursor& cursor, int v,
                            int viewMode, size_t maxLength) {
  // Indexed by the quality flag itself, hence the empty entries between the flags in use. A flag
  // outside 0 to 8 leaves the text after "QF= " empty.
  static const char* const kQualityWords[9] = {"good", "unknown", "", "", "questionable", "", "", "", "bad"};
  std::string text;
  if (viewMode == kViewSurface) {
    // Iso-surface variables count from 0 and ordinary ones, in the other branch, from 1, so the
    // same v means different things in the two modes. Out of range gives an empty text.
    if (v < 0 || v >= kIsoSurfaceSlots) return {};
    const ISOSURVAR& iso = variables.isoVars[static_cast<size_t>(v)];
    const float value = currentIsoValue(selection, surfaces, cursor, v);
    const int var = std::clamp(iso.variable, 0, kVariableSlots - 1);
    text = platform::cformat("%s: ", iso.plainLabel) +
           (value == bromlet::xmiss ? std::string("no data")
                                    : shortValue(value, variables.vars[static_cast<size_t>(var)].decimals));
  } else {
    if (v < 1 || v >= kStationVarSlots || v >= kVariableSlots) return {};
    const VariableDef& def = variables.vars[static_cast<size_t>(v)];
    const int sample = cursor.sample;
    const float value = s.getValue(v, sample, bromlet::xmiss);
    // Variable 3 labelled "Salinity" with value 34.5 and flag 0 becomes "3: Salinity= 34.5    QF=
    // good".
    text = platform::cformat("%d: %s= ", v, def.plainLabel);
    if (value == bromlet::xmiss) {
      text += "no data";
    } else {
      const int flag = s.getFlag(v, sample);
      text += shortValue(value, def.decimals) + "    QF= " + (flag >= 0 && flag < 9 ? kQualityWords[flag] : "");
    }
  }
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

}  // namespace qel
