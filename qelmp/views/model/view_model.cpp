#include "qelmp/views/model/view_model.h"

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

bool ViewModel::findWindow(const WindowSettings& w, int& mode, int& n) const {
  for (int slot = 0; slot < kWindowModes * kMaxWindows; ++slot) {
    if (&windows[slot] != &w) continue;
    mode = slot / kMaxWindows;
    n = slot % kMaxWindows + 1;
    return true;
  }
  return false;
}

// Made anew in the same place: a fresh block of this size costs more than
// clearing the one there is.
void resetViewModel() {
  ViewModel* model = instance().get();
  std::destroy_at(model);
  std::construct_at(model);
}

}  // namespace qel
