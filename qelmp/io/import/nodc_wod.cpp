// World Ocean Database native ASCII records, editions WOD98 and WOD01: one
// variable-length record per cast, its numbers written as digit strings led
// by their own length (and, for reals, precision), running on across lines.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/nodc_common.h"
#include "qelmp/io/import/nodc_readers.h"

namespace qel {

namespace {

// Depths of the levels of a standard-depth cast, which carries no depth fields of its own; the
// level number is the index.
constexpr float kWodStandardDepths[] = {0,    10,   20,   30,   50,   75,   100,  125,  150,  200,
                                        250,  300,  400,  500,  600,  700,  800,  900,  1000, 1100,
                                        1200, 1300, 1400, 1500, 1750, 2000, 2500, 3000, 3500, 4000,
                                        4500, 5000, 5500, 6000, 6500, 7000, 7500, 8000, 8500, 9000};
constexpr int kWodStandardLevels = static_cast<int>(std::size(kWodStandardDepths));
// WOD variable code 0..25 to the source variable of the World Ocean Database set; 0 none.
constexpr int kWodCodeToSource[26] = {1, 2, 3, 4, 5, 0, 6, 8, 7, 9, 0, 10, 0, 0, 0, 0, 0, 12, 0, 0, 14, 15, 0, 13, 0, 0};
// Indexed by the precision of a real field; realOf clamps to the last entry.
constexpr float kPowersOfTen[8] = {1.0f, 10.0f, 100.0f, 1000.0f, 1.0e4f, 1.0e5f, 1.0e6f, 1.0e7f};

// The next character of the record; line ends inside a record are passed over.
int nextChar(std::FILE* in) {
  // Numbers may run on across line ends, so the parsing of a record has to go through this
  // function; a plain getc would take a line end for a digit.
  int c = std::getc(in);
  while (c == '\n' || c == '\r') c = std::getc(in);
  return c;
}

// The digits are written without a decimal point: 1234 with precision 2 is 12.34.
float realOf(int value, int precision) {
  return static_cast<float>(value) / kPowersOfTen[std::clamp(precision, 0, 7)];
}

int digitOf(int c) { return std::isdigit(c) ? c - '0' : 0; }

// Reads a counted field with its missing value; false at the end of the file.
bool counted(std::FILE* in, int& value, int missing = 0) {
  int w = 0, sig = 0, p = 0;
  return readWodNumberField(in, kWodCounted, &w, &sig, &p, &value, missing) == 0;
}
// An absent field yields the given missing number itself with precision 0, not xmiss. Callers that
// must tell absence apart call readWodNumberField and look at the width.
bool real(std::FILE* in, float& value, int missing) {
  int w = 0, sig = 0, p = 0, v = 0;
  if (readWodNumberField(in, kWodReal, &w, &sig, &p, &v, missing) != 0) return false;
  value = realOf(v, p);
  return true;
}
bool fixed(std::FILE* in, int width, int& value) {
  int w = width, sig = 0, p = 0;
  return readWodNumberField(in, kWodFixed, &w, &sig, &p, &value, 0) == 0;
}

// Work rows of one cast. Row 0 is the depth and row j the variable codes[j]; values and flags hold
// row after row, levels entries each.
struct WodCast {
  int levels = 0;
  int rows = 0;
  std::vector<int> codes;
  std::vector<int> profileFlags;
  std::vector<float> values;
  std::vector<int32_t> flags;
};

// Flag of a value's quality digit.
int32_t wodValueFlag(int digit) {
  if (digit == 0) return kFlagGood;
  return digit <= 5 ? kFlagQuestionable : kFlagBad;
}

// One record: the byte count of the cast, 0 at the end of the file or for a
// cast too large, kWodOtherEdition for a record of another edition.
int parseWodCast(std::FILE* in, CollectionImport& run, StationHeader& h, WodCast& cast) {
  const int mark = nextChar(in);
  if (mark == EOF) return 0;
  if (!isKnownWodEditionMark(mark)) return kWodOtherEdition;
  const bool wod01 = mark == 'A';
  // In a WOD98 record this digit is already the length of the byte count, so it goes back to be
  // read as such. The 'A' of WOD01 stands in front of that field and stays consumed.
  if (!wod01) std::ungetc(mark, in);
  const char* edition = wod01 ? "WOD01" : "WOD98";
  int bytes = 0, castNumber = 0, cruiseNumber = 0;
  int w = 2;
  // The text field is not terminated by its reader; the zeroed third character ends the string.
  char country[3] = {};
  if (!counted(in, bytes) || !counted(in, castNumber) || readWodTextField(in, 0, &w, country) != 0 ||
      !counted(in, cruiseNumber))
    return 0;
  int year = 0, month = 0, day = 0;
  if (!fixed(in, 4, year) || !fixed(in, 2, month) || !fixed(in, 2, day)) return 0;
  int tw = 0, tsig = 0, tp = 0, time = 0;
  if (readWodNumberField(in, kWodReal, &tw, &tsig, &tp, &time, 9999) != 0) return 0;
  float lat = 0.0f, lon = 0.0f;
  if (!real(in, lat, -9999) || !real(in, lon, -99999)) return 0;
  int n = 0, profileType = 0, k = 0;
  if (!counted(in, n) || !fixed(in, 1, profileType) || !fixed(in, 2, k)) return 0;
  n = std::max(n, 0);
  k = std::max(k, 0);
  // Levels of a standard-depth cast past the depth table have no depth and so
  // no place in the water column: their fields are read past, not stored.
  // Storing thousands of them on the word of a few header bytes was unbounded work.
  const int stored = profileType != 0 ? std::min(n, kWodStandardLevels) : n;

  const std::string station = platform::cformat("%d", castNumber);
  const std::string cruise = platform::cformat("%s_%s%06d", edition, country, cruiseNumber);
  setHeaderText(h.station, sizeof h.station, station.c_str());
  setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
  setHeaderText(h.type, sizeof h.type, stored > 199 ? "C" : "B");
  h.year = static_cast<int16_t>(year);
  h.month = static_cast<int16_t>(month);
  h.day = static_cast<int16_t>(day);
  int hour = 0, minute = 0;
  // Width 0 means no time was given, and raw values 9900 to 9999 count as missing too. Otherwise
  // the field is decimal hours: 1350 with precision 2 is 13.5, hence 13:30.
  if (tw > 0 && time / 100 != 99) {
    const float t = std::clamp(realOf(time, tp), -1.0e6f, 1.0e6f);
    hour = static_cast<int>(t);
    minute = static_cast<int>((t - static_cast<float>(hour)) * 60.0f);
    if (hour == 24 && minute == 0) hour = 0;
  }
  h.hour = static_cast<int16_t>(std::clamp(hour, -32768, 32767));
  h.minute = static_cast<int16_t>(std::clamp(minute, -32768, 32767));
  h.lat = lat;
  h.lon = nodc::wrapLongitude(run, lon);
  h.bottomDepth = 0.0f;

  // Entry 0 stays code 0, which maps to source 1, so the depth row is associated like any
  // variable.
  cast.codes.assign(static_cast<size_t>(k) + 1, 0);
  cast.profileFlags.assign(static_cast<size_t>(k) + 1, 0);
  for (int j = 1; j <= k; ++j) {
    if (!counted(in, cast.codes[j]) || !fixed(in, 1, cast.profileFlags[j])) return 0;
    // WOD01 adds a list of code and value pairs to each variable. They are not used but must be
    // read, or all later fields would be taken from the wrong place.
    if (wod01) {
      int m = 0;
      if (!counted(in, m)) return 0;
      for (int e = 0; e < m; ++e) {
        int code = 0;
        float value = 0.0f;
        if (!counted(in, code) || !real(in, value, 0)) return 0;
      }
    }
  }
  // Three optional sections follow, each led by its length. The length only tells whether the
  // section is there; its contents are then parsed field by field to get past them.
  int length = 0;
  if (!counted(in, length)) return 0;
  if (length > 0) {
    int entries = 0;
    if (!fixed(in, 1, entries)) return 0;
    for (int e = 0; e < entries; ++e) {
      int type = 0;
      if (!fixed(in, 1, type)) return 0;
      if (type == 1 || type == 2) {
        int chars = 0;
        if (!fixed(in, 2, chars)) return 0;
        for (int c = 0; c < chars; ++c)
          if (nextChar(in) == EOF) return 0;
      } else if (type == 3) {
        int pairs = 0;
        if (!fixed(in, 2, pairs)) return 0;
        // Each pair is two counted numbers, hence twice the count.
        for (int e2 = 0; e2 < 2 * pairs; ++e2) {
          int skipped = 0;
          if (!counted(in, skipped)) return 0;
        }
      }
    }
  }
  if (!counted(in, length)) return 0;
  if (length > 0) {
    int entries = 0;
    if (!counted(in, entries)) return 0;
    for (int e = 0; e < entries; ++e) {
      int code = 0;
      float value = 0.0f;
      if (!counted(in, code) || !real(in, value, 0)) return 0;
      // The only entry of this section that is kept.
      if (code == 10) h.bottomDepth = value;
    }
  }
  if (!counted(in, length)) return 0;
  if (length > 0) {
    int entries = 0, sets = 0, code = 0, flag = 0;
    float value = 0.0f;
    if (!counted(in, entries)) return 0;
    for (int e = 0; e < entries; ++e)
      if (!counted(in, code) || !real(in, value, 0)) return 0;
    if (!counted(in, sets)) return 0;
    // Each set has its own entry count; an entry ends in one flag digit in WOD98 and two in WOD01.
    for (int t = 0; t < sets; ++t) {
      if (!counted(in, entries)) return 0;
      for (int e = 0; e < entries; ++e) {
        if (!counted(in, code) || !real(in, value, 0) || !fixed(in, 1, flag)) return 0;
        if (wod01 && !fixed(in, 1, flag)) return 0;
      }
    }
  }

  // Depth takes a row as well: 5000 levels with 19 variables make exactly 100000 entries and fit,
  // with 20 variables they do not. The 0 returned then ends the reading of this file.
  const int64_t entries = int64_t{stored} * (k + 1);
  if (entries > nodc::kWorkEntries || stored > INT16_MAX) {
    platform::showMessage(platform::MessageIcon::None, "Importing Station-Data ...",
                          "Too many variables and/or levels!\n\n Import will be Aborted");
    return 0;
  }
  cast.levels = stored;
  cast.rows = k + 1;
  cast.values.assign(static_cast<size_t>(entries), bromlet::xmiss);
  cast.flags.assign(static_cast<size_t>(entries), kFlagUnknown);
  // Levels of a standard-depth cast without variables hold no fields to read past.
  const int levelsToRead = profileType == 0 || k > 0 ? n : stored;
  // Fields come level by level, all variables of one level together, while the work rows are
  // stored variable by variable.
  for (int i = 0; i < levelsToRead; ++i) {
    if (profileType == 0) {
      float depth = 0.0f;
      int dw = 0, dsig = 0, dp = 0, raw = 0, digit = 0;
      if (readWodNumberField(in, kWodReal, &dw, &dsig, &dp, &raw, -9999) != 0) return 0;
      // An absent depth has width 0 and becomes missing; its quality digit is still read.
      depth = dw > 0 ? realOf(raw, dp) : bromlet::xmiss;
      int second = 0;
      if (!fixed(in, 1, digit)) return 0;
      if (wod01 && !fixed(in, 1, second)) return 0;
      cast.values[i] = depth;
      cast.flags[i] = digit == 0 ? kFlagGood : kFlagQuestionable;
    } else if (i < stored) {
      cast.values[i] = kWodStandardDepths[i];
      cast.flags[i] = kFlagGood;
    }
    for (int j = 1; j <= k; ++j) {
      int vw = 0, vsig = 0, vp = 0, raw = 0;
      // A value that is absent has no quality digits after it, so those are read only when the
      // width is above 0.
      if (readWodNumberField(in, kWodReal, &vw, &vsig, &vp, &raw, -9999) != 0) return 0;
      int32_t flag = kFlagGood;
      float value = bromlet::xmiss;
      if (vw > 0) {
        int digit = 0, second = 0;
        if (!fixed(in, 1, digit)) return 0;
        if (wod01 && !fixed(in, 1, second)) return 0;
        value = realOf(raw, vp);
        flag = wodValueFlag(digit);
      }
      if (cast.profileFlags[j] > 0 && flag < 5) flag = kFlagQuestionable;
      // Skipped only after the fields were read, so that the position in the record stays right
      // for the next level.
      if (i >= stored) continue;
      // With 40 stored levels, variable 2 at level 3 lands in cell 2 * 40 + 3 = 83.
      const size_t cell = static_cast<size_t>(j) * stored + i;
      cast.values[cell] = value;
      cast.flags[cell] = flag;
    }
  }
  // The rest of the record's last line.
  int c = 0;
  // Plain getc here, since this time the line end is what is looked for. Without this step the
  // next call would take the padding for the start of a record.
  while ((c = std::getc(in)) != EOF && c != '\n' && c != '\r') {
  }
  if (c == '\r') {
    const int next = std::getc(in);
    if (next != '\n' && next != EOF) std::ungetc(next, in);
  }
  // The count is the one the record states, raised to 1 so that it cannot be mistaken for the end.
  return std::max(bytes, 1);
}

}  // namespace

// A counted field is one length digit and the number: 242 gives 42. A real field has three digits
// in front, significant digits, width and precision: 4421234 gives 1234 with precision 2. A lone
// '-' in place of the first digit marks an absent field, and nothing more is read for it.
int readWodNumberField(std::FILE* in, int kind, int* width, int* significant, int* precision, int* value,
                       int missing) {
  if (kind == kWodCounted || kind == kWodReal) {
    const int first = nextChar(in);
    if (first == EOF) return 1;
    if (first == '-') {
      *width = 0;
      *precision = 0;
      *value = missing;
      return 0;
    }
    if (kind == kWodReal) {
      *significant = digitOf(first);
      const int wc = nextChar(in);
      const int pc = nextChar(in);
      if (wc == EOF || pc == EOF) return 1;
      *width = digitOf(wc);
      *precision = digitOf(pc);
    } else {
      *width = digitOf(first);
    }
  }
  // Nine characters at most, so the sum below cannot overflow.
  const int w = std::clamp(*width, 0, 9);
  int64_t v = 0;
  bool negative = false;
  for (int i = 0; i < w; ++i) {
    const int c = nextChar(in);
    if (c == EOF) return 1;
    // The sign counts as one of the width characters: 3-12 is a field of width 3 with the value
    // -12.
    if (i == 0 && c == '-') {
      negative = true;
      continue;
    }
    // A leading blank also takes up one character of the width.
    if (i == 0 && c == ' ') continue;
    v = v * 10 + (c - '0');
  }
  *value = static_cast<int>(std::clamp<int64_t>(negative ? -v : v, INT32_MIN, INT32_MAX));
  return 0;
}

// The buffer must hold width characters, up to 9 when the length digit is read here.
int readWodTextField(std::FILE* in, int lengthFirst, int* width, char* text) {
  if (lengthFirst) {
    const int c = nextChar(in);
    if (c == EOF) return 1;
    *width = digitOf(c);
  }
  for (int i = 0; i < *width; ++i) {
    const int c = nextChar(in);
    if (c == EOF) return 1;
    text[i] = static_cast<char>(c);
  }
  return 0;
}

int readWodStation(std::FILE* in, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  // Kept between calls to reuse its memory, so casts cannot be read by two threads at once. Its
  // rows are refilled for each cast that is returned.
  static WodCast cast;
  st.clear();
  st.header = StationHeader{};
  const int bytes = parseWodCast(in, run, st.header, cast);
  if (bytes == kWodOtherEdition) return bytes;
  if (bytes <= 0) return 0;
  s.bytesRead += bytes;
  ++s.stationsRead;
  nodc::SourceRows rows;
  rows.levels = cast.levels;
  rows.values = cast.values.data();
  rows.flags = cast.flags.data();
  // Room for sources 1 to 15, the highest the code table names; index 0 stays unused.
  rows.rowOfSource.assign(16, -1);
  for (int j = 0; j < cast.rows; ++j) {
    const int code = cast.codes[j];
    // Codes outside the table or without a source are dropped; if a code occurs twice, the later
    // row wins.
    if (code >= 0 && code < 26 && kWodCodeToSource[code] > 0) rows.rowOfSource[kWodCodeToSource[code]] = j;
  }
  nodc::fillFromRows(run, st, rows);
  return bytes;
}

}  // namespace qel
