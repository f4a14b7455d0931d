// The record of a collection's damaged stations: what the user is told of
// them, which are told, and which a pass met.
#include "qelmp/collection/station_damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qel::test {
namespace {

TEST(StationDamage, AMessageNamesTheFirstStationsAndCountsTheRest) {
  struct Case {
    std::vector<int> stations;
    std::string told;
  };
  const std::string damaged = ".\n\nThe collection is damaged.";
  // Up to eight numbers are written out; the ninth station turns the end of the list into a count.
  // However many there are, only the reason of the first follows, and no stations give an empty
  // text.
  const Case cases[] = {
      {{7}, "Station 7 of /d/a24 cannot be read: reason 7" + damaged},
      {{3, 9}, "2 stations of /d/a24 cannot be read: 3 and 9.\n\nStation 3: reason 3" + damaged},
      {{1, 2, 3, 4, 5, 6, 7, 8},
       "8 stations of /d/a24 cannot be read: 1, 2, 3, 4, 5, 6, 7 and 8.\n\nStation 1: reason 1" + damaged},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "9 stations of /d/a24 cannot be read: 1, 2, 3, 4, 5, 6, 7, 8 and 1 more.\n\n"
                                    "Station 1: reason 1" + damaged},
      {{}, ""},
  };
  for (const Case& c : cases) {
    StationDamage damage;
    for (int n : c.stations) damage.note(n, "reason " + std::to_string(n));
    EXPECT_EQ(damage.message("/d/a24", c.stations), c.told);
  }
}

TEST(StationDamage, EachStationIsToldOnceWithItsFirstReason) {
  StationDamage damage;
  damage.note(12, "its values lie beyond the end of the data file");
  damage.note(4, "its value 2 has the quality flag 254");
  damage.note(12, "its value 1 is not a number");
  // The result is sorted by number, not by the order of note(): 12 was noted before 4. Taking the
  // stations also marks them as told, so the next call gives none.
  EXPECT_EQ(damage.takeUntold(), (std::vector<int>{4, 12}));
  EXPECT_TRUE(damage.takeUntold().empty());
  damage.note(12, "again");
  damage.note(30, "new");
  EXPECT_EQ(damage.takeUntold(), std::vector<int>{30}) << "met again, told before";
  // message() takes the stations from its caller, so it can describe one already told, and it
  // still gives the reason noted first, not "again".
  EXPECT_EQ(damage.message("/d/a24", {12}),
            "Station 12 of /d/a24 cannot be read: its values lie beyond the end of the data file.\n\n"
            "The collection is damaged.");
}

TEST(StationDamage, APassKnowsTheStationsItMetAlsoThoseToldBefore) {
  StationDamage damage;
  damage.note(5, "a");
  // Marks station 5 as told, which must not hide it from metSince() below.
  damage.takeUntold();
  const uint64_t mark = damage.mark();
  EXPECT_TRUE(damage.metSince(mark).empty());
  damage.note(9, "b");
  damage.note(5, "a");
  EXPECT_EQ(damage.metSince(mark), (std::vector<int>{5, 9}));
  // A new collection forgets its stations, not the marks taken before.
  damage.clear();
  EXPECT_TRUE(damage.empty());
  damage.note(2, "c");
  // The mark was taken before clear() and still works: station 2, noted after it, counts as met,
  // while 5 and 9 are gone.
  EXPECT_EQ(damage.metSince(mark), std::vector<int>{2});
}

}  // namespace
}  // namespace qel::test
