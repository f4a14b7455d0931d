#pragma once
// The display range of a variable in the windows of the current layout, as
// the plot windows keep it: for the view modes below SURFACE the ranges of
// the windows' variables, in SURFACE those of the iso-surface variables.
namespace qel {

struct VariableSet;

class DisplayRanges {
 public:
  virtual ~DisplayRanges() = default;
  virtual void range(const VariableSet& variables, int variable, int viewMode, float& min, float& max) = 0;
  // Every window of the layout that shows the variable gets the range.
  virtual void setRange(const VariableSet& variables, int variable, int viewMode, float min, float max) = 0;
};

}  // namespace qel
