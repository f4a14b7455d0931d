// Picking from the valid-station list: the stations of the map dot nearest
// to a click, and the current station by labels and by
// number; and taking a station off the picked stations.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {
namespace {

struct Dot {
  int station, x, y;
};

class StationPickingTest : public CollectionTest {
 protected:
  void SetUp() override {
    create(c, "pick", {"Depth [m]"});
    // Cruise A: 10 B, 11 B, 12 C; cruise K: 10 B, 11 B.
    const struct {
      const char *cruise, *label, *type;
    } stations[] = {{"A", "10", "B"}, {"A", "11", "B"}, {"A", "12", "C"}, {"K", "10", "B"}, {"K", "11", "B"}};
    RStation st;
    for (const auto& s : stations) {
      fillStation(st, s.cruise, s.label, s.type, 10.0f, 20.0f, {{5.0f, 50.0f}});
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    c.cruiseCount = c.checkInventory(1);
    ASSERT_TRUE(c.openStationLists());
    // Station 2 fails the selection: it is not in the list.
    dots({{1, 10, 10}, {3, 20, 10}, {4, 30, 10}, {5, 40, 10}});
    c.currentStation().select(c, 1, 0);
  }
  void TearDown() override { c.close(true); }

  void dots(const std::vector<Dot>& list) {
    c.clearValidStations();
    for (const Dot& d : list)
      ASSERT_TRUE(c.appendValidStation({d.station, static_cast<int16_t>(d.x), static_cast<int16_t>(d.y), 0, 0}));
  }
  int currentStation() { return host->currentStation().station().number; }
  std::string lastMessage() const { return prompts.prompts().empty() ? "" : prompts.prompts().back().text; }

  RCollection c{*host, host->currentStation()};
};

// Each row: the dots in list order, the click, the station drawn nearest
// (0: none near).
TEST_F(StationPickingTest, TheNearestDotComesFirst) {
  const struct {
    std::vector<Dot> list;
    int x, y;
    int expected;
  } cases[] = {
      {{{3, 103, 100}, {4, 95, 100}}, 100, 100, 3},   // 3 pixels beat 5
      {{{4, 95, 100}, {3, 103, 100}}, 100, 100, 3},   // whatever the order
      {{{3, 103, 100}, {4, 97, 100}}, 100, 100, 3},   // a tie keeps the earlier
      {{{4, 97, 100}, {3, 103, 100}}, 100, 100, 4},
      {{{3, 3100, 100}}, 100, 100, 3},                 // 9,000,000 squared pixels still count
      {{{3, 4100, 100}}, 100, 100, 0},                 // 16,000,000 do not
      {{{3, 100, 5150}}, 100, 100, 0},                 // 5000 pixels or more in y
      {{}, 100, 100, 0},                               // an empty list
  };
  for (const auto& k : cases) {
    dots(k.list);
    const std::vector<int32_t> nearest = c.stationsNearest(k.x, k.y);
    const int station = nearest.empty() ? 0 : k.list[static_cast<size_t>(nearest.front() - 1)].station;
    EXPECT_EQ(station, k.expected) << "click " << k.x << "," << k.y;
  }
}

// Each row: the dots in list order and the list positions the click at
// (59, 59) returns: every station drawn on the nearest dot, in list order.
TEST_F(StationPickingTest, StationsOnTheNearestDotComeTogether) {
  const struct {
    std::vector<Dot> list;
    std::vector<int32_t> expected;
  } cases[] = {
      {{{1, 50, 50}, {3, 60, 60}, {4, 60, 60}, {5, 60, 60}}, {2, 3, 4}},
      {{{1, 50, 50}, {3, 60, 60}}, {2}},
      {{{3, 60, 60}, {4, 80, 80}, {5, 60, 60}}, {1, 3}},   // another dot between them
      {{{3, 60, 60}, {4, 60, 60}, {5, 59, 59}}, {3}},      // a nearer dot starts again
      {{{3, 60, 60}, {4, 58, 58}, {5, 60, 60}}, {1, 3}},   // as near, but another dot
      {{}, {}},
  };
  for (const auto& k : cases) {
    dots(k.list);
    EXPECT_EQ(c.stationsNearest(59, 59), k.expected) << k.list.size() << " dots";
  }
}

TEST_F(StationPickingTest, SelectByNameSearchesTheValidStations) {
  const struct {
    std::string cruise, label, type;
    int expected;  // 0: not found
  } cases[] = {
      {"A", "12", "C", 3},  {"K", "10", "B", 4},
      {"*", "11", "B", 5},                     // any cruise; A 11 is not valid
      {"A", "11", "B", 0},                     // exists but failed the selection
      {"A", "12", "B", 0},                     // wrong type
      {"a", "12", "C", 0},                     // labels compare case-sensitively
      {"", "10", "B", 0},                      // no cruise given
      {"A", std::string(40, '1'), "B", 0},     // longer than any label
      {"A", "12", "CC", 0},
  };
  for (const auto& k : cases) {
    c.currentStation().select(c, 1, 0);
    const size_t before = prompts.prompts().size();
    c.selectStationByName(k.cruise.c_str(), k.label.c_str(), k.type.c_str());
    if (k.expected) {
      EXPECT_EQ(currentStation(), k.expected) << k.cruise << " " << k.label << " " << k.type;
      EXPECT_EQ(prompts.prompts().size(), before);
      continue;
    }
    EXPECT_EQ(currentStation(), 1);
    ASSERT_EQ(prompts.prompts().size(), before + 1);
    EXPECT_EQ(prompts.prompts().back().caption, "Select Station by Name");
    EXPECT_EQ(lastMessage().rfind("Station: " + k.cruise + " ", 0), 0u) << lastMessage();
    EXPECT_NE(lastMessage().find(" not found or not valid!"), std::string::npos);
  }
  EXPECT_EQ(lastMessage(), "Station: A 12 CC not found or not valid!");
}

TEST_F(StationPickingTest, SelectByNumberTakesOnlyValidStations) {
  c.selectStationByNumber(4);
  EXPECT_EQ(c.currentStation().cursor().index, 3);
  EXPECT_EQ(currentStation(), 4);
  EXPECT_TRUE(prompts.prompts().empty());
  for (int number : {2, 9}) {
    c.selectStationByNumber(number);
    EXPECT_EQ(currentStation(), 4);
    EXPECT_EQ(prompts.prompts().back().caption, "Select Station by Number");
    EXPECT_EQ(lastMessage(), "Station No.: " + std::to_string(number) + " not Valid!");
  }
}

TEST_F(StationPickingTest, RemovingAPickedStationMovesTheLaterOnesUp) {
  PickedStations& picked = c.currentStation().picked();
  for (const SelListEntry& e : {SelListEntry{1, 1, 1.0f, 0.0f}, {2, 3, 2.0f, 0.0f}, {3, 4, 3.0f, 0.0f}})
    ASSERT_TRUE(picked.append(e));
  EXPECT_EQ(picked.removeStation(9), 0) << "not picked";
  EXPECT_EQ(picked.count(), 3);
  EXPECT_EQ(picked.removeStation(1), 1);
  ASSERT_EQ(picked.count(), 2);
  SelListEntry e;
  ASSERT_TRUE(picked.read(1, e));
  EXPECT_EQ(e.station, 3);
  EXPECT_FLOAT_EQ(e.position, 2.0f);
  ASSERT_TRUE(picked.read(2, e));
  EXPECT_EQ(e.station, 4);
  EXPECT_FALSE(picked.read(3, e)) << "the stale record lies beyond the count";
  EXPECT_EQ(picked.removeStation(4), 2);
  EXPECT_EQ(picked.removeStation(3), 1);
  EXPECT_EQ(picked.count(), 0);
  EXPECT_EQ(picked.removeStation(3), 0) << "an empty list";
}

// The working copies of a rebuild or an export share the host but made no
// lists: closing one leaves the open collection's picked stations.
TEST_F(StationPickingTest, ClosingAnotherCollectionOfTheHostKeepsThePicks) {
  PickedStations& picked = c.currentStation().picked();
  ASSERT_TRUE(picked.append({1, 1, 1.0f, 0.0f}));
  {
    RCollection copy(*host, host->currentStation());
    copy.isOpen = 1;
    copy.close(true);
  }
  EXPECT_EQ(picked.count(), 1);
  EXPECT_TRUE(std::filesystem::exists(c.selection.selPath));
  SelListEntry e;
  ASSERT_TRUE(picked.read(1, e));
  EXPECT_EQ(e.station, 1);
  c.close(true);
  EXPECT_EQ(picked.count(), 0);
  EXPECT_FALSE(std::filesystem::exists(c.selection.selPath)) << "the open collection's close deletes its list";
}

}  // namespace
}  // namespace qel::test
