// Collection maintenance: deleting stations, sorting and condensing,
// changing the variable set, copying, renaming and deleting collections.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <algorithm>
#include <bit>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <cstring>
#include <map>
#include <random>

#include "bromlet/constants.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/inventory.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

struct StationData {
  const char* cruise;
  const char* label;
  const char* type;
  std::vector<std::vector<float>> columns;
};

// Five stations of two cruises, in arrival order.
const std::vector<StationData> kStations = {
    {"MT18", "10", "B", {{30, 10}, {3, 1}, {kMiss, kMiss}}},
    {"AB12", "7", "C", {{5, 15, 25}, {9, 8, 7}, {35, 35.1f, 35.2f}}},
    {"MT18", "2", "B", {{20}, {2}, {34}}},
    {"MT18", "33", "B", {{40}, {4}, {34.5f}}},
    {"MT18", "2", "B", {{25}, {2.5f}, {kMiss}}},
};

class MaintenanceTest : public CollectionTest {
 protected:
  // A closed collection holding the given stations, written through the collection.
  void makeCollection(const std::string& name, const std::vector<StationData>& stations = kStations) {
    RCollection c(*host, host->currentStation());
    c.paths.setBasePath(base(name));
    c.writable = 1;
    VariableDef list[4];
    setVariableLabel(list[1], "Depth [m]", 6, 0);
    setVariableLabel(list[2], "Temperature", 7, 2);
    setVariableLabel(list[3], "Salinity", 7, 3);
    ASSERT_EQ(c.createCollectionWithVariables(list, 3), 0);
    ASSERT_EQ(c.openStationFiles("", 1), 0);
    RStation st;
    ASSERT_TRUE(c.beginChange());
    for (const StationData& s : stations) {
      fillStation(st, s.cruise, s.label, s.type, 1, 2, s.columns);
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    ASSERT_TRUE(c.commitChange(""));
    ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  }
  // (cruise, label, first variable) of every station, in collection order.
  std::vector<std::string> listing(RCollection& c) {
    std::vector<std::string> out;
    RStation st;
    for (int n = 1; n <= c.stationCount; ++n) {
      EXPECT_EQ(c.readStation(n, &st, 0), 0);
      std::string row = std::string(st.header.cruise) + "/" + st.header.station + "/" + st.header.type + ":";
      for (const std::vector<float>& column : columnsOf(st, c.variables().storedVarCount)) {
        // The missing-value mark is far outside int in tenths.
        for (float x : column) {
          if (x == bromlet::xmiss) {
            row += " miss";
          } else {
            row += ' ';
            row += std::to_string(static_cast<int>(x * 10));
          }
        }
        row += ";";
      }
      out.push_back(row);
    }
    return out;
  }
  // The inventory and cruise ids that a sort wrote from the stations as it
  // wrote them are those that reading its files back gives.
  void expectInventoryOfTheFiles(RCollection& c, const std::string& name) {
    const std::string inventory = readFile(base(name) + ".inv"), ids = readFile(base(name) + ".cid");
    ASSERT_FALSE(inventory.empty());
    ASSERT_EQ(ids.size(), 4u * static_cast<size_t>(c.stationCount));
    c.checkInventory(1);
    EXPECT_EQ(readFile(base(name) + ".inv"), inventory);
    EXPECT_EQ(readFile(base(name) + ".cid"), ids);
  }
  // Every file of the scratch directory with its content.
  // The files of the directory, without the locks of the collections open.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.is_regular_file() && !isLock(e.path())) files[e.path().filename().string()] = readFile(e.path().string());
    return files;
  }
  static bool isLock(const fs::path& p) { return p.extension() == ".lock"; }
  std::vector<std::string> logLines(const std::string& name) {
    std::vector<std::string> lines;
    const std::string text = readFile(base(name) + ".log");
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(text.find("testhost ", start) + 9, end - text.find("testhost ", start) - 9));
    return lines;
  }
};

TEST_F(MaintenanceTest, DeleteTwoThenSortAndCondenseThenReopen) {
  makeCollection("scenario");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("scenario") + ".var"), 0);
  ASSERT_EQ(c.stationCount, 5);
  const auto dobSize = fs::file_size(base("scenario") + ".dob");

  // Stations 2 and 4 are the selected ones.
  c.appendValidStation({2, 0, 0, 0, 0});
  c.appendValidStation({4, 0, 0, 0, 0});
  prompts.answer("&Yes");
  EXPECT_EQ(c.deleteSelectedStations(), 2);
  EXPECT_EQ(prompts.prompts().back().text, "Really want to delete 2 stations?");
  EXPECT_EQ(prompts.prompts().back().caption, "Confirm Deletion ...");
  EXPECT_EQ(c.stationCount, 3);
  EXPECT_EQ(fs::file_size(base("scenario") + ".dob"), dobSize) << "deleting leaves the data file alone";
  EXPECT_NE(readFile(base("scenario") + ".var").find("     Nstat: 3\n"), std::string::npos);
  EXPECT_EQ(c.cruiseCount, 1) << "the inventory is rebuilt";
  EXPECT_EQ(listing(c), (std::vector<std::string>{"MT18/10/B: 300 100; 30 10;;", "MT18/2/B: 200; 20; 340;",
                                                  "MT18/2/B: 250; 25;;"}));

  RStation work;
  EXPECT_EQ(c.sortAndCondense(&work), 1);
  EXPECT_LT(fs::file_size(base("scenario") + ".dob"), dobSize);
  EXPECT_EQ(fs::file_size(base("scenario") + ".dob"), 5u * (4 + 3 + 2));
  const auto sorted = listing(c);
  EXPECT_EQ(sorted[2], "MT18/10/B: 300 100; 30 10;;");
  EXPECT_NE(sorted[0].find("MT18/2/B"), std::string::npos);
  EXPECT_EQ(logLines("scenario"), (std::vector<std::string>{"CREATE", "DELETE 2 Stations", "SORTCONDENSE"}));

  c.close(true);
  RCollection reopened(*host, host->currentStation());
  ASSERT_EQ(reopened.openFile(base("scenario") + ".var"), 0);
  EXPECT_EQ(listing(reopened), sorted);
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (!isLock(e.path())) {
      EXPECT_EQ(e.path().filename().string().find(".scenario."), std::string::npos) << "leftover " << e.path();
    }
  }
}

// The order of the file steps of a sort: what the journal names is on the
// disk before the journal's rename makes the change the collection's, and
// the files of each commit wait for the disk together, not one after the
// other.
TEST_F(MaintenanceTest, SortPutsItsFilesOnTheDiskTogetherBeforeTheJournalNamesThem) {
  makeCollection("steps");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("steps") + ".var"), 0);
  std::vector<std::pair<std::string, std::string>> steps;  // step, file name
  setFileStepHook([&](const char* step, const std::string& path) {
    steps.emplace_back(step, fs::path(path).filename().string());
  });
  RStation work;
  const int sorted = c.sortAndCondense(&work);
  setFileStepHook(nullptr);
  ASSERT_EQ(sorted, 1);
  auto find = [&](const std::string& step, auto matches) {
    return std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.first == step && matches(s.second); }) -
           steps.begin();
  };
  auto endsWith = [](const std::string& name, const std::string& end) {
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  auto rebuilt = [&](const char* ext) {
    return [&, ext](const std::string& n) { return n.find(".steps.rebuild") == 0 && endsWith(n, ext); };
  };
  auto journalCopy = [&](const std::string& n) { return n.find("..steps.swap.") == 0 && endsWith(n, ".qelnew"); };
  auto named = [](const std::string& name) { return [name](const std::string& n) { return n == name; }; };
  const auto end = static_cast<std::ptrdiff_t>(steps.size());
  const auto journalRenamed = find("rename", named(".steps.swap"));
  ASSERT_LT(journalRenamed, end);
  const auto dataSynced = find("sync", rebuilt(".dob"));
  const auto headersSynced = find("sync", rebuilt(".hob"));
  const auto journalSynced = find("sync", journalCopy);
  for (auto synced : {dataSynced, headersSynced, journalSynced}) EXPECT_LT(synced, journalRenamed);
  // Between two syncs of one wait, only the flushes of the other files.
  auto oneWait = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
    for (auto k = std::min(a, b); k <= std::max(a, b); ++k)
      if (steps[k].first != "sync" && steps[k].first != "flush") return false;
    return true;
  };
  EXPECT_TRUE(oneWait(dataSynced, journalSynced)) << "the rebuilt files and the journal";
  EXPECT_GT(find("rename", named("steps.dob")), journalRenamed);
  EXPECT_GT(find("rename", named("steps.hob")), journalRenamed);

  // The rebuilt inventory and its cruise ids: on the disk together, in the
  // same wait as the station files, before the journal names them; the ids
  // in place first.
  const auto idsSynced = find("sync", rebuilt(".cid"));
  const auto inventorySynced = find("sync", rebuilt(".inv"));
  ASSERT_LT(idsSynced, end);
  ASSERT_LT(inventorySynced, end);
  EXPECT_TRUE(oneWait(dataSynced, idsSynced)) << "the inventory's ids and the rebuilt files";
  EXPECT_TRUE(oneWait(dataSynced, inventorySynced)) << "the inventory and the rebuilt files";
  for (auto synced : {idsSynced, inventorySynced}) EXPECT_LT(synced, journalRenamed);
  EXPECT_LT(find("rename", named("steps.cid")), find("rename", named("steps.inv")));
  EXPECT_GT(find("rename", named("steps.cid")), journalRenamed);
}

// Sort and Condense stores each station as writing it again would: stored
// bytes changed behind the collection's back show it. A salinity block of
// nothing but missing values is dropped, a value made missing leaves its
// variable's count one less, a type of "*" becomes "B", a longitude west of
// 0 is kept east of it, and the deepest depth of a hydrographic collection
// is the last depth; the untouched stations keep every byte of their blocks.
TEST_F(MaintenanceTest, SortStoresEachStationAsWritingItAgainWould) {
  makeCollection("rewritten", {{"CR", "1", "B", {{10, 20, 30}, {5, 4, 3}, {35, 34.9f, 34.8f}}},
                               {"CR", "2", "B", {{10, 20, 30}, {6, 5, 4}, {35.1f, 35, 34.9f}}},
                               {"CR", "3", "B", {{10, 20}, {7, 6}, {35.2f, 35.1f}}},
                               {"CR", "4", "B", {{10, 20}, {8, 7}, {35.3f, 35.2f}}}});
  constexpr size_t kRecord = 80 + 2 * 3;
  std::string hob = readFile(base("rewritten") + ".hob"), dob = readFile(base("rewritten") + ".dob");
  const auto record = [&](int n) { return hob.data() + 6 + kRecord * static_cast<size_t>(n - 1); };
  const auto block = [&](int n) {
    int32_t offset;
    std::memcpy(&offset, record(n) + 72, 4);
    return dob.data() + offset;
  };
  const float missing = kMiss, west = -30.5f;
  for (int i = 0; i < 3; ++i) std::memcpy(block(1) + 4 * (6 + i), &missing, 4);  // station 1: salinity gone
  std::memcpy(block(2) + 4 * 4, &missing, 4);                                     // station 2: temperature at 20 m
  const float shallow = 0.0f;
  std::memcpy(record(2) + 56, &shallow, 4);                                       // and no deepest depth
  record(3)[42] = '*';                                                            // station 3: no type
  std::memcpy(record(4) + 44, &west, 4);                                          // station 4: west of 0
  writeFile(base("rewritten") + ".hob", hob);
  writeFile(base("rewritten") + ".dob", dob);

  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("rewritten") + ".var"), 0);
  ASSERT_EQ(c.type, "HYD") << "a collection made from a list of variables is hydrographic";
  RStation work;
  ASSERT_EQ(c.sortAndCondense(&work), 1);
  ASSERT_EQ(c.stationCount, 4);
  // Station 3, of type "*" when the inventory was made, has a record of
  // its own, after the three of type "B".
  std::map<std::string, RStation> stations;
  std::string order;
  for (int n = 1; n <= 4; ++n) {
    RStation st;
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    order += st.header.station;
    stations[st.header.station] = st;
  }
  EXPECT_EQ(order, "1243");
  EXPECT_EQ(stations["1"].count[3], 0);
  EXPECT_EQ(stations["1"].start[3], -1);
  EXPECT_EQ(stations["1"].header.valueCount, 6);
  EXPECT_EQ(stations["2"].count[2], 2);
  EXPECT_EQ(stations["2"].getValue(2, 1, 0.0f), kMiss);
  EXPECT_EQ(stations["2"].count[3], 3);
  EXPECT_STREQ(stations["3"].header.type, "B");
  EXPECT_EQ(stations["4"].header.lon, 329.5f);
  for (const auto& [label, st] : stations) EXPECT_EQ(st.header.deepestDepth, label <= "2" ? 30.0f : 20.0f) << label;
  // The data file holds the blocks in order, station 1 without its salinity.
  EXPECT_EQ(fs::file_size(base("rewritten") + ".dob"), 5u * (6 + 9 + 6 + 6));
  const std::string sortedData = readFile(base("rewritten") + ".dob");
  EXPECT_EQ(sortedData.substr(5 * (6 + 9), 5 * 6), std::string(block(4), 5 * 6)) << "station 4 as it was stored";
  expectInventoryOfTheFiles(c, "rewritten");
}

TEST_F(MaintenanceTest, SortOrdersByInventoryThenLabelNumber) {
  makeCollection("order", {{"ZZ", "10", "B", {{1}, {1}, {1}}},
                           {"AA", "5", "C", {{1}, {1}, {1}}},
                           {"ZZ", "2", "B", {{2}, {2}, {2}}},
                           {"ZZ", "A17", "B", {{3}, {3}, {3}}},
                           {"AA", "3", "B", {{1}, {1}, {1}}},
                           {"ZZ", "33", "B", {{4}, {4}, {4}}},
                           {"ZZ", "2", "B", {{5}, {5}, {5}}}});
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("order") + ".var"), 0);
  RStation work;
  ASSERT_EQ(c.sortAndCondense(&work), 1);
  std::vector<std::string> labels;
  RStation st;
  for (int n = 1; n <= c.stationCount; ++n) {
    c.readStation(n, &st, 0);
    labels.push_back(std::string(st.header.cruise) + st.header.type + st.header.station);
  }
  ASSERT_EQ(labels.size(), 7u);
  EXPECT_EQ(labels[0].substr(0, 3), "AAC") << "inventory order: AA before ZZ";
  EXPECT_EQ(labels[1], "AAB3");
  EXPECT_EQ(labels[2], "ZZBA17") << "no number: key 0";
  EXPECT_EQ(labels[3], "ZZB2");
  EXPECT_EQ(labels[4], "ZZB2");
  EXPECT_EQ(labels[5], "ZZB10");
  EXPECT_EQ(labels[6], "ZZB33");
}

// Many cruises named alike but for their last characters, short and of
// the full length, each under two types: every inventory record keeps its
// own stations together, ordered by label number, and none is lost.
TEST_F(MaintenanceTest, SortKeepsApartCruisesNamedAlikeButForTheirLastCharacters) {
  std::mt19937 random(3);
  std::vector<std::string> cruises, labels(720);
  for (int k = 0; k < 60; ++k) {
    cruises.push_back("LONGCRUISE" + std::to_string(100 + k));
    cruises.push_back("A_CRUISE_NAMED_X" + std::to_string(1000 + k));
  }
  std::vector<StationData> stations;
  for (std::string& label : labels) {
    label = std::to_string(random() % 50);
    stations.push_back({cruises[random() % cruises.size()].c_str(), label.c_str(), random() % 2 ? "B" : "C",
                        {{10}, {static_cast<float>(stations.size())}, {34}}});
  }
  makeCollection("alike", stations);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("alike") + ".var"), 0);
  auto before = listing(c);
  RStation work;
  ASSERT_EQ(c.sortAndCondense(&work), 1);
  auto after = listing(c);
  std::map<std::string, std::pair<int, int>> lastOfGroup;  // (cruise, type) -> its last station and label
  RStation st;
  for (int n = 1; n <= c.stationCount; ++n) {
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    const std::string group = std::string(st.header.cruise) + "/" + st.header.type;
    const int label = std::stoi(st.header.station);
    if (const auto seen = lastOfGroup.find(group); seen != lastOfGroup.end()) {
      EXPECT_EQ(seen->second.first, n - 1) << "the stations of " << group << " lie together";
      EXPECT_LE(seen->second.second, label) << "station " << n;
    }
    lastOfGroup[group] = {n, label};
  }
  EXPECT_EQ(lastOfGroup.size(), c.cruises.size()) << "a record per cruise and type";
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "every station with every value";
}

// Many stations of several cruises, their blocks out of order in the data
// file (grown stations moved behind the others, holes left): every station
// comes out whole, grouped and ordered, its block packed behind the one
// before, whether the stations are held at once or a few at a time.
TEST_F(MaintenanceTest, SortOfManyScatteredStationsKeepsEveryStationWhole) {
  std::mt19937 random(3);
  std::vector<StationData> stations;
  const char* cruises[] = {"MT18", "AB12", "P16", "A24", "SR3"};
  for (int n = 0; n < 3000; ++n) {
    StationData s{cruises[random() % 5], nullptr, n % 4 ? "B" : "C", {{}, {}, {}}};
    const int samples = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < samples; ++i) {
      s.columns[0].push_back(static_cast<float>(10 * i + 5));
      s.columns[1].push_back(n % 7 == 0 ? kMiss : static_cast<float>(random() % 300) / 10);
      s.columns[2].push_back(static_cast<float>(340 + random() % 20) / 10);
    }
    stations.push_back(s);
  }
  std::vector<std::string> labels(stations.size());
  for (size_t n = 0; n < stations.size(); ++n) {
    labels[n] = n % 50 == 0 ? std::string(1, 'X').append(std::to_string(n)) : std::to_string(random() % 400);
    stations[n].label = labels[n].c_str();
  }
  makeCollection("many", stations);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("many") + ".var"), 0);
  RStation st;
  ASSERT_TRUE(c.beginChange());
  for (int n = 5; n <= c.stationCount; n += 10) {
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    ASSERT_EQ(c.writeStation(n, &st, 0), 0) << "rewritten in place";
  }
  for (int n = 1; n <= 300; ++n) {
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    const std::string cruise = st.header.cruise, label = st.header.station, type = st.header.type;
    // More samples than before: the station moves behind the others.
    fillStation(st, cruise.c_str(), label.c_str(), type.c_str(), 1, 2,
                {{1, 2, 3, 4, 5, 6, 7}, {n * 0.1f, 1, 2, 3, 4, 5, 6}, {34, 34, 34, 34, 34, 34, kMiss}});
    ASSERT_EQ(c.writeStation(n, &st, 0), 0);
  }
  ASSERT_TRUE(c.commitChange(""));
  ASSERT_EQ(c.checkInventory(1), c.cruiseCount);
  auto before = listing(c);

  std::sort(before.begin(), before.end());
  // Every station with every value, grouped as the inventory groups them
  // and by label number within a group, each block packed behind the one
  // before; the inventory follows the new order.
  auto expectSortedWhole = [&] {
    auto after = listing(c);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "every station with every value";
    int64_t packedEnd = 0;
    std::map<std::string, int> groupEnds;  // (cruise, type) -> last station of its run
    float lastKey = 0;
    for (int n = 1; n <= c.stationCount; ++n) {
      StationHeader h;
      ASSERT_EQ(c.readStationHeader(n, &h, nullptr), 0);
      EXPECT_EQ(h.dataOffset, packedEnd) << "station " << n;
      packedEnd += 5 * int64_t{h.valueCount};
      const std::string group = std::string(h.cruise) + "/" + h.type;
      const float key = std::isdigit(static_cast<unsigned char>(h.station[0])) ? std::stof(h.station) : 0.0f;
      const auto seen = groupEnds.find(group);
      if (seen != groupEnds.end()) {
        ASSERT_EQ(seen->second, n - 1) << "the stations of " << group << " lie together";
        EXPECT_LE(lastKey, key) << "station " << n;
      }
      groupEnds[group] = n;
      lastKey = key;
    }
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(base("many") + ".dob")), packedEnd);
    for (const CRUISEINFO& r : c.cruises) {
      StationHeader first, last;
      ASSERT_EQ(c.readStationHeader(r.firstStation, &first, nullptr), 0);
      ASSERT_EQ(c.readStationHeader(r.lastStation, &last, nullptr), 0);
      EXPECT_EQ(std::string(first.cruise) + first.type, std::string(r.label) + r.type);
      EXPECT_EQ(std::string(last.cruise) + last.type, std::string(r.label) + r.type);
    }
  };
  RStation work;
  // A few kilobytes of stations held at a time: the files read many times over.
  ASSERT_EQ(c.sortAndCondense(&work, 4096), 1);
  expectSortedWhole();
  expectInventoryOfTheFiles(c, "many");
  ASSERT_EQ(c.sortAndCondense(&work), 1) << "sorted again at once, with the inventory of the new order";
  expectSortedWhole();
  expectInventoryOfTheFiles(c, "many");
}

// How many stations a batch holds decides how often the files are read,
// never what is written: the files of a sort read a few stations at a time
// are those of a sort that holds them all.
TEST_F(MaintenanceTest, SortWritesTheSameFilesWhateverItHoldsAtOnce) {
  std::mt19937 random(5);
  std::vector<StationData> stations;
  std::vector<std::string> labels(2000);
  const char* cruises[] = {"MT18", "AB12", "P16"};
  for (size_t n = 0; n < labels.size(); ++n) {
    // Few label numbers: many stations of a cruise share theirs.
    labels[n] = std::to_string(random() % 60);
    const int samples = 1 + static_cast<int>(random() % 5);
    StationData s{cruises[random() % 3], labels[n].c_str(), "B", {{}, {}, {}}};
    for (int i = 0; i < samples; ++i) {
      s.columns[0].push_back(static_cast<float>(10 * i));
      s.columns[1].push_back(static_cast<float>(n % 97));
      s.columns[2].push_back(i == 2 ? kMiss : 34.0f + static_cast<float>(i));
    }
    stations.push_back(s);
  }
  std::map<std::string, std::string> sorted[2];
  const size_t held[2] = {2048, RCollection::kSortHeldBytes};
  for (int k = 0; k < 2; ++k) {
    const std::string name = "held" + std::to_string(k);
    makeCollection(name, stations);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(c.openFile(base(name) + ".var"), 0);
    RStation work;
    ASSERT_EQ(c.sortAndCondense(&work, held[k]), 1);
    c.close(true);
    for (const char* ext : {".hob", ".dob", ".inv", ".cid"}) sorted[k][ext] = readFile(base(name) + ext);
  }
  for (const auto& [ext, bytes] : sorted[0]) EXPECT_TRUE(bytes == sorted[1][ext]) << ext;
}

// Every byte the process's read calls gave so far (the kernel's count).
int64_t bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string field;
  int64_t bytes = 0;
  while (io >> field >> bytes)
    if (field == "rchar:") return bytes;
  return 0;
}

// 1500 stations of fewestSamples to 29 more samples in random order of
// their labels: station files of over a megabyte (30), of over four (180).
// labels: room for their labels.
std::vector<StationData> scatteredStations(std::vector<std::string>& labels, int fewestSamples = 30) {
  std::mt19937 random(7);
  std::vector<StationData> stations;
  labels.resize(1500);
  for (size_t n = 0; n < labels.size(); ++n) {
    labels[n] = std::to_string(random() % 1000);
    const int samples = fewestSamples + static_cast<int>(random() % 30);
    StationData s{n % 2 ? "AB12" : "P16", labels[n].c_str(), "B", {{}, {}, {}}};
    for (int i = 0; i < samples; ++i)
      for (auto& column : s.columns) column.push_back(static_cast<float>(10 * i + n % 7));
    stations.push_back(s);
  }
  return stations;
}

// A sort that holds few stations at once still reads the stations, in
// whatever order they come, a bounded number of times (the header file for
// the new order, each station file once, its own temporary copy once), not
// the station files once per batch: here some seventy batches of stations
// scattered over a data file of four read windows.
TEST_F(MaintenanceTest, SortReadsTheStationsABoundedNumberOfTimesWhateverTheOrder) {
  std::vector<std::string> labels;
  const std::vector<StationData> stations = scatteredStations(labels);
  makeCollection("scattered", stations);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("scattered") + ".var"), 0);
  const auto stationFiles =
      static_cast<double>(fs::file_size(base("scattered") + ".hob") + fs::file_size(base("scattered") + ".dob"));
  ASSERT_GT(stationFiles, 1e6);
  RStation work;
  const int64_t readBefore = bytesReadSoFar();
  ASSERT_EQ(c.sortAndCondense(&work, 16384), 1);
  EXPECT_LE(static_cast<double>(bytesReadSoFar() - readBefore) / stationFiles, 3.0) << "passes over the station files";
  EXPECT_EQ(c.stationCount, static_cast<int>(stations.size()));
}

// Another program cuts the data file short while the sort reads it (the
// whole collection at once, where the system holds the files): nothing
// ends the process, and the sort keeps the source as the other program left
// it and says so, whether the cut falls within a page (whose end then reads
// as zeros) or whole pages go.
TEST_F(MaintenanceTest, SortKeepsTheSourceWhenItsDataFileIsCutShortWhileItReads) {
  std::vector<std::string> labels;
  const std::vector<StationData> stations = scatteredStations(labels);
  for (const bool withinAPage : {true, false}) {
    const std::string name = withinAPage ? "cutinpage" : "cutpages";
    SCOPED_TRACE(name);
    makeCollection(name, stations);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(c.openFile(base(name) + ".var"), 0);
    const std::string dob = base(name) + ".dob";
    auto expected = snapshot();
    const size_t kept = withinAPage ? expected[name + ".dob"].size() - 100 : expected[name + ".dob"].size() / 3;
    expected[name + ".dob"].resize(kept);
    bool cut = false;
    // A few turns of events into the loop over the stations.
    host->onEvents = [&](int calls) {
      if (calls != 3) return;
      fs::resize_file(dob, kept);
      cut = true;
    };
    host->runStatus().setAbortFlag(false);
    RStation work;
    EXPECT_EQ(c.sortAndCondense(&work), 0);
    host->onEvents = nullptr;
    ASSERT_TRUE(cut);
    EXPECT_EQ(prompts.prompts().back().text,
              "Sorted collection contains fewer stations than source!\n\nOriginal source collection will be kept.");
    EXPECT_EQ(snapshot(), expected);
  }
}

// Batches of a few stations, batches large enough for their stations to be
// taken from the temporary file where the system holds them, and the whole
// collection at once.
// A sort that holds the files whole writes their blocks from where they
// lie, or from copies where the data file is several megabytes.
TEST_F(MaintenanceTest, SortWritesTheSameFilesInSmallAndLargeBatches) {
  for (const int fewestSamples : {30, 180}) {
    std::vector<std::string> labels;
    const std::vector<StationData> stations = scatteredStations(labels, fewestSamples);
    const size_t held[] = {16384, size_t{384} << 10, RCollection::kSortHeldBytes};
    std::map<std::string, std::string> sorted[std::size(held)];
    for (size_t k = 0; k < std::size(held); ++k) {
      const std::string name = "batches" + std::to_string(fewestSamples) + "_" + std::to_string(k);
      makeCollection(name, stations);
      RCollection c(*host, host->currentStation());
      ASSERT_EQ(c.openFile(base(name) + ".var"), 0);
      RStation work;
      ASSERT_EQ(c.sortAndCondense(&work, held[k]), 1) << held[k];
      c.close(true);
      for (const char* ext : {".hob", ".dob", ".inv", ".cid"}) sorted[k][ext] = readFile(base(name) + ext);
    }
    if (fewestSamples > 30) {
      ASSERT_GT(sorted[0][".dob"].size(), size_t{4} << 20);
    }
    for (size_t k = 1; k < std::size(held); ++k)
      for (const auto& [ext, bytes] : sorted[0])
        EXPECT_TRUE(bytes == sorted[k][ext]) << ext << ", held " << held[k] << ", " << fewestSamples << " samples";
  }
}

TEST_F(MaintenanceTest, SortKeepsTheSourceWhenAStationWouldBeLost) {
  makeCollection("short");
  // Station 3 loses its samples: a header of no values.
  std::string hob = readFile(base("short") + ".hob");
  const int record = 6 + 86 * 2;
  const int32_t zero = 0;
  std::memcpy(hob.data() + record + 76, &zero, 4);
  std::memset(hob.data() + record + 80, 0, 6);
  writeFile(base("short") + ".hob", hob);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("short") + ".var"), 0);
  const auto before = snapshot();
  RStation work;
  EXPECT_EQ(c.sortAndCondense(&work), 0);
  EXPECT_EQ(prompts.prompts().back().text,
            "Sorted collection contains fewer stations than source!\n\nOriginal source collection will be kept.");
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(host->runStatus().abortFlag());
}

// Sort and Condense copies sound stations as they are stored, past the
// reader: it must judge a stored station as the reader does, or the sorted
// collection holds a station that reading refuses.
TEST_F(MaintenanceTest, SortCopiesAsSoundExactlyTheStoredStationsTheReaderTakes) {
  struct Stored {
    const char* what;
    uint32_t valueBits;  // the temperature at 5 m as stored
    uint8_t flag;        // its quality flag
    bool sound;
  };
  const uint32_t wellFormed = std::bit_cast<uint32_t>(9.0f);
  const Stored table[] = {
      {"a plain value", wellFormed, kFlagGood, true},
      {"the worst defined flag", wellFormed, kFlagBad, true},
      {"a flag beyond the worst", wellFormed, kFlagBad + 1, false},
      {"the highest flag byte", wellFormed, 255, false},
      {"the missing-value mark", std::bit_cast<uint32_t>(kMiss), kFlagGood, true},
      {"the largest float", 0x7f7fffffu, kFlagGood, true},
      {"the smallest subnormal", 0x00000001u, kFlagGood, true},
      {"negative zero", 0x80000000u, kFlagGood, true},
      {"plus infinity", 0x7f800000u, kFlagGood, false},
      {"minus infinity", 0xff800000u, kFlagGood, false},
      {"a quiet NaN", 0x7fc00000u, kFlagGood, false},
      {"a signalling NaN", 0x7f800001u, kFlagGood, false},
  };
  for (size_t i = 0; i < std::size(table); ++i) {
    const Stored& row = table[i];
    SCOPED_TRACE(row.what);
    const std::string name = "sound" + std::to_string(i);
    makeCollection(name);
    // Station 2 (AB12 7): three samples of three variables, the
    // temperature at 5 m its fourth value.
    constexpr size_t kRecord = 80 + 2 * 3;
    std::string hob = readFile(base(name) + ".hob"), dob = readFile(base(name) + ".dob");
    int32_t offset;
    std::memcpy(&offset, hob.data() + 6 + kRecord + 72, 4);
    std::memcpy(dob.data() + offset + 4 * 3, &row.valueBits, 4);
    dob[static_cast<size_t>(offset) + 4 * 9 + 3] = static_cast<char>(row.flag);
    writeFile(base(name) + ".dob", dob);

    RCollection c(*host, host->currentStation());
    ASSERT_EQ(c.openFile(base(name) + ".var"), 0);
    RStation read;
    const bool readerTakes = c.readStation(2, &read, 0) == 0;
    EXPECT_EQ(readerTakes, row.sound);
    RStation work;
    EXPECT_EQ(c.sortAndCondense(&work), readerTakes ? 1 : 0);
    if (!readerTakes) continue;
    // The one station of cruise AB12, wherever the sort put it.
    RStation sorted;
    for (int n = 1; n <= c.stationCount; ++n) {
      ASSERT_EQ(c.readStation(n, &sorted, 0), 0);
      if (std::string(sorted.header.cruise) == "AB12") break;
    }
    ASSERT_STREQ(sorted.header.cruise, "AB12");
    EXPECT_EQ(std::bit_cast<uint32_t>(sorted.getValue(2, 0, 0.0f)), row.valueBits);
    EXPECT_EQ(sorted.flags[static_cast<size_t>(sorted.start[2])], row.flag);
  }
}

TEST_F(MaintenanceTest, AbortedSortLeavesEverythingAsItWas) {
  makeCollection("abort");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("abort") + ".var"), 0);
  const auto before = snapshot();
  host->onEvents = [&](int) { host->runStatus().setAbortFlag(true); };
  prompts.answer("&Yes");
  RStation work;
  EXPECT_EQ(c.sortAndCondense(&work), 0);
  EXPECT_EQ(prompts.prompts()[0].text, "Really want to abort?");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(MaintenanceTest, ARealCollectionNamedTrgIsNeverTouched) {
  makeCollection("TRG");
  makeCollection("work");
  const std::string trg = readFile(base("TRG") + ".hob") + readFile(base("TRG") + ".var");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("work") + ".var"), 0);
  RStation work;
  ASSERT_EQ(c.sortAndCondense(&work), 1);
  VariableDef same[kVariableSlots];
  for (int v = 1; v <= 3; ++v) {
    same[v] = c.variables().vars[v];
    same[v].param = v;
  }
  ASSERT_EQ(c.changeVariableSet(&work, same, 3), 1);
  EXPECT_EQ(readFile(base("TRG") + ".hob") + readFile(base("TRG") + ".var"), trg);
}

// Stops the child process at one stage of replacing the files, as a crash would.
void sortAndStopAt(CollectionTest& t, HeadlessCollectionHost& host, const std::string& file, const std::string& stage,
                   int stopAtCall) {
  const pid_t child = fork();
  if (child == 0) {
    RCollection c(host, host.currentStation());
    if (c.openFile(file) != 0) _exit(2);
    int calls = 0;
    c.setRebuildInterruption([&](const std::string& s) {
      if (s == stage && ++calls == stopAtCall) _exit(0);
    });
    RStation work;
    c.sortAndCondense(&work);
    _exit(3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << stage;
  ASSERT_EQ(WEXITSTATUS(status), 0) << stage;
}

TEST_F(MaintenanceTest, InterruptedSortAndCondenseLeavesACompleteCollection) {
  const std::pair<const char*, int> stops[] = {{"written", 1}, {"journal", 1}, {"renamed", 1},
                                               {"renamed", 2}, {"renamed", 3}, {"renamed", 4}};
  for (auto [stage, call] : stops) {
    const std::string name = std::string("crash_") + stage + std::to_string(call);
    makeCollection(name);
    std::vector<std::string> original;
    {
      RCollection c(*host, host->currentStation());
      ASSERT_EQ(c.openFile(base(name) + ".var"), 0);
      original = listing(c);
    }
    sortAndStopAt(*this, *host, base(name) + ".var", stage, call);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(c.openFile(base(name) + ".var"), 0) << stage;
    ASSERT_EQ(c.stationCount, 5) << stage;
    auto now = listing(c);
    const bool finished = std::string(stage) != "written";
    EXPECT_EQ(now != original, finished) << stage << ": the sorted order only once the renames began";
    EXPECT_EQ(now[0].substr(0, 4), finished ? "AB12" : "MT18");
    std::sort(now.begin(), now.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(now, original) << stage << " " << call;
    // Its inventory and cruise ids are those of the order it holds.
    const auto inventory = [](const RCollection& r) {
      std::vector<std::string> lines;
      for (const CRUISEINFO& record : r.cruises)
        lines.push_back(formatCruiseInfoLine(record, r.variables().storedVarCount));
      return lines;
    };
    const std::vector<std::string> found = inventory(c);
    const std::vector<int32_t> ids = c.readCruiseIds(0);
    c.checkInventory(1);
    EXPECT_EQ(found, inventory(c)) << stage << " " << call;
    EXPECT_EQ(ids, c.readCruiseIds(0)) << stage << " " << call;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (!isLock(e.path())) {
        EXPECT_EQ(e.path().filename().string().find("." + name + "."), std::string::npos) << "leftover " << e.path();
      }
    }
  }
}

TEST_F(MaintenanceTest, ChangingTheVariableSet) {
  makeCollection("vars");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("vars") + ".var"), 0);
  RStation work;
  // Relabel salinity, drop temperature, add oxygen: origins 1, 3, new.
  VariableDef list[kVariableSlots];
  list[1] = c.variables().vars[1];
  list[1].param = 1;
  list[2] = c.variables().vars[3];
  setVariableLabel(list[2], "Salinity [PSS-78]", 7, 3);
  list[2].param = 3;
  setVariableLabel(list[3], "Oxygen [ml/l]", 8, 2);
  list[3].param = 0;
  ASSERT_EQ(c.changeVariableSet(&work, list, 3), 1);
  EXPECT_EQ(c.variables().storedVarCount, 3);
  EXPECT_STREQ(c.variables().vars[2].label, "Salinity [PSS-78]");
  EXPECT_EQ(c.stationCount, 5);
  EXPECT_EQ(listing(c)[1], "AB12/7/C: 50 150 250; 350 351 352;;");
  EXPECT_EQ(listing(c)[0], "MT18/10/B: 100 300;;;") << "samples sorted by the first variable";
  EXPECT_EQ(logLines("vars").back(), "CHANGEVARSET");

  // Salinity becomes the first variable: its values order the samples; the
  // stations without it go, once the user has said so.
  list[1] = c.variables().vars[2];
  list[1].param = 2;
  list[2] = c.variables().vars[1];
  list[2].param = 1;
  prompts.answer("&Yes");
  ASSERT_EQ(c.changeVariableSet(&work, list, 2), 1);
  EXPECT_NE(prompts.prompts().back().text.find("2 of the 5 stations hold no value of Salinity [PSS-78]"),
            std::string::npos)
      << prompts.prompts().back().text;
  EXPECT_EQ(listing(c)[0], "AB12/7/C: 350 351 352; 50 150 250;") << "the first station had no salinity";
  c.close(true);
  RCollection reopened(*host, host->currentStation());
  ASSERT_EQ(reopened.openFile(base("vars") + ".var"), 0);
  EXPECT_STREQ(reopened.variables().vars[1].label, "Salinity [PSS-78]");
  EXPECT_EQ(reopened.stationCount, 3) << "stations without salinity have no samples left";
}

TEST_F(MaintenanceTest, VariableSetChangesThatWouldEmptyTheCollectionAreConfirmed) {
  makeCollection("empty");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("empty") + ".var"), 0);
  const auto before = snapshot();
  RStation work;
  VariableDef list[kVariableSlots];
  setVariableLabel(list[1], "Pressure [dbar]", 7, 0);
  list[1].param = 0;
  list[2] = c.variables().vars[1];
  list[2].param = 1;
  prompts.answer("&No");
  EXPECT_EQ(c.changeVariableSet(&work, list, 2), 0);
  EXPECT_NE(prompts.prompts().back().text.find("every station would lose"), std::string::npos);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(c.changeVariableSet(&work, list, 0), 0);
  EXPECT_NE(prompts.prompts().back().text.find("at least one"), std::string::npos);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(c.variables().storedVarCount, 3);
}

TEST_F(MaintenanceTest, AbortedVariableSetChangeLeavesTheCollectionByteIdentical) {
  makeCollection("keep");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("keep") + ".var"), 0);
  const auto before = snapshot();
  host->onEvents = [&](int call) {
    if (call == 3) host->runStatus().setAbortFlag(true);
  };
  prompts.answer("&No");   // the first question: go on
  prompts.answer("&Yes");  // the second: stop
  RStation work;
  VariableDef list[kVariableSlots];
  for (int v = 1; v <= 3; ++v) {
    list[v] = c.variables().vars[v];
    list[v].param = v;
  }
  host->onEvents = [&](int call) {
    if (call == 2 || call == 4) host->runStatus().setAbortFlag(true);
  };
  EXPECT_EQ(c.changeVariableSet(&work, list, 3), 0);
  EXPECT_EQ(prompts.prompts().size(), 2u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Changing collection variable set ...");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(c.variables().storedVarCount, 3);
  EXPECT_EQ(c.isOpen, 1);
}

TEST_F(MaintenanceTest, DeletingTheCurrentAndTheEmptyStations) {
  makeCollection("del", {{"A", "1", "B", {{1}, {kMiss}, {kMiss}}},
                         {"A", "2", "B", {{1}, {2}, {kMiss}}},
                         {"A", "3", "B", {{1, 2}, {kMiss, kMiss}, {kMiss, kMiss}}}});
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("del") + ".var"), 0);
  prompts.answer("&No");
  EXPECT_EQ(c.deleteEmptyStations(), 0);
  EXPECT_EQ(prompts.prompts().back().text, "Really want to delete 2 empty stations?");
  prompts.answer("&Yes");
  EXPECT_EQ(c.deleteEmptyStations(), 2);
  EXPECT_EQ(c.stationCount, 1);
  EXPECT_EQ(c.deleteEmptyStations(), 0);
  EXPECT_EQ(prompts.prompts().back().caption, "Deleting empty stations ...");
  EXPECT_EQ(prompts.prompts().back().text, "No empty station found.");

  c.appendValidStation({1, 0, 0, 0, 0});
  c.currentStation().select(c, 1, 0);
  prompts.answer("&Yes");
  EXPECT_EQ(c.deleteCurrentStation(&host->currentStation().station()), 1);
  EXPECT_EQ(c.stationCount, 0);
  EXPECT_EQ(c.cruiseCount, 0);
  EXPECT_EQ(logLines("del"), (std::vector<std::string>{"CREATE", "DELETE 2 Empty Stations", "DELETE_SINGLE A 2 B"}));
  c.close(true);
  RCollection reopened(*host, host->currentStation());
  ASSERT_EQ(reopened.openFile(base("del") + ".var"), 0);
  EXPECT_EQ(reopened.stationCount, 0);
}

TEST_F(MaintenanceTest, InAOneVariableCollectionEveryStationIsEmpty) {
  RCollection c(*host, host->currentStation());
  create(c, "one", {"Depth [m]"});
  RStation st;
  fillStation(st, "A", "1", "B", 1, 2, {{10, 20}});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  c.writeVarFile(c.paths.basePath);
  prompts.answer("&No");
  EXPECT_EQ(c.deleteEmptyStations(), 0);
  EXPECT_EQ(prompts.prompts().back().text, "Really want to delete 1 empty stations?");
}

TEST_F(MaintenanceTest, CopyGivesACollectionThatOpensWithTheSameStations) {
  makeCollection("orig");
  writeFile(base("orig") + ".cfl", "config list\n");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("orig") + ".var"), 0);
  const auto stations = listing(c);
  c.close(true);
  c.copyCollection(base("copy") + ".var");
  EXPECT_EQ(c.paths.basePath, base("orig")) << "the source is open again";
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_NE(readFile(base("copy") + ".var").find("Collection: copy\n"), std::string::npos);
  EXPECT_EQ(readFile(base("copy") + ".cfl"), "config list\n");
  EXPECT_FALSE(fs::exists(base("copy") + ".idv"));
  RCollection copy(*host, host->currentStation());
  ASSERT_EQ(copy.openFile(base("copy") + ".var"), 0);
  EXPECT_EQ(listing(copy), stations);

  // A companion that cannot be copied is reported; the copy is still complete.
  fs::create_directories(base("partial") + ".inv/blocked");
  c.close(true);
  c.copyCollection(base("partial") + ".var");
  EXPECT_NE(prompts.prompts().back().text.find("could not be copied"), std::string::npos);
  EXPECT_NE(prompts.prompts().back().text.find(base("partial") + ".inv"), std::string::npos);
  RCollection partial(*host, host->currentStation());
  ASSERT_EQ(partial.openFile(base("partial") + ".var"), 0);
  EXPECT_EQ(listing(partial), stations);
  partial.close(true);
  fs::remove_all(base("partial") + ".inv");

  // A target that cannot be written: reported, the source untouched and open.
  c.close(true);
  const auto before = snapshot();
  c.copyCollection(dir.path() + "/missing/copy.var");
  EXPECT_EQ(prompts.prompts().back().text,
            "Could not copy collection!\n\nIf it is currently used by another application, close it and try again.");
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(MaintenanceTest, RenameMovesTheFamily) {
  makeCollection("old");
  writeFile(base("old") + ".cfg", "configuration\n");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("old") + ".var"), 0);
  const auto stations = listing(c);
  c.renameCollection(base("new") + ".var");
  EXPECT_EQ(c.paths.basePath, base("new"));
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(listing(c), stations);
  EXPECT_FALSE(fs::exists(base("old") + ".var"));
  EXPECT_FALSE(fs::exists(base("old") + ".hob"));
  EXPECT_TRUE(fs::exists(base("old") + ".cfg")) << "configurations keep their names";
  EXPECT_NE(readFile(base("new") + ".var").find("Collection: new\n"), std::string::npos);
  EXPECT_NE(readFile(base("new") + ".log").find("CREATE"), std::string::npos);

  // Whether a message since the first `from` prompts holds text.
  const auto toldSince = [this](size_t from, const std::string& text) {
    for (size_t k = from; k < prompts.prompts().size(); ++k)
      if (prompts.prompts()[k].text.find(text) != std::string::npos) return true;
    return false;
  };
  // A companion that cannot be moved is reported and stays behind; the
  // folder in its place is told at each open of the collection.
  fs::create_directories(base("newer") + ".log/blocked");
  size_t before = prompts.prompts().size();
  c.renameCollection(base("newer") + ".var");
  EXPECT_TRUE(toldSince(before, "could not be moved"));
  EXPECT_TRUE(toldSince(before, base("newer") + ".log: Is a directory"));
  EXPECT_TRUE(fs::exists(base("new") + ".log"));
  EXPECT_EQ(c.paths.basePath, base("newer"));
  EXPECT_EQ(listing(c), stations);

  before = prompts.prompts().size();
  c.renameCollection(dir.path() + "/missing/x.var");
  EXPECT_TRUE(toldSince(before, "Could not rename collection!"));
  EXPECT_EQ(c.paths.basePath, base("newer"));
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(listing(c), stations);
}

TEST_F(MaintenanceTest, DeleteRemovesTheFamily) {
  makeCollection("gone");
  for (const char* ext : {".idv", ".inv", ".cid", ".cfl", ".info", ".cfg", ".sec"}) writeFile(base("gone") + ext, "x");
  RCollection c(*host, host->currentStation());
  c.paths.setBasePath(base("gone"));
  EXPECT_EQ(c.deleteCollection(1, 1, 1), 1);
  for (const char* ext : {".hob", ".dob", ".idv", ".inv", ".cid", ".cfl", ".info", ".var", ".log", ".cfg"})
    EXPECT_FALSE(fs::exists(base("gone") + ext)) << ext;
  EXPECT_TRUE(fs::exists(base("gone") + ".sec"));
  EXPECT_EQ(prompts.prompts().back().caption, base("gone") + " deleted!");
  EXPECT_EQ(prompts.prompts().back().text, "Note that associated .cfg and .sec files\nmust be deleted manually.");

  // A header file that cannot be removed stops the deletion with everything in place.
  makeCollection("locked");
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const int locked = runUnprivileged([&] {
    ScriptedPrompter childPrompts;
    RCollection col(*host, host->currentStation());
    col.paths.setBasePath(base("locked"));
    if (col.deleteCollection(1, 1, 1) != 0) return 1;
    if (childPrompts.prompts().empty() || childPrompts.prompts()[0].text.find("Could not delete collection!") != 0)
      return 2;
    return 0;
  });
  EXPECT_EQ(locked, 0);
  for (const char* ext : {".hob", ".dob", ".var", ".log"}) EXPECT_TRUE(fs::exists(base("locked") + ext)) << ext;

  makeCollection("quiet");
  c.paths.setBasePath(base("quiet"));
  const size_t asked = prompts.prompts().size();
  EXPECT_EQ(c.deleteCollection(0, 1, 0), 1);
  EXPECT_EQ(prompts.prompts().size(), asked);
  EXPECT_TRUE(fs::exists(base("quiet") + ".log"));
}

}  // namespace
}  // namespace qel::test
