#pragma once
// Collections for benchmarks, written once into the temporary directory and
// kept there for later runs.
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"

// A variable of a benchmark collection: its label, width and decimals.
struct BenchVariable {
  const char* label;
  int width, decimals;
};

// The base path (without ".var") of the collection `name` in `folder` of
// the temporary directory, made when missing: the variables, and station
// 1..count as fill(n, station) gives it (the station comes emptied).
inline std::string benchCollection(const std::string& folder, const std::string& name,
                                   const std::vector<BenchVariable>& variables, int count,
                                   const std::function<void(int, qel::RStation&)>& fill) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / folder;
  fs::create_directories(dir);
  const std::string path = (dir / name).string();
  if (fs::exists(path + ".hob")) return path;
  qel::HeadlessCollectionHost host(dir.string() + "/");
  qel::RCollection c(host, host.currentStation());
  c.paths.setBasePath(path);
  c.writable = 1;
  std::vector<qel::VariableDef> list(variables.size() + 1);
  for (size_t v = 0; v < variables.size(); ++v)
    qel::setVariableLabel(list[v + 1], variables[v].label, variables[v].width, variables[v].decimals);
  c.createCollectionWithVariables(list.data(), static_cast<int>(variables.size()));
  c.openStationFiles("", 1);
  qel::RStation st;
  c.beginChange();
  for (int n = 1; n <= count; ++n) {
    st.clear();
    st.header = qel::StationHeader{};
    fill(n, st);
    c.writeStation(0, &st, 0);
  }
  c.commitChange("");
  c.close(true);
  return path;
}

// 10^6 stations of one sample each (depth 10 m, temperature 5), cruise
// "A24", labels 0..999 over and over, dated 7/14/1998, at random places of
// the globe (latitudes -85..85): the collection of the benchmarks of the
// station map and of the exports of a million stations.
inline const std::string& millionStationCollection() {
  static const std::string base = [] {
    std::mt19937 random(3);
    return benchCollection("qel_station_map_bench", "million", {{"Depth [m]", 6, 0}, {"Temperature [~$d~#C]", 7, 2}},
                           benchSize(1000000), [&](int n, qel::RStation& st) {
                             qel::setHeaderText(st.header.cruise, sizeof st.header.cruise, "A24");
                             qel::setHeaderText(st.header.station, sizeof st.header.station,
                                                std::to_string(n % 1000).c_str());
                             qel::setHeaderText(st.header.type, sizeof st.header.type, "B");
                             st.header.lon = static_cast<float>(random() % 36000) / 100.0f;
                             st.header.lat = static_cast<float>(random() % 17000) / 100.0f - 85.0f;
                             st.header.year = 1998;
                             st.header.month = 7;
                             st.header.day = 14;
                             st.count[1] = 1;
                             st.count[2] = 1;
                             st.start[1] = 0;
                             st.start[2] = 1;
                             st.values[0] = 10.0f;
                             st.values[1] = 5.0f;
                             st.flags[0] = st.flags[1] = 0;
                             st.header.valueCount = 2;
                           });
  }();
  return base;
}
