#include "qelmp/views/info/strip_text.h"

#include <algorithm>
#include <cstring>

#include "bromlet/constants.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_labels.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/info/display_order.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/windows/station_values.h"
#include "qelmp/views/windows/surface_table.h"

namespace qel {
namespace {

// A field: the name right-aligned over the value, or blanks on both lines.
void appendField(StripText& t, const char* name, int width, const std::string* value) {
  // A missing value still takes its full width, so the fields after it keep their columns.
  if (!value) {
    t.line2.append(static_cast<size_t>(width), ' ');
    t.line3.append(static_cast<size_t>(width), ' ');
    return;
  }
  // The name is cut to width - 2 characters, which leaves at least two blanks before it: at width
  // 8 a ten-letter name shows its first 6. The value must already be exactly width characters
  // long, as stripValueField and valueOrBlank deliver it.
  const int m = std::clamp(std::min(width - 2, static_cast<int>(std::strlen(name))), 0, width);
  t.line2.append(static_cast<size_t>(width - m), ' ');
  t.line2.append(name, static_cast<size_t>(m));
  t.line3 += *value;
}

// The value text, or blanks for a missing value.
std::string valueOrBlank(float value, int width, int decimals) {
  return value == bromlet::xmiss ? std::string(static_cast<size_t>(width), ' ') : stripValueField(value, width, decimals);
}

void headerLine(StripText& t, const RCollection& c, const RStation& s, StripDomain domain) {
  float lon = static_cast<float>(bromlet::roundf(s.header.lon, 3));
  lon = intoLongitudeDomain(lon, domain.lonMin, domain.lonMax);
  const float lat = static_cast<float>(bromlet::roundf(s.header.lat, 3));
  t.line1 = platform::cformat("[%d/%d]", c.selection.validCount, c.stationCount);
  // The index of the closing bracket: "[12/340]" has 8 characters and gives 7.
  t.headerEnd = static_cast<int>(t.line1.size()) - 1;
  t.line1 += platform::cformat("  %d: ", s.number);
  // These offsets must follow the format strings. After "[12/340]" the text "  57: " adds 6
  // characters, so the cruise starts at 14; a cruise of 4 letters ends at 18, and the station
  // starts at 19, past one space.
  t.cruiseStart = static_cast<int>(t.line1.size());
  t.cruiseEnd = t.cruiseStart + static_cast<int>(std::strlen(s.header.cruise));
  t.stationStart = t.cruiseEnd + 1;
  t.stationEnd = t.stationStart + static_cast<int>(std::strlen(s.header.station));
  const StationHeader& h = s.header;
  t.line1 += platform::cformat("%s %s %s  %s/%d/%04d  %02d:%02d  %s  %dm/%dm  %d", h.cruise, h.station, h.type,
                               monthLabel(h.month), h.day, h.year, h.hour, h.minute, positionLabel(lon, lat).c_str(),
                               static_cast<int>(h.deepestDepth), static_cast<int>(h.bottomDepth), s.count[1]);
  if (t.line1.size() > static_cast<size_t>(kStripLineChars)) t.line1.resize(kStripLineChars);
}

void surfaceFields(StripText& t, const RCollection& c, const IsoSurfaceValues& surfaces, const StationCursor& cursor,
                   int column) {
  for (int i = 4; i < c.variables().isoVarCount && i < kIsoSurfaceSlots; ++i) {
    const int v = c.variables().isoVars[static_cast<size_t>(i)].variable;
    if (v < 0 || v >= kVariableSlots) break;
    const VariableDef& def = c.variables().vars[static_cast<size_t>(v)];
    // Ends the row at the first field that does not fit instead of trying a narrower one, so the
    // shown fields stay a contiguous run. At column 390 a width of 8 still fits, a width of 9 does
    // not.
    if (column + def.width >= kStripLineChars) break;
    if (v <= c.variables().varCount) {
      const std::string text = valueOrBlank(currentIsoValue(c.selection, surfaces, cursor, i), def.width, def.decimals);
      appendField(t, def.name, def.width, &text);
    } else {
      appendField(t, def.name, def.width, nullptr);
    }
    column += def.width;
    // column has already moved past the field: the first one, 8 wide from column 4, is stored with
    // end column 12.
    t.fields.push_back({column, i});
  }
}

void sampleFields(StripText& t, RCollection& c, const RStation& s, StationCursor& cursor, int column) {
  const int samples = s.count[1];
  cursor.sample = samples > 0 ? std::clamp(cursor.sample, 0, samples - 1) : 0;
  const int sample = cursor.sample;
  t.line2 = "   #";
  t.line3 = platform::cformat("%4d", sample + 1);
  for (int v : variablesInDisplayOrder(c.variables())) {
    if (v >= kVariableSlots) break;
    const VariableDef& def = c.variables().vars[static_cast<size_t>(v)];
    if (column + def.width >= kStripLineChars) break;
    // The slot test must come first, because it guards the index into s.count. A variable without
    // data at this station keeps its name's place as blanks.
    if (v < kStationVarSlots && s.count[v] > 0) {
      const float value = acceptedValue(s, v, sample, c.selection.criteria.qualityLimit);
      const std::string text = valueOrBlank(value, def.width, def.decimals);
      appendField(t, def.name, def.width, &text);
    } else {
      appendField(t, def.name, def.width, nullptr);
    }
    column += def.width;
    t.fields.push_back({column, v});
  }
}

}  // namespace

std::string stripValueField(float value, int width, int decimals) {
  if (width <= 0) return {};
  // With at least 4 decimals the point stands at index 15 of the text, so
  // the field ends after the point and d decimals (or before the point).
  // The value is rounded to d decimals first, whatever its magnitude: the
  // field cuts the text after them.
  const int shown = std::max(decimals, 4);
  const std::string text =
      platform::cformat("%*.*f", 16 + shown, shown, bromlet::roundd(value, std::max(decimals, 0)));
  // Example: 12.346 with width 8 and 2 decimals is rounded to 12.35 and printed 20 wide; end is
  // 18, start is 10, and the cut gives "   12.35". Without decimals the cut ends at 15, just
  // before the point.
  const int end = decimals > 0 ? 16 + decimals : 15;
  const int start = end - width;
  // A field wider than the printed text before end gets the difference as leading blanks: width 20
  // with 2 decimals adds two.
  if (start >= 0) return text.substr(static_cast<size_t>(start), static_cast<size_t>(width));
  return std::string(static_cast<size_t>(-start), ' ') + text.substr(0, static_cast<size_t>(end));
}

bool buildStripText(StripText& t, RCollection& c, const IsoSurfaceValues& surfaces, const RStation& s,
                    StationCursor& cursor, int viewMode, StripDomain domain) {
  if (!c.isOpen) return false;
  t = StripText{};
  const int k = cursor.index, n = c.selection.validCount, total = c.stationCount;
  if (k < 0) {
    if (total == 0) {
      t.line1 = "[0/0]  Collection is Empty!";
      t.headerEnd = 4;
    } else {
      t.line1 = platform::cformat("[0/%d]", total);
      t.headerEnd = static_cast<int>(t.line1.size()) - 1;
      t.line1 += "  No Station Satisfies Selection Criteria!";
    }
    return true;
  }
  // An index of 0 or beyond the valid stations leaves all lines empty, yet counts as success,
  // since the text was reset.
  if (k == 0 || k > n) return true;
  headerLine(t, c, s, domain);
  // Entry 0 covers the four characters of "   #" or "surf"; the variable fields therefore start at
  // column 4.
  t.fields.push_back({4, 0});
  if (viewMode != kViewSurface) {
    sampleFields(t, c, s, cursor, 4);
  } else if (surfaces.valid) {
    t.line2 = "    ";
    t.line3 = "surf";
    surfaceFields(t, c, surfaces, cursor, 4);
  }
  return true;
}

}  // namespace qel
