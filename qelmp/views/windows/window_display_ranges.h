#pragma once
// The display range of a variable in the windows of the current layout, as
// the variable settings show and change it: in the SURFACE mode through the
// iso-surface variables whose values come from the variable.
#include <functional>
#include <utility>

#include "qelmp/collection/dialogs/display_ranges.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct VariableSet;
struct ViewModel;

// Outside the SURFACE mode (-1e10, +1e10). In the SURFACE mode the
// variable's own range, replaced by that of the first SURFACE window showing
// an iso-surface variable (4 and above) of it (a later such iso-surface
// variable decides over an earlier one); ascending.
void getSurfaceVariableDisplayRange(const ViewModel& model, const VariableSet& variables, int mode, int var,
                                    float& min, float& max);
// In the SURFACE mode the range on every axis whose iso-surface variable
// takes its values from var; 1 when any axis changed (its window added to
// changedWindows). 0 in other modes.
int setVariableRangeInSurfaceWindows(ViewModel& model, const VariableSet& variables, int mode, int var, float min,
                                     float max, RedrawRequest& changedWindows);

// The display ranges of the view model given; the windows a new range
// changed are owed a redraw through owe.
class WindowDisplayRanges final : public DisplayRanges {
 public:
  WindowDisplayRanges(ViewModel& model, std::function<void(const RedrawRequest& changed)> owe)
      : model_(model), owe_(std::move(owe)) {}
  void range(const VariableSet& variables, int variable, int viewMode, float& min, float& max) override;
  void setRange(const VariableSet& variables, int variable, int viewMode, float min, float max) override;

 private:
  ViewModel& model_;
  std::function<void(const RedrawRequest& changed)> owe_;
};

}  // namespace qel
