#include "qelmp/views/view_model.h"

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

void resetViewModel() { instance() = std::make_unique<ViewModel>(); }

}  // namespace qel
