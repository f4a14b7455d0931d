/*
 * Cuts the input into lines, trims fields, places longitudes and packs the parsed rows of a cast
 * into a station. fillFromRows is a reader's last step for a station: it needs rows that are
 * already complete, lays the associated ones end to end in the station's arrays and then runs the
 * conversions over them. Nothing is remembered here between calls; the association and the map
 * view come from the run passed in.
 */
#include "qelmp/io/import/nodc_common.h"

#include <algorithm>

#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"

namespace qel::nodc {

std::string trimSpaces(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool readLine(std::FILE* in, std::string& line, bool& terminated) {
  line.clear();
  terminated = false;
  int c = 0;
  while ((c = std::getc(in)) != EOF) {
    if (c == '\n') {
      terminated = true;
      return true;
    }
    if (c == '\r') {
      const int next = std::getc(in);
      // A lone CR has already ended the line, so the character after it belongs to the next line
      // and must go back.
      if (next != '\n' && next != EOF) std::ungetc(next, in);
      terminated = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  // A last line without a line end still counts; only an empty remainder means the end.
  return !line.empty();
}

float wrapLongitude(CollectionImport& run, float lon) {
  if (lon < 0.0f) lon += 360.0f;
  CollectionViews* views = run.views();
  if (!views) return lon;
  const MapDomain domain = views->mapDomain();
  lon = intoLongitudeDomain(lon, domain.lonMin, domain.lonMax);
  return lon;
}

void fillFromRows(CollectionImport& run, RStation& st, const SourceRows& rows) {
  ImportState& s = run.state;
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kMaxVariables);
  const int n = rows.levels;
  int32_t at = 0;
  for (int v = 1; v <= nvar; ++v) {
    const int src = assocSource(s.sourceVariables[v]);
    const int row = src > 0 && src < static_cast<int>(rows.rowOfSource.size()) ? rows.rowOfSource[src] : -1;
    // A variable without a block uses no room, so at stays the start of the next one.
    if (row < 0 || n <= 0 || at + n > st.capacity) {
      st.count[v] = 0;
      continue;
    }
    const size_t first = static_cast<size_t>(row) * n;
    std::copy(rows.values + first, rows.values + first + n, st.values.begin() + at);
    for (int i = 0; i < n; ++i) st.flags[at + i] = static_cast<uint8_t>(rows.flags[first + i]);
    st.start[v] = at;
    st.count[v] = static_cast<int16_t>(n);
    at += n;
  }
  // Must be set before the conversions, which work on the filled station.
  st.header.valueCount = at;
  ImportConversions conversions = s.conversions(nvar);
  st.applyImportConversions(&run.variables(), conversions);
}

}  // namespace qel::nodc
