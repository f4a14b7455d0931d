// World Ocean Atlas 1994 station files: a header line per station, then its
// values in lines of ten 8-character fields (7 of value, 1 quality digit),
// at observed depths (each level led by its depth) or at standard depths.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/nodc_common.h"
#include "qelmp/io/import/nodc_readers.h"

namespace qel {

namespace {

constexpr float kWoa94StandardDepths[] = {0,    10,   20,   30,   50,   75,   100,  125,  150,  200,  250,
                                          300,  400,  500,  600,  700,  800,  900,  1000, 1100, 1200, 1300,
                                          1400, 1500, 1750, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500};
constexpr int kWoa94StandardLevels = static_cast<int>(std::size(kWoa94StandardDepths));
// Variable code 0..9 to the source variable of the hydrographic set; 0 none.
constexpr int kWoa94CodeToSource[10] = {1, 2, 3, 4, 5, 0, 6, 0, 7, 0};
constexpr int kWoa94FieldsPerLine = 10;
constexpr int kWoa94FieldWidth = 8;

std::string fieldAt(const std::string& line, size_t& at, size_t width) {
  std::string f = at < line.size() ? line.substr(at, width) : std::string();
  at += width;
  return f;
}

int intOf(const std::string& f) {
  int v = 0;
  return platform::scanInt(f, v) ? v : 0;
}

// Flag of a quality digit: 0 good, 1..9 questionable; no digit unknown.
int32_t woa94Flag(char c) {
  if (!std::isdigit(static_cast<unsigned char>(c))) return kFlagUnknown;
  return c == '0' ? kFlagGood : kFlagQuestionable;
}

struct Woa94Cast {
  int levels = 0;
  std::vector<int> codes;
  std::vector<float> values;
  std::vector<int32_t> flags;
};

// One station into header and work rows; 0 when its header or its values
// cannot be read completely, else the estimate of its bytes.
int parseWoa94Station(std::FILE* in, CollectionImport& run, StationHeader& h, Woa94Cast& cast) {
  std::string line;
  bool terminated = false;
  if (!nodc::readLine(in, line, terminated)) return 0;
  size_t at = 0;
  const std::string cruiseA = nodc::trimSpaces(fieldAt(line, at, 2));
  const std::string cruiseB = nodc::trimSpaces(fieldAt(line, at, 5));
  float lat = 0.0f, lon = 0.0f;
  platform::scanFloat(fieldAt(line, at, 7), lat);
  platform::scanFloat(fieldAt(line, at, 8), lon);
  const int year = intOf(fieldAt(line, at, 4));
  const int month = intOf(fieldAt(line, at, 2));
  const int day = intOf(fieldAt(line, at, 2));
  fieldAt(line, at, 6);
  const std::string label = nodc::trimSpaces(fieldAt(line, at, 8));
  const std::string cruise = cruiseA + "_" + cruiseB;
  setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
  setHeaderText(h.station, sizeof h.station, label.c_str());
  h.lat = lat;
  h.lon = nodc::wrapLongitude(run, lon);
  h.year = static_cast<int16_t>(std::clamp(year, -32768, 32767));
  h.month = static_cast<int16_t>(std::clamp(month, -32768, 32767));
  h.day = static_cast<int16_t>(std::clamp(day, -32768, 32767));
  h.bottomDepth = 0.0f;

  const int n = std::max(intOf(fieldAt(line, at, 4)), 0);
  const int kind = intOf(fieldAt(line, at, 1));
  // Levels of a standard-depth cast past the depth table have no depth and so
  // no place in the water column: their fields are read past, not stored.
  // Storing thousands of them on the word of a few header bytes was unbounded work.
  const int stored = kind == 1 ? std::min(n, kWoa94StandardLevels) : n;
  setHeaderText(h.type, sizeof h.type, stored > 100 ? "C" : "B");
  const int k = std::max(intOf(fieldAt(line, at, 2)), 0);
  const int d = kind == 0 ? 1 : 0;
  cast.codes.assign(static_cast<size_t>(k), -1);
  for (int j = 0; j < k; ++j) {
    const std::string code = fieldAt(line, at, 3).substr(0, 2);
    int value = 0;
    if (platform::scanInt(code, value)) cast.codes[j] = value;
  }
  // A station larger than the work rows is read past and not returned.
  const int64_t entries = int64_t{stored} * (k + 1);
  const bool fits = entries <= nodc::kWorkEntries && stored <= INT16_MAX;
  cast.levels = fits ? stored : 0;
  cast.values.assign(fits ? static_cast<size_t>(entries) : 0, bromlet::xmiss);
  cast.flags.assign(cast.values.size(), kFlagUnknown);
  if (fits && kind == 1)
    for (int i = 0; i < stored; ++i) {
      cast.values[i] = kWoa94StandardDepths[i];
      cast.flags[i] = kFlagGood;
    }

  float deepest = 0.0f;
  const int64_t fields = int64_t{k + d} * n;
  const int64_t lines = fields / kWoa94FieldsPerLine + (fields % kWoa94FieldsPerLine ? 1 : 0);
  int64_t field = 0;
  for (int64_t l = 0; l < lines; ++l) {
    if (!nodc::readLine(in, line, terminated)) return 0;
    for (int f = 0; f < kWoa94FieldsPerLine && field < fields; ++f, ++field) {
      const int level = static_cast<int>(field / (k + d));
      if (!fits || level >= stored) continue;
      const int slot = static_cast<int>(field % (k + d));
      const int row = d == 1 ? slot : slot + 1;
      const size_t from = static_cast<size_t>(f) * kWoa94FieldWidth;
      std::string text = from < line.size() ? line.substr(from, kWoa94FieldWidth) : std::string();
      text.resize(kWoa94FieldWidth, ' ');
      float x = bromlet::xmiss;
      if (!platform::scanFloat(std::string_view(text).substr(0, 7), x)) x = bromlet::xmiss;
      if (row > 0 && x <= -99.0f) x = bromlet::xmiss;
      const size_t cell = static_cast<size_t>(row) * stored + level;
      cast.values[cell] = x;
      cast.flags[cell] = woa94Flag(text[7]);
      if (row == 0 && x != bromlet::xmiss) deepest = std::max(deepest, x);
    }
  }
  if (!fits) return 0;
  h.deepestDepth = deepest;
  h.bottomDepth = deepest + 20.0f;
  return static_cast<int>(std::min<int64_t>(53 + lines + 3 * int64_t{k} + kWoa94FieldWidth * fields, INT32_MAX));
}

}  // namespace

int readWoa94Station(std::FILE* in, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  static Woa94Cast cast;
  int estimate = 0;
  // A station too large for the work rows is passed over.
  for (;;) {
    st.clear();
    st.header = StationHeader{};
    estimate = parseWoa94Station(in, run, st.header, cast);
    if (estimate == 0 && std::feof(in)) return 0;
    if (estimate > 0) break;
  }
  ++s.stationsRead;
  s.bytesRead += estimate;
  nodc::SourceRows rows;
  rows.levels = cast.levels;
  rows.values = cast.values.data();
  rows.flags = cast.flags.data();
  rows.rowOfSource.assign(8, -1);
  rows.rowOfSource[1] = 0;
  for (size_t j = 0; j < cast.codes.size(); ++j) {
    const int code = cast.codes[j];
    if (code >= 0 && code < 10 && kWoa94CodeToSource[code] > 0)
      rows.rowOfSource[kWoa94CodeToSource[code]] = static_cast<int>(j) + 1;
  }
  nodc::fillFromRows(run, st, rows);
  return estimate;
}

}  // namespace qel
