/*
 * Supplies the conversions offered for header fields and makes the first guess of which source
 * fills which field. initHeaderAssociation clears the settings, and assocMetaVariables then claims
 * sources target by target, using timeUnitsConversion to recognise dates counted from a reference.
 * The code it stores for such a date is the one parseReferenceDate needs, along with the label, to
 * work out the reference itself.
 */
#include "qelmp/collection/meta_conversions.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "bromlet/dates.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/variable_ids.h"

namespace qel {

namespace {

// Stops after 83 characters so that the last byte of the name stays zero. Factor and offset keep
// their defaults of 1 and 0.
constexpr VarConversion entry(int code, const char* name) {
  VarConversion c;
  c.code = code;
  for (int i = 0; name[i] && i < 83; ++i) c.name[i] = name[i];
  return c;
}

// The unsigned char parameter matters: labels hold Latin-1 bytes such as 0xB0, and tolower is
// undefined for negative values.
std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

}  // namespace

// A position in this table is not a code. Code 2 stands at positions 2 and 4, and codes 31 to 34
// stand at positions 18 to 21, so take the code from the entry found.
VarConversion MetaConversionTable[kMetaConversionCount] = {
    entry(0, "Identity Transformation"),
    entry(1, "General Linear Transformation"),
    entry(2, "date as YYYYMMDD   -> mon/day/year"),
    entry(3, "day as %Y%m%d.%f   -> mon/day/year hh:mm"),
    entry(2, "day as %Y%m%d      -> mon/day/year"),
    entry(4, "day as %m%d.%f     -> mon/day/year hh:mm"),
    entry(5, "day as %m%d        -> mon/day/year"),
    entry(6, "day as .%f         -> mon/day/year hh:mm"),
    entry(7, "month as %Y%m.%f   -> mon/day/year"),
    entry(8, "month as %m.%f     -> mon/day/year"),
    entry(9, "year as %Y.%f      -> mon/day/year"),
    entry(10, "year as %Y         -> mon/day/year"),
    entry(11, "year as .%f        -> mon/day/year"),
    entry(12, "time as hhmmss     -> hh:mm"),
    entry(13, "time as hhmm       -> hh:mm"),
    entry(14, "hour as %H.%f      -> hh:mm"),
    entry(15, "minute as %M.%f    -> hh:mm"),
    entry(16, "second as %S.%f    -> hh:mm"),
    entry(31, "days since yyyy-mm-dd hh:mm:ss  -> mon/day/year hh:mm"),
    entry(32, "hours since yyyy-mm-dd hh:mm:ss -> mon/day/year hh:mm"),
    entry(33, "minutes since yyyy-mm-dd hh:mm:ss -> mon/day/year hh:mm"),
    entry(34, "seconds since yyyy-mm-dd hh:mm:ss -> mon/day/year hh:mm"),
};

// The literal is split after \xB0 because E is a hexadecimal digit and would otherwise be read as
// part of the escape.
const char* const MetaVariableLabels[8] = {"Cruise",   "Station",       "Type",          "mon/day/yr",
                                           "hh:mm",    "Lon (\xB0" "E)", "Lat (\xB0" "N)", "Bot. Depth [m]"};

void parseReferenceDate(int code, ReferenceDate& reference, std::string_view label) {
  // Clearing first means that each early return below leaves an empty reference rather than that
  // of an earlier label.
  reference = ReferenceDate{};
  if (code < 31 || code > 34) return;
  const size_t open = label.find('[');
  const size_t close = open == std::string_view::npos ? open : label.find(']', open);
  if (close == std::string_view::npos) return;
  // Lower case lets "Since" match and turns the 'T' between date and time into the 't' searched
  // for below.
  const std::string units = lowered(label.substr(open + 1, close - open - 1));
  const size_t since = units.find("since");
  if (since == std::string::npos) return;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const std::string rest = units.substr(since + 5);
  if (platform::csscanf(rest.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return;
  // The time follows the date after a blank or a 'T'.
  const size_t dateEnd = rest.find_first_of(" t", rest.find_first_not_of(' '));
  // The result is not checked because parts that are not read keep their 0: "06:30" gives 6 hours,
  // 30 minutes and 0 seconds.
  if (dateEnd != std::string::npos) platform::csscanf(rest.substr(dateEnd + 1).c_str(), "%d:%d:%d", &hour, &minute, &second);
  reference = referenceDateOf(year, month, day, hour, minute, second);
  // The time is added as a fraction of a day: 18:00:00 adds 18 / 24 = 0.75 to the day number.
  reference.instant = bromlet::GregorianDay(month, day, year) + (hour + minute / 60.0 + second / 3600.0) / 24.0;
}

void initHeaderAssociation(HeaderAssociation& a, int sourceCount, const std::string& name) {
  a = HeaderAssociation{};
  a.column.assign(static_cast<size_t>(std::max(sourceCount, 0)), -1);
  setHeaderText(a.defaults.cruise, sizeof a.defaults.cruise, name.c_str());
  setHeaderText(a.defaults.type, sizeof a.defaults.type, "*");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, hence the two corrections.
  a.defaults.month = static_cast<int16_t>(local.tm_mon + 1);
  a.defaults.day = static_cast<int16_t>(local.tm_mday);
  a.defaults.year = static_cast<int16_t>(local.tm_year + 1900);
}

// Returns the position in the table, not the code. The names are handed over in table order so
// that the position found can be used directly as an index.
int timeUnitsConversion(std::string_view label) {
  std::string_view names[kMetaConversionCount];
  for (int k = 0; k < kMetaConversionCount; ++k) names[k] = MetaConversionTable[k].name;
  return parseTimeUnits(label, names, kMetaConversionCount);
}

int assocMetaVariables(HeaderAssociation& a, const std::vector<std::string>& labels, bool strict) {
  const int n = static_cast<int>(labels.size());
  // Resizing keeps the associations already present and marks only added sources as free.
  a.column.resize(static_cast<size_t>(n), -1);
  std::vector<std::string> low(labels.size());
  std::transform(labels.begin(), labels.end(), low.begin(), [](const std::string& l) { return lowered(l); });
  auto free = [&](int s) { return a.column[static_cast<size_t>(s)] < 0; };
  // Records the pair in both directions; column and meta must agree, since free() looks only at
  // column.
  auto take = [&](int target, int s) {
    a.meta[target] = s;
    a.column[static_cast<size_t>(s)] = target;
  };
  int associated = 0;
  // Each target tries equal labels and then its guess before the next target starts, so a source
  // claimed by a guess is no longer free for later targets.
  for (int t = 0; t < 8; ++t) {
    const std::string target = lowered(MetaVariableLabels[t]);
    for (int s = 0; s < n; ++s) {
      if (!free(s) || low[static_cast<size_t>(s)] != target) continue;
      take(t, s);
      ++associated;
      break;
    }
    if (strict || a.meta[t] >= 0) continue;
    for (int s = 0; s < n; ++s) {
      if (!free(s)) continue;
      const std::string& l = low[static_cast<size_t>(s)];
      bool match = false;
      if (t == kMetaDate) {
        const int k = timeUnitsConversion(labels[static_cast<size_t>(s)]);
        if (k >= 0) {
          // Only this guess stores a conversion; targets matched in the other ways keep the code
          // they had, -1 after initHeaderAssociation.
          a.code[t] = MetaConversionTable[k].code;
          a.factor[t] = MetaConversionTable[k].factor;
          a.offset[t] = MetaConversionTable[k].offset;
          match = true;
        }
      } else if (t == kMetaLon) {
        // Both spellings are needed, because "degrees_east" does not contain "degree_e".
        match = contains(l, "degree_e") || contains(l, "degrees_e");
      } else if (t == kMetaLat) {
        match = contains(l, "degree_n") || contains(l, "degrees_n");
      }
      if (!match) continue;
      take(t, s);
      ++associated;
      break;
    }
  }
  return associated;
}

}  // namespace qel
