#pragma once
// The rows of the iso-surface value table as the SURFACE windows read them:
// one row per valid station, the values of the iso-surface variables, with
// longitude and latitude (variables 0 and 1) projected onto the map.
#include <cstddef>
#include <vector>

#include "qelmp/views/model/iso_surface_values.h"

namespace qel {

struct StationCursor;
struct StationSelection;
struct VariableSet;

// The value of iso-surface variable v at the current station (the
// cursor's index in the valid-station list); missing when the table is not
// valid or lacks it.
float currentIsoValue(const StationSelection& selection, const IsoSurfaceValues& table, const StationCursor& cursor,
                      int v);

class SurfaceTableRow {
 public:
  // Row i (0-based in the valid-station list) of a complete table.
  SurfaceTableRow(const StationSelection& selection, const VariableSet& variables, const IsoSurfaceValues& table,
                  size_t i);
  // The value of iso-surface variable v; missing outside the table.
  float value(int v) const;

  // The number of rows of the table, 0 when it is incomplete.
  static size_t rows(const StationSelection& selection, const VariableSet& variables, const IsoSurfaceValues& table);

 private:
  float column(int v) const;
  const std::vector<float>& values_;
  size_t i_;
  size_t count_;
  int variables_;
  float lon_, lat_;
};

}  // namespace qel
