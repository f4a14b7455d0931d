#include "qelmp/views/model/view_model.h"

#include <cstdlib>
#include <memory>

namespace qel {

namespace {

// The tables hold several hundred kilobytes: kept on the heap.
std::unique_ptr<ViewModel>& instance() {
  static auto model = std::make_unique<ViewModel>();
  return model;
}

}  // namespace

ViewModel& viewModel() { return *instance(); }

void ViewModel::markWindowsShowing(int mode, int v) {
  if (mode < 0 || mode >= kWindowModes) return;
  for (int n = 1; n <= windowCounts[mode]; ++n) {
    WindowSettings& w = window(mode, n);
    if (std::abs(w.xVar) == v || std::abs(w.yVar) == v || std::abs(w.zVar) == v) w.redraw = 1;
  }
}

// Made anew in the same place: a fresh block of this size costs more than
// clearing the one there is.
void resetViewModel() {
  ViewModel* model = instance().get();
  std::destroy_at(model);
  std::construct_at(model);
}

}  // namespace qel
