#pragma once
// A small collection open without a main window for the tests of the data
// windows: stations of depth, temperature, salinity and oxygen written
// through the collection's own writers, every station in the valid-station
// list, the view model reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/views/model/view_model.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_stations.h"
#include "tests/support/missing_value.h"

namespace qel::test {


// One station: position, type, bottom depth and its samples (xmiss where a
// value is missing; an empty column leaves the variable out).
struct StationData {
  float lon = 0.0f, lat = 0.0f;
  const char* type = "B";
  float bottom = 0.0f;
  std::vector<float> depth, temperature, salinity, oxygen;
};

class WindowDataTest : public ::testing::Test {
 protected:
  WindowDataTest() : host(dir.path()), collection(host, host.currentStation()) { resetViewModel(); }
  ~WindowDataTest() override {
    collection.close(true);
    resetViewModel();
  }

  // Writes the stations, opens the collection and lists every station as valid.
  void openStations(const std::vector<StationData>& stations) {
    const std::string base = dir.file("data");
    {
      HeadlessCollectionHost writerHost(dir.path());
      RCollection c(writerHost, writerHost.currentStation());
      c.paths.setBasePath(base);
      c.writable = 1;
      c.type = "HYD";  // the deepest sample depth kept in the header
      VariableDef list[5];
      setVariableLabel(list[1], "Depth [m]", 6, 0);
      setVariableLabel(list[2], "Temperature [~$d~#C]", 7, 3);
      setVariableLabel(list[3], "Salinity [psu]", 7, 3);
      setVariableLabel(list[4], "Oxygen [umol/kg]", 7, 1);
      ASSERT_EQ(c.createCollectionWithVariables(list, 4), 0);
      ASSERT_EQ(c.openStationFiles("", 1), 0);
      RStation st;
      ASSERT_TRUE(c.beginChange());
      for (const StationData& s : stations) writeStation(c, st, s);
      ASSERT_TRUE(c.commitChange(""));
      c.close(true);
    }
    ASSERT_EQ(collection.openFile(base + ".var"), 0);
    for (int n = 1; n <= collection.stationCount; ++n) {
      StationHeader h;
      int16_t counts[kStationVarSlots] = {};
      ASSERT_EQ(collection.readStationHeader(n, &h, counts), 0);
      ASSERT_TRUE(collection.appendValidStation({n, 0, 0, h.lon, h.lat}));
    }
    collection.selection.validCount = collection.stationCount;
  }

  void pickStations(std::initializer_list<int> stations) {
    for (int n : stations) ASSERT_TRUE(picked().append({n, n, 1.0f, 0.0f}));
  }
  PickedStations& picked() { return host.currentStation().picked(); }

  TempDir dir;
  HeadlessCollectionHost host;
  RCollection collection;

 private:
  static void writeStation(RCollection& c, RStation& st, const StationData& s) {
    startTestStation(st, "T1", c.stationCount + 1, s.type, s.lon, s.lat, 2001, 3, 12);
    st.header.bottomDepth = s.bottom;
    const int samples = static_cast<int>(s.depth.size());
    const std::vector<float>* columns[4] = {&s.depth, &s.temperature, &s.salinity, &s.oxygen};
    st.count[1] = static_cast<int16_t>(samples);
    int next = 0;
    for (int v = 1; v <= 4; ++v) {
      const std::vector<float>& column = *columns[v - 1];
      if (column.empty()) continue;
      st.start[v] = next;
      st.count[v] = static_cast<int16_t>(samples);
      for (int i = 0; i < samples; ++i) {
        st.values[static_cast<size_t>(next + i)] = column[static_cast<size_t>(i)];
        st.flags[static_cast<size_t>(next + i)] = 0;
      }
      next += samples;
    }
    st.header.valueCount = next;
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
};

}  // namespace qel::test
