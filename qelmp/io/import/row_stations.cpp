/*
 * Begins and completes a station built from separate rows: the first function empties it for a new
 * header, the second moves the finished grid into it and has the run convert it.
 */
#include "qelmp/io/import/row_stations.h"

#include <algorithm>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/whp_fields.h"

namespace qel {

void startRowStation(RStation& st) {
  st.clear();
  st.header = StationHeader{};
}

void finishRowStation(whp::LevelGrid& grid, RStation& st, CollectionImport& run) {
  const StationHeader& h = st.header;
  // Checked before the grid fills the station. A v of 7 keeps variables 1 to 6 and drops the rest.
  if (const int v = grid.firstOverflow(st.capacity); v > 0) {
    platform::showMessage(platform::MessageIcon::Warning, platform::cformat("Variable %d and following omitted!", v),
                          platform::cformat("Too many data points for Station %s %s", h.cruise, h.station));
    grid.dropFrom(v);
  }
  grid.fillStation(st);
  run.convertImportedStation(st, std::clamp(run.variables().storedVarCount, 0, kMaxVariables));
}

}  // namespace qel
