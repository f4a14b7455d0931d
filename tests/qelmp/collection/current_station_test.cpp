// The current station: reading a listed station into it tells every
// listener, a listener taken off is told no more, and clearing forgets
// the cursor and the picked stations.
#include "qelmp/collection/current_station.h"

#include <gtest/gtest.h>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {
namespace {

// A station is read into the host's current station through a collection's list of valid stations,
// and two counting listeners record how often they are told. The fixture writes the stations and
// builds the list before it registers the listeners, so both counts start at 0 in each test. The
// tests then compare cursor, station and counts after each call.
struct CountingListener final : CurrentStationListener {
  void currentStationChanged() override { ++told; }
  int told = 0;
};

class CurrentStationTest : public CollectionTest {
 protected:
  void SetUp() override {
    create(c, "current", {"Depth [m]"});
    RStation st;
    for (const char* label : {"1", "2", "3"}) {
      fillStation(st, "A", label, "B", 10.0f, 20.0f, {{5.0f, 50.0f, 500.0f}});
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    ASSERT_TRUE(c.openStationLists());
    // The list holds station 3 before station 1, so that a list index cannot pass for a station
    // number: entry 1 is station 3 and entry 2 is station 1.
    for (int k : {3, 1}) ASSERT_TRUE(c.appendValidStation({k, 10, 10, 0, 0}));
    current.addListener(first);
    current.addListener(second);
  }
  void TearDown() override { c.close(true); }

  RCollection c{*host, host->currentStation()};
  CurrentStation& current = host->currentStation();
  CountingListener first, second;
};

TEST_F(CurrentStationTest, EveryListenerIsToldOfEachSelection) {
  current.select(c, 1, 2);
  EXPECT_EQ(current.station().number, 3) << "entry 1 of the list";
  EXPECT_EQ(current.cursor().index, 1);
  EXPECT_EQ(current.cursor().sample, 2);
  // The list has two entries, so index 5 reads nothing and the cursor stays at 1, yet both counts
  // rise from 1 to 2.
  current.select(c, 5, 0);
  EXPECT_EQ(current.cursor().index, 1) << "beyond the list nothing is read";
  EXPECT_EQ(first.told, 2) << "but the listeners show what stands";
  EXPECT_EQ(second.told, 2);

  current.removeListener(first);
  current.reload(c);
  EXPECT_EQ(first.told, 2);
  EXPECT_EQ(second.told, 3);
  current.changed();
  EXPECT_EQ(second.told, 4);
}

TEST_F(CurrentStationTest, ClearingForgetsTheCursorAndThePickedStations) {
  current.select(c, 2, 0);
  ASSERT_TRUE(current.picked().append({2, 1, 0.0f, 0.0f}));
  // Taken after select(), which notifies by itself, so that the comparison below covers clear()
  // alone.
  const int told = first.told;
  current.clear();
  // An index of -1 stands for no station, as list entries count from 1.
  EXPECT_EQ(current.cursor().index, -1);
  EXPECT_EQ(current.picked().count(), 0);
  EXPECT_EQ(first.told, told) << "clearing shows nothing by itself";
}

}  // namespace
}  // namespace qel::test
