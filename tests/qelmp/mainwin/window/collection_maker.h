#pragma once
// Small collections on disk for the command tests, written through the
// collection store's own writers.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "bromlet/constants.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

// A closed collection at base (without ".var") of stations 1..count with
// depth, temperature and salinity at two depths; the stations in `empty`
// hold depths only; position(n) gives station n's longitude and latitude
// (default 330 + n, -20 + n). tempDir must exist.
inline void makeCollection(const std::string& tempDir, const std::string& base, int count,
                           const std::set<int>& empty = {},
                           const std::function<std::pair<float, float>(int)>& position = {}) {
  HeadlessCollectionHost host(tempDir);
  RCollection c(host);
  c.setBasePath(base);
  c.writable = 1;
  VariableDef list[4];
  setVariableLabel(list[1], "Depth [m]", 6, 0);
  setVariableLabel(list[2], "Temperature [~$d~#C]", 7, 2);
  setVariableLabel(list[3], "Salinity [psu]", 7, 3);
  ASSERT_EQ(c.createCollectionWithVariables(list, 3), 0);
  ASSERT_EQ(c.openStationFiles("", 1), 0);
  RStation st;
  for (int n = 1; n <= count; ++n) {
    st.clear();
    st.header = StationHeader{};
    setHeaderText(st.header.cruise, sizeof st.header.cruise, "A24");
    setHeaderText(st.header.station, sizeof st.header.station, std::to_string(n).c_str());
    setHeaderText(st.header.type, sizeof st.header.type, "B");
    const auto [lon, lat] = position ? position(n) : std::pair<float, float>(330.0f + n, -20.0f + n);
    st.header.lon = lon;
    st.header.lat = lat;
    st.header.year = 1998;
    st.header.month = 7;
    st.header.day = 14;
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
  ASSERT_EQ(c.writeVarFile(c.basePath), 0);
  c.close(true);
}

// A closed collection at base of the WHP bottle variables with the public
// bottle file at path imported into it, its inventory written.
inline void importPublicBottleFile(const std::string& tempDir, const std::string& base, const std::string& path,
                                   ScriptedPrompter& prompter) {
  HeadlessCollectionHost host(tempDir);
  RCollection imported(host);
  imported.setBasePath(base);
  imported.writable = 1;
  imported.type = "HYD";
  int count = 0;
  setWhpBottleVariables(imported.vars.data(), &count);
  imported.storedVarCount = imported.varCount = count;
  ASSERT_EQ(imported.writeVarFile(imported.basePath), 0);
  ASSERT_EQ(imported.openStationFiles("", 1), 0);
  prompter.answer("&Yes");  // go on with the WHP labels
  CollectionImport import(imported);
  RStation work;
  import.importWhpBottle(path, 0, work, kImportWhpBottleFile);
  imported.cruiseCount = imported.checkInventory(1);
  imported.close(true);
}

}  // namespace qel::test
