#pragma once
// Values of the iso-surface variables at the valid stations: the value of a
// variable where a surface variable crosses a value (or at the bottom or the
// first sample), one per iso-surface variable and valid station, kept in the
// view model's table (iso_surface_values.h) for the SURFACE windows.
#include <cstddef>
#include <vector>

#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CurrentStation;
class RCollection;
class RStation;
class RunStatus;
struct ViewModel;

// Columns of the level tables: the 62 levels of the level scale.
inline constexpr int kIsoLevelColumns = 62;

// One station's variables interpolated onto the 62 levels between its
// shallowest and deepest vertical value, with the sampling gap at each
// level: row v holds variable v (0..variables).
class IsoLevelTables {
 public:
  explicit IsoLevelTables(int variables);
  int rows() const { return rows_; }
  float* values(int v) { return values_.data() + static_cast<size_t>(v) * kIsoLevelColumns; }
  const float* values(int v) const { return values_.data() + static_cast<size_t>(v) * kIsoLevelColumns; }
  float* gaps(int v) { return gaps_.data() + static_cast<size_t>(v) * kIsoLevelColumns; }
  const float* gaps(int v) const { return gaps_.data() + static_cast<size_t>(v) * kIsoLevelColumns; }
  // Every value missing, every gap 1.0e10.
  void clear();
  int verticalVariable = 1;

 private:
  int rows_;
  std::vector<float> values_, gaps_;
};

// The level tables of the station for the variables marked in needLevels
// (51 entries) against the vertical variable.
void buildLevelTables(const RCollection& collection, const RStation& station, const int* needLevels,
                      int verticalVariable, IsoLevelTables& tables);

// The value of var where surf takes the value s (9999 the bottom, -9999 the
// first sample) at the station, from its level tables; -1.0e10 when there
// is none or the interpolated gaps are not below gapLimit.
float isoSurfaceValue(const RStation& station, int var, int surf, float s, float gapLimit, int verticalVariable,
                      const IsoLevelTables& tables);

// Fills the model's iso-surface value table (station is the work
// record; the current station is loaded again at the end). Returns the
// windows whose longitude or latitude axis became automatic.
[[nodiscard]] RedrawRequest calcIsoSurfaceVars(RCollection& collection, ViewModel& model, CurrentStation& current,
                                               RunStatus& run, RStation& station);

}  // namespace qel
