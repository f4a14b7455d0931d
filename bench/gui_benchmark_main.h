#pragma once
// main() of the benchmarks that draw: the Qt application object on the
// offscreen platform (unless the environment names another) around the runs.
// What the benchmarks keep from one run to the next and needs the
// application object (a window, a host with one) is kept by
// keptWhileApplicationRuns, which destroys it before the application object
// goes: a static of its own would be destroyed after it, inside the
// widgets' destructors.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt_thread_pool.h"

// What runGuiBenchmarks destroys once the runs are over, latest first.
inline std::vector<std::function<void()>>& releasedBeforeApplication() {
  static std::vector<std::function<void()>> releases;
  return releases;
}

// The one T of the program, made at the first call, destroyed before the
// application object.
template <class T>
T& keptWhileApplicationRuns() {
  static std::unique_ptr<T> kept;
  if (!kept) {
    kept = std::make_unique<T>();
    releasedBeforeApplication().push_back([] { kept.reset(); });
  }
  return *kept;
}

inline int runGuiBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& releases = releasedBeforeApplication();
  while (!releases.empty()) {
    releases.back()();
    releases.pop_back();
  }
  qel::platform::endQtThreadPool();
  return 0;
}
