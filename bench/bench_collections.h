#pragma once
// Collections for benchmarks, written once into the temporary directory and
// kept there for later runs.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
  qel::RCollection c(host);
  c.setBasePath(path);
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
