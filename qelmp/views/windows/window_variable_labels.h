#pragma once
// What every axis of the data windows of each mode's layout shows, by the
// label of its variable.
// Deleting a derived or an iso-surface variable moves the ones after it
// down the list, so an axis may show another variable under the same
// number: taken before such a change and compared after it, the labels
// tell which axes must find their ranges anew.
#include <string>
#include <vector>

namespace qel {

class RCollection;
struct RedrawRequest;
struct ViewModel;

class WindowVariableLabels {
 public:
  WindowVariableLabels(const ViewModel& model, const RCollection& collection);

  // Gives every axis whose variable is another one now an automatic range
  // again, its window added to changedWindows; the number of such axes.
  int resetChangedRanges(ViewModel& model, const RCollection& collection, RedrawRequest& changedWindows) const;

 private:
  std::vector<std::string> labels_;  // mode by mode, window by window, axis by axis
};

}  // namespace qel
