#pragma once
// main() of the benchmarks that draw: the Qt application object on the
// offscreen platform (unless the environment names another) around the runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

inline int runGuiBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
