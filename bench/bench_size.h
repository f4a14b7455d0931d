#pragma once
// The sizes the benchmarks run at. The test build runs each benchmark
// program once on a small case, so that a program that crashes at its start
// or at its exit fails a test (bench/CMakeLists.txt): with
// QEL_BENCH_SMALL in the environment every size is then a thousandth of its
// own, at least 10.
#include <algorithm>
#include <cstdlib>

inline int benchSize(int size) {
  static const bool small = std::getenv("QEL_BENCH_SMALL") != nullptr;
  return small ? std::max(size / 1000, 10) : size;
}
