#pragma once
// The library started once for the whole fuzzing run: initBromlet makes and
// zeroes its work buffers and asks the system who and where it runs, which
// would take most of an input's time. Each input starts from the drawing
// state initBromlet leaves.
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"

namespace qel::fuzz {

inline void startLibraryCase() {
  static const bool started = bromlet::initBromlet(nullptr) != 0;
  if (!started) __builtin_trap();
  bromlet::InitCGS(nullptr, &bromlet::mCGS);
  bromlet::hBP = bromlet::kBlackPen;
  bromlet::hBB = bromlet::kBlackBrush;
}

}  // namespace qel::fuzz
