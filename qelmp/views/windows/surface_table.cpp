/*
 * Reads a table that holds one block of values per variable, each with one value per valid
 * station. A caller asks rows() first and then builds a SurfaceTableRow for an index below that
 * count, since column() checks the variable but not the row. currentIsoValue works without a row
 * and tests its own index.
 */
#include "qelmp/views/windows/surface_table.h"

#include <algorithm>

#include "bromlet/constants.h"
#include "bromlet/projection.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/variable_set.h"

namespace qel {

float currentIsoValue(const StationSelection& selection, const IsoSurfaceValues& table, const StationCursor& cursor,
                      int v) {
  const int current = cursor.index;
  if (!table.valid || current < 1 || v < 0) return bromlet::xmiss;
  // With 200 valid stations, variable 3 at the fifth station is element 3 * 200 + 4 = 604.
  const size_t at = static_cast<size_t>(v) * static_cast<size_t>(std::max(selection.validCount, 0)) +
                    static_cast<size_t>(current - 1);
  return at < table.values.size() ? table.values[at] : bromlet::xmiss;
}

size_t SurfaceTableRow::rows(const StationSelection& selection, const VariableSet& variables,
                             const IsoSurfaceValues& table) {
  const int columns = std::min<int>(variables.isoVarCount, kIsoSurfaceSlots);
  const size_t count = static_cast<size_t>(std::max(selection.validCount, 0));
  // Fewer than two columns would leave out longitude or latitude.
  if (columns < 2 || table.values.size() < static_cast<size_t>(columns) * count) return 0;
  return count;
}

SurfaceTableRow::SurfaceTableRow(const StationSelection& selection, const VariableSet& variables,
                                 const IsoSurfaceValues& table, size_t i)
    : values_(table.values),
      i_(i),
      count_(static_cast<size_t>(std::max(selection.validCount, 0))),
      variables_(std::min<int>(variables.isoVarCount, kIsoSurfaceSlots)),
      lon_(column(0)),
      lat_(column(1)) {
  // Projected in place, so value(0) and value(1) give map coordinates; if either is missing, both
  // stay unprojected.
  if (lon_ != bromlet::xmiss && lat_ != bromlet::xmiss) bromlet::Project(&lon_, &lat_);
}

float SurfaceTableRow::column(int v) const {
  return v >= 0 && v < variables_ ? values_[static_cast<size_t>(v) * count_ + i_] : bromlet::xmiss;
}

float SurfaceTableRow::value(int v) const { return v == 0 ? lon_ : v == 1 ? lat_ : column(v); }

}  // namespace qel
