#pragma once
// Small collections on disk for the command tests, written through the
// collection store's own writers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/test_stations.h"

namespace qel::test {

// A closed collection at base (without ".var") of stations 1..count with
// depth, temperature and salinity at two depths; the stations in `empty`
// hold depths only; position(n) gives station n's longitude and latitude
// (default 330 + n, -20 + n). tempDir must exist.
inline void makeCollection(const std::string& tempDir, const std::string& base, int count,
                           const std::set<int>& empty = {},
                           const std::function<std::pair<float, float>(int)>& position = {}) {
  HeadlessCollectionHost host(tempDir);
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(base);
  c.writable = 1;
  VariableDef list[4];
  setVariableLabel(list[1], "Depth [m]", 6, 0);
  setVariableLabel(list[2], "Temperature [~$d~#C]", 7, 2);
  setVariableLabel(list[3], "Salinity [psu]", 7, 3);
  ASSERT_EQ(c.createCollectionWithVariables(list, 3), 0);
  ASSERT_EQ(c.openStationFiles("", 1), 0);
  RStation st;
  ASSERT_TRUE(c.beginChange());
  for (int n = 1; n <= count; ++n) {
    const auto [lon, lat] = position ? position(n) : std::pair<float, float>(330.0f + n, -20.0f + n);
    startTestStation(st, "A24", n, "B", lon, lat, 1998, 7, 14);
    const bool hollow = empty.count(n) != 0;
    const float columns[3][2] = {{10.0f, 20.0f},
                                 {hollow ? bromlet::xmiss : 5.0f, hollow ? bromlet::xmiss : 4.0f},
                                 {hollow ? bromlet::xmiss : 35.0f, hollow ? bromlet::xmiss : 34.9f}};
    st.count[1] = 2;
    for (int v = 1; v <= 3; ++v) {
      st.start[v] = 2 * (v - 1);
      for (int i = 0; i < 2; ++i) {
        st.values[2 * (v - 1) + i] = columns[v - 1][i];
        st.flags[2 * (v - 1) + i] = 0;
      }
      if (v > 1) st.count[v] = hollow ? 0 : 2;
    }
    st.header.valueCount = 6;
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
  ASSERT_TRUE(c.commitChange(""));
  c.close(true);
}

// One station of makeProfileCollection: position, type and its samples of
// depth, temperature and salinity (xmiss where a value is missing); the
// date and depths of its header.
struct ProfileSpec {
  float lon = 0.0f, lat = 0.0f;
  const char* type = "B";
  std::vector<float> depth, temperature, salinity;
  int year = 1991, month = 9, day = 3;
  float bottomDepth = 0.0f, deepestDepth = 0.0f;
};

// A closed collection at base of the stations, with the variables
// "Depth [m]" (1), "Temperature [~$d~#C]" (2) and "Salinity [psu]" (3).
inline void makeProfileCollection(const std::string& tempDir, const std::string& base,
                                  const std::vector<ProfileSpec>& stations) {
  HeadlessCollectionHost host(tempDir);
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(base);
  c.writable = 1;
  VariableDef list[4];
  setVariableLabel(list[1], "Depth [m]", 6, 0);
  setVariableLabel(list[2], "Temperature [~$d~#C]", 7, 2);
  setVariableLabel(list[3], "Salinity [psu]", 7, 3);
  ASSERT_EQ(c.createCollectionWithVariables(list, 3), 0);
  ASSERT_EQ(c.openStationFiles("", 1), 0);
  RStation st;
  int n = 0;
  ASSERT_TRUE(c.beginChange());
  for (const ProfileSpec& spec : stations) {
    startTestStation(st, "P16", ++n, spec.type, spec.lon, spec.lat, spec.year, spec.month, spec.day);
    st.header.bottomDepth = spec.bottomDepth;
    st.header.deepestDepth = spec.deepestDepth;
    const int samples = static_cast<int>(spec.depth.size());
    const std::vector<float>* columns[3] = {&spec.depth, &spec.temperature, &spec.salinity};
    st.count[1] = static_cast<int16_t>(samples);
    for (int v = 1; v <= 3; ++v) {
      st.start[v] = samples * (v - 1);
      st.count[v] = static_cast<int16_t>(samples);
      for (int i = 0; i < samples; ++i) {
        st.values[static_cast<size_t>(samples * (v - 1) + i)] = (*columns[v - 1])[static_cast<size_t>(i)];
        st.flags[static_cast<size_t>(samples * (v - 1) + i)] = 0;
      }
    }
    st.header.valueCount = 3 * samples;
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
  ASSERT_TRUE(c.commitChange(""));
  c.close(true);
}

// A closed collection at base of the variables labelled `labels` (1..n)
// holding one station per entry of `stations`: its position and each
// variable's samples (stations[k].columns[v - 1] of variable v).
struct ColumnStation {
  float lon = 0.0f, lat = 0.0f;
  std::vector<std::vector<float>> columns;
};
inline void makeColumnCollection(const std::string& tempDir, const std::string& base,
                                 const std::vector<std::string>& labels, const std::vector<ColumnStation>& stations) {
  HeadlessCollectionHost host(tempDir);
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(base);
  c.writable = 1;
  std::vector<VariableDef> list(labels.size() + 1);
  for (size_t v = 1; v < list.size(); ++v) setVariableLabel(list[v], labels[v - 1], 7, 1);
  ASSERT_EQ(c.createCollectionWithVariables(list.data(), static_cast<int>(labels.size())), 0);
  ASSERT_EQ(c.openStationFiles("", 1), 0);
  RStation st;
  ASSERT_TRUE(c.beginChange());
  int n = 0;
  for (const ColumnStation& station : stations) {
    ++n;
    startTestStation(st, "CM1", n, "B", station.lon, station.lat, 1993, 1, n);
    int at = 0;
    for (size_t v = 1; v <= station.columns.size(); ++v) {
      const std::vector<float>& values = station.columns[v - 1];
      st.start[v] = at;
      st.count[v] = static_cast<int16_t>(values.size());
      for (const float value : values) {
        st.values[static_cast<size_t>(at)] = value;
        st.flags[static_cast<size_t>(at++)] = 0;
      }
    }
    st.header.valueCount = at;
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
  ASSERT_TRUE(c.commitChange(""));
  c.close(true);
}

}  // namespace qel::test
