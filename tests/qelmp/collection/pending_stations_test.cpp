// The numbering of stations while a change is open, checked against a plain
// list of the stations after random removals and appends.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "qelmp/collection/pending_stations.h"

namespace qel::test {
namespace {

// A station as the plain list holds it: committed number k (> 0) or slot s (-1 - s).
int idOf(const StationSlot& slot) { return slot.appended ? -1 - slot.index : slot.index; }

TEST(PendingStationsTest, NumberingFollowsRemovalsAndAppendsInAnyOrder) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const int committed = static_cast<int>(random() % 30);
    PendingStations pending(committed);
    std::vector<int> plain;
    for (int k = 1; k <= committed; ++k) plain.push_back(k);
    for (int step = 0; step < 60; ++step) {
      const unsigned what = random() % 4;
      if (what == 0 || plain.empty()) {
        plain.push_back(-1 - pending.append());
      } else if (what == 1) {
        const int n = 1 + static_cast<int>(random() % plain.size());
        pending.remove(n);
        plain.erase(plain.begin() + (n - 1));
      } else if (what == 2) {
        std::vector<int> ascending;
        for (int n = 1; n <= static_cast<int>(plain.size()); ++n)
          if (random() % 5 == 0) ascending.push_back(n);
        pending.removeAll(ascending);
        for (auto it = ascending.rbegin(); it != ascending.rend(); ++it) plain.erase(plain.begin() + (*it - 1));
      } else {
        // a station that grew: out of its place, back as the last
        const int n = 1 + static_cast<int>(random() % plain.size());
        pending.remove(n);
        plain.erase(plain.begin() + (n - 1));
        plain.push_back(-1 - pending.append());
      }
      ASSERT_EQ(pending.count(), static_cast<int>(plain.size())) << "round " << round << ", step " << step;
      for (int n = 1; n <= pending.count(); ++n)
        ASSERT_EQ(idOf(pending.locate(n)), plain[static_cast<size_t>(n - 1)])
            << "round " << round << ", step " << step << ", station " << n;
    }
  }
}

TEST(PendingStationsTest, OnlyAppendsKeepTheSlotsInFileOrder) {
  PendingStations pending(3);
  EXPECT_TRUE(pending.slotsInFileOrder());
  pending.append();
  pending.append();
  EXPECT_TRUE(pending.slotsInFileOrder());
  pending.remove(4);  // the first appended leaves a gap among the slots
  EXPECT_FALSE(pending.slotsInFileOrder());
  PendingStations removed(3);
  removed.remove(2);
  EXPECT_FALSE(removed.slotsInFileOrder()) << "the header file loses a record";
  EXPECT_EQ(idOf(removed.locate(2)), 3);
}

}  // namespace
}  // namespace qel::test
