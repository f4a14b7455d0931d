/*
 * Turns the level columns of one profile file into the values, flags and counts of one station.
 * Temperature and salinity are read whole with their codes, then each column is copied once for
 * every collection variable whose source number names it, so one column may serve several
 * variables or none. Columns are appended at the header's valueCount, so the station must be reset
 * before the call. The file is closed once the last column is in memory, and subsampling runs
 * before the conversions.
 */
#include "qelmp/io/import/woce_profiles.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "bromlet/constants.h"
#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/woce_netcdf.h"
#include "qelmp/io/import/woce_readers.h"

namespace qel::woce {

namespace {

// A value column with its quality codes; values stays empty when the file
// lacks the variable.
struct ProfileColumn {
  std::vector<float> values;
  std::vector<short> codes;
};

ProfileColumn readProfileColumn(const NetCdfInput& nc, const char* name, const char* qparm, size_t levels) {
  ProfileColumn c;
  // Both vectors stay empty here, and putColumn then adds nothing for this column.
  if (!nc.readFloats(name, levels, c.values)) return c;
  for (float& x : c.values)
    if (isProfileMissingCode(x)) x = bromlet::xmiss;
  // putColumn indexes the codes by level, so they need the length of the values; code 0 becomes
  // flag 1.
  if (!nc.readShorts(qparm, levels, c.codes)) c.codes.assign(levels, 0);
  return c;
}

// Puts a column into collection variable v at the end of the station's
// values; depths (no codes) get flag 1.
void putColumn(const std::vector<float>& values, const std::vector<short>* codes, int v, RStation& st) {
  StationHeader& h = st.header;
  const int n = static_cast<int>(values.size());
  // A column that does not fit is left out whole, never cut, and start and count keep their reset
  // values.
  if (n == 0 || h.valueCount + n > st.capacity) return;
  const int at = h.valueCount;
  st.start[v] = at;
  st.count[v] = static_cast<int16_t>(n);
  for (int i = 0; i < n; ++i) {
    st.values[at + i] = values[static_cast<size_t>(i)];
    st.flags[at + i] = codes ? woceQparmFlag((*codes)[static_cast<size_t>(i)]) : uint8_t{kFlagUnknown};
  }
  h.valueCount += n;
}

}  // namespace

int finishProfileStation(NetCdfInput& nc, size_t levels, const std::vector<float>& depth, const std::string& path,
                         bool subsample, CollectionImport& run, RStation& st) {
  enum Source { kDepth = 1, kTemperature, kSalinity };
  const ProfileColumn temperature = readProfileColumn(nc, "temperature", "TEMP_qparm", levels);
  const ProfileColumn salinity = readProfileColumn(nc, "salinity", "PSAL_qparm", levels);
  nc.closeOrReport();
  StationHeader& h = st.header;
  if (!depth.empty()) h.deepestDepth = depth.back();
  h.bottomDepth = 0.0f;

  ImportState& s = run.state;
  // Variables count from 1, and the upper bound keeps v inside the station's per-variable slots.
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kStationVarSlots - 1);
  for (int v = 1; v <= nvar; ++v) {
    switch (assocSource(s.sourceVariables[static_cast<size_t>(v)])) {
      case kDepth: putColumn(depth, nullptr, v, st); break;
      case kTemperature: putColumn(temperature.values, &temperature.codes, v, st); break;
      case kSalinity: putColumn(salinity.values, &salinity.codes, v, st); break;
      default: break;
    }
  }
  if (subsample) st.subsample(&run.variables(), s.subsampling());
  ImportConversions conversions = s.conversions(nvar);
  st.applyImportConversions(&run.variables(), conversions);
  s.bytesRead += fileSize(path);
  ++s.stationsRead;
  return 1;
}

}  // namespace qel::woce

namespace qel {

uint8_t woceQparmFlag(int code) {
  // Indexed by the code itself: 1 and 2 give good, 3 questionable, 4 bad, while 0 and 5 give the
  // same flag as a code outside the table.
  static constexpr std::array<uint8_t, 6> kFlags = {kFlagUnknown, kFlagGood, kFlagGood, kFlagQuestionable, kFlagBad,
                                                    kFlagUnknown};
  return code >= 0 && code < static_cast<int>(kFlags.size()) ? kFlags[static_cast<size_t>(code)]
                                                              : uint8_t{kFlagUnknown};
}

}  // namespace qel
