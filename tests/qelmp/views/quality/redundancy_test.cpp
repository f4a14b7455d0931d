// The search for redundant stations: planted duplicates and near misses,
// the binned search against a comparison of all pairs, and the listing.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bromlet/dates.h"
#include "platform/textfile.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/views/quality/dialogs/redundanttol.h"
#include "qelmp/views/quality/redundancy_search.h"
#include "qelmp/views/quality/redundant_stations.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/views/quality/quality_fixture.h"
#include "tests/support/comma_locale.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Minutes as days.
constexpr double kMinute = 1.0 / 1440.0;

std::vector<RedundantGroup> searchAll(const std::vector<StationPlace>& places, const RedundancyTolerances& tol) {
  return findRedundantGroups(places, tol, [](int) { return true; });
}

// The pair rule as the command states it: longitudes compared round the
// globe, each difference in units of its tolerance (at least 0.01 day and
// 1e-8 degrees) below one.
bool redundantPair(const StationPlace& a, const StationPlace& b, const RedundancyTolerances& tol) {
  // fmod keeps the sign of its argument, so a negative remainder is lifted by 360: -0.003 becomes
  // 359.997 and 720.002 becomes 0.002. An infinite longitude gives NaN, which fails the
  // comparisons below and so matches nothing.
  const auto round = [](double lon) {
    const double w = std::fmod(lon, 360.0);
    return w < 0.0 ? w + 360.0 : w;
  };
  double dLon = std::fabs(round(a.lon) - round(b.lon));
  // Takes the shorter way round the globe, at most 180 degrees: 359.995 and 0.001 differ by
  // 359.994 directly but by 0.006 across the zero meridian.
  dLon = std::min(dLon, 360.0 - dLon);
  const double dLat = std::fabs(static_cast<double>(a.lat) - static_cast<double>(b.lat));
  // The comparison is strict, so a difference of exactly one tolerance is not redundant. With days
  // at 0 the floor of 0.01 gives a factor of 100: 14 minutes is 0.00972 day and yields 0.972, 15
  // minutes yields 1.04. The floors also keep the divisions away from zero.
  return dLon * (1.0 / std::max<double>(tol.lon, 1e-8)) < 1.0 && dLat * (1.0 / std::max<double>(tol.lat, 1e-8)) < 1.0 &&
         std::fabs(a.day - b.day) * (1.0 / std::max<double>(tol.days, 0.01)) < 1.0;
}

// The search as a comparison of every station with every later one.
std::vector<RedundantGroup> searchAllPairs(const std::vector<StationPlace>& places, const RedundancyTolerances& tol) {
  // Marks stations already placed in a group as duplicates. Such a station is neither listed twice
  // nor taken as a reference, so the groups depend on the order of the places.
  std::vector<char> listed(places.size(), 0);
  std::vector<RedundantGroup> groups;
  for (size_t i = 0; i < places.size(); ++i) {
    if (listed[i]) continue;
    RedundantGroup group;
    for (size_t j = i + 1; j < places.size(); ++j) {
      if (listed[j] || !redundantPair(places[i], places[j], tol)) continue;
      listed[j] = 1;
      group.duplicates.push_back(static_cast<int>(j) + 1);
    }
    group.reference = static_cast<int>(i) + 1;
    if (!group.duplicates.empty()) groups.push_back(group);
  }
  return groups;
}

bool sameGroups(const std::vector<RedundantGroup>& a, const std::vector<RedundantGroup>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].reference != b[k].reference || a[k].duplicates != b[k].duplicates) return false;
  return true;
}

StationPlace place(double lon, double lat, double day) {
  return {static_cast<float>(lon), static_cast<float>(lat), day};
}

// With the defaults (0 days taken as 0.01 day, 0.01 degrees): duplicates
// inside every tolerance are found, a miss on any one axis is not.
TEST(RedundancySearch, PlantedDuplicatesAreFoundAndNearMissesAreNot) {
  const double day = 730000.0;
  // Stations 3 and 5 both lie within tolerance of station 2; station 5, for instance, is one
  // minute after it. They stay out of the listing because station 2 is already a duplicate of
  // station 1 and cannot act as a reference.
  const std::vector<StationPlace> places = {
      place(10.0, 20.0, day),                     // 1
      place(10.009, 20.009, day + 14 * kMinute),  // 2: within all three
      place(10.0101, 20.0, day),                  // 3: longitude just outside
      place(10.0, 19.9899, day),                  // 4: latitude just outside
      place(10.0, 20.0, day + 15 * kMinute),      // 5: 15 minutes > 0.01 day
      place(359.995, -5.0, day),                  // 6
      place(0.001, -5.0, day),                    // 7: across the date line, 0.006 apart
      place(200.0, 0.0, day),
      place(200.0, 0.0, day),  // 8, 9: identical
  };
  const auto groups = searchAll(places, RedundancyTolerances{});
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].reference, 1);
  EXPECT_EQ(groups[0].duplicates, std::vector<int>{2});
  EXPECT_EQ(groups[1].reference, 6);
  EXPECT_EQ(groups[1].duplicates, std::vector<int>{7});
  EXPECT_EQ(groups[2].reference, 8);
  EXPECT_EQ(groups[2].duplicates, std::vector<int>{9});
}

// A, B, C close to each other make one block: A and then B and C.
TEST(RedundancySearch, StationsCloseToEachOtherMakeOneGroup) {
  const std::vector<StationPlace> places = {place(5, 5, 100), place(5.004, 5, 100), place(5.008, 5, 100),
                                            place(5.012, 5, 100)};
  const auto groups = searchAll(places, RedundancyTolerances{});
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].reference, 1);
  EXPECT_EQ(groups[0].duplicates, (std::vector<int>{2, 3})) << "station 4 is 0.012 from station 1";
}

TEST(RedundancySearch, ZeroTolerancesMatchOnlyIdenticalPositions) {
  RedundancyTolerances zero;
  zero.lon = 0.0f;
  zero.lat = 0.0f;
  // The next float above 1 is about 1.2e-7 away, which is more than the 1e-8 floor on the degree
  // tolerances, so even this neighbouring value counts as another position.
  const auto groups = searchAll({place(1, 1, 5), place(1.0000001, 1, 5), place(1, 1, 5)}, zero);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].duplicates, std::vector<int>{3});
}

TEST(RedundancySearch, DayToleranceCountsWholeDays) {
  RedundancyTolerances oneDay;
  oneDay.days = 1;
  // Differences of 0.99 and exactly 1.0 day from station 1: the first is inside, the second fails
  // the strict comparison. Station 3 is near station 2, but that one is already listed.
  const auto groups = searchAll({place(1, 1, 5), place(1, 1, 5.99), place(1, 1, 6.0)}, oneDay);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].duplicates, std::vector<int>{2});
}

TEST(RedundancySearch, StationsWithoutAPlaceAreNeverRedundant) {
  std::vector<StationPlace> places = {place(1, 1, 5), place(1, 1, 5)};
  places[1] = kUnreadablePlace;
  EXPECT_TRUE(searchAll(places, RedundancyTolerances{}).empty());
}

// Dense random data with many near pairs, several tolerances: the binned
// search lists exactly what the comparison of all pairs lists.
TEST(RedundancySearch, BinnedSearchEqualsTheComparisonOfAllPairs) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> lon(-0.2, 0.2), lat(-0.05, 0.05), time(0.0, 0.2);
  std::vector<StationPlace> places;
  for (int i = 0; i < 3000; ++i) {
    // Adding 360 before fmod folds longitudes just below zero to just below 360, so the cloud of
    // stations straddles the zero meridian: -0.1 becomes 359.9.
    StationPlace p = place(std::fmod(lon(random) + 360.0, 360.0), lat(random), 730000.0 + time(random));
    // Index i / 2 is below i, so the source place exists already: i = 3 copies places[1]. Without
    // these repeats the zero-tolerance case could end up with no pairs at all.
    if (i % 7 == 3) p = places[static_cast<size_t>(i) / 2];  // exact repeats
    places.push_back(p);
  }
  // Days come first in the braces, then longitude and latitude. Tolerances of 300 and 90 degrees
  // exceed the 0.4 degree width of the data, so there longitude separates nothing.
  for (const RedundancyTolerances tol : {RedundancyTolerances{0, 0.01f, 0.01f}, RedundancyTolerances{1, 0.05f, 0.002f},
                                         RedundancyTolerances{0, 0.0f, 0.0f}, RedundancyTolerances{2, 300.0f, 1.0f},
                                         RedundancyTolerances{0, 90.0f, 0.01f}}) {
    SCOPED_TRACE(tol.lon);
    const auto expected = searchAllPairs(places, tol);
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(sameGroups(searchAll(places, tol), expected));
  }
}

// Places where binning them could go wrong: on the edges of the cells
// (whole multiples of the tolerances, and the floats either side), across
// the date line, at and beyond the poles, many exactly alike, over a span
// of time too long for cells as narrow as the tolerance (and one too long
// for a double), with tolerances from the smallest to more than a third of
// the globe, and places that cannot be used: the search lists what the
// comparison of all pairs lists.
TEST(RedundancySearch, EdgesOfTheCellsTheDateLineAndThePolesAsTheComparisonOfAllPairs) {
  using Draw = std::function<StationPlace(std::mt19937&)>;
  const auto pick = [](std::mt19937& r, std::initializer_list<double> values) {
    return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(r));
  };
  const auto step = [](std::mt19937& r, int from, int to) {
    return static_cast<double>(std::uniform_int_distribution<int>(from, to)(r));
  };
  // The float next to v, either side, or v itself.
  const auto nudged = [](std::mt19937& r, float v) {
    const int side = std::uniform_int_distribution<int>(-1, 1)(r);
    return side == 0 ? v : std::nextafter(v, side < 0 ? -1e30f : 1e30f);
  };
  const double day = 730000.0;
  struct Case {
    const char* name;
    RedundancyTolerances tol;
    Draw draw;
  };
  // Whole degrees round the globe, for longitude tolerances that leave few cells.
  const Draw fewColumns = [&](std::mt19937& r) {
    return StationPlace{static_cast<float>(step(r, 0, 359)), static_cast<float>(step(r, -30, 30)),
                        day + step(r, 0, 6)};
  };
  // The column names count the whole longitude tolerances that fit round the globe: 360 / 200 is
  // 1.8, 360 / 150 is 2.4 and 360 / 110 is 3.27. At 200 degrees longitude cannot separate two
  // stations, as the shorter way round is at most 180.
  const Case cases[] = {
      {"cell edges", {0, 0.01f, 0.01f},
       [&](std::mt19937& r) {
         // Grid steps equal the tolerance on each axis, so neighbours differ by almost exactly one
         // tolerance and the rounding, or the nudge, decides whether they match.
         return StationPlace{nudged(r, static_cast<float>(10.0 + 0.01 * step(r, 0, 6))),
                             nudged(r, static_cast<float>(-5.0 + 0.01 * step(r, 0, 6))), day + 0.01 * step(r, 0, 3)};
       }},
      {"date line", {0, 0.01f, 0.01f},
       [&](std::mt19937& r) {
         const float lon = static_cast<float>(pick(r, {359.991, 359.995, 359.999, 360.0, 0.0, 0.004, 0.009, -0.003,
                                                       720.002, -359.996}));
         return StationPlace{nudged(r, lon), static_cast<float>(0.004 * step(r, 0, 3)), day};
       }},
      {"poles", {0, 0.01f, 0.01f},
       [&](std::mt19937& r) {
         // Latitudes past the pole are compared as plain numbers: 90.004 matches 89.995 at a
         // difference of 0.009, 95.0 matches neither. Longitudes 0 and 180 stay 180 degrees apart
         // even at the pole.
         const float lat = static_cast<float>(pick(r, {90.0, 89.995, 89.99, 90.004, 95.0, -90.0, -89.993, -91.0}));
         return StationPlace{static_cast<float>(pick(r, {0.0, 0.005, 180.0, 359.998})), nudged(r, lat),
                             day + 0.004 * step(r, 0, 2)};
       }},
      {"alike", {0, 0.0f, 0.0f},
       [&](std::mt19937& r) {
         // Twelve distinct places at most: two longitudes with three nudges each, at two times
         // 0.02 day apart. No two of them match under the smallest tolerances, so the 300 draws
         // fall into groups of exact repeats.
         return StationPlace{nudged(r, static_cast<float>(pick(r, {1.0, 200.0}))), 45.0f, day + 0.02 * step(r, 0, 1)};
       }},
      {"one column round the globe", {3, 200.0f, 2.0f},
       [&](std::mt19937& r) {
         return StationPlace{static_cast<float>(step(r, 0, 359)), static_cast<float>(step(r, -10, 10)),
                             day + step(r, 0, 20)};
       }},
      {"two columns", {1, 150.0f, 5.0f}, fewColumns},
      {"three columns", {1, 110.0f, 5.0f}, fewColumns},
      {"ages apart", {0, 1.0f, 1.0f},
       [&](std::mt19937& r) {
         // The difference between -1.7e308 and 1.7e308 overflows to infinity and counts as not
         // redundant, while equal extremes differ by 0 and do match. Among the differing times
         // only day and day + 0.005 are close enough.
         const double when = pick(r, {-1.2e7, 1.2e7, day, day + 0.005, day + 3.0, -1.7e308, 1.7e308});
         return StationPlace{static_cast<float>(step(r, 0, 3)), static_cast<float>(step(r, 0, 3)), when};
       }},
      {"unusable", {0, 0.01f, 0.01f},
       [&](std::mt19937& r) {
         const double kind = step(r, 0, 3);
         // On average half the draws are usable; they lie at most 0.005 degrees from each other at
         // one time, so a group is still found among the unusable ones.
         if (kind == 0) return kUnreadablePlace;
         if (kind == 1) return StationPlace{std::numeric_limits<float>::infinity(), 1.0f, day};
         return StationPlace{0.001f * static_cast<float>(step(r, 0, 5)), 1.0f, day};
       }},
  };
  for (const Case& c : cases)
    for (unsigned seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      std::mt19937 random(seed);
      std::vector<StationPlace> places;
      for (int i = 0; i < 300; ++i) places.push_back(c.draw(random));
      const auto expected = searchAllPairs(places, c.tol);
      EXPECT_FALSE(expected.empty());
      EXPECT_TRUE(sameGroups(searchAll(places, c.tol), expected));
    }
}

TEST(RedundancySearch, StopsWhenTold) {
  const std::vector<StationPlace> places = {place(1, 1, 5), place(1, 1, 5), place(2, 2, 5), place(2, 2, 5)};
  // The callback turns false at 2. The group found by then is returned, while the equal pair at
  // stations 3 and 4 is missing from the result.
  const auto groups = findRedundantGroups(places, RedundancyTolerances{}, [](int i) { return i < 2; });
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].reference, 1);
}

TEST(RedundancySearch, DayNumbersCountCalendarDaysAndTime) {
  StationHeader a, b;
  a.year = 1999, a.month = 12, a.day = 31, a.hour = 23, a.minute = 30;
  b.year = 2000, b.month = 1, b.day = 1, b.hour = 0, b.minute = 15;
  EXPECT_NEAR(stationDayNumber(b) - stationDayNumber(a), 45 * kMinute, 1e-9);
  b.year = 2000, b.month = 3, b.day = 1, b.hour = 23, b.minute = 30;
  // One day to 1 January, 31 more to 1 February and 29 to 1 March make 61; without the leap day it
  // would be 60.
  EXPECT_NEAR(stationDayNumber(b) - stationDayNumber(a), 61.0, 1e-9) << "2000 is a leap year";
}

// --- the command ---------------------------------------------------------------

class RedundantStationsTest : public QualityTest {
 protected:
  RedundantStationsTest() {
    // Station 6 repeats station 2 eight minutes later; station 7 repeats
    // station 2 at 0.02 degrees: not redundant.
    RStation st;
    fillStation(st, "CR", "2bis", "B", 11.005f, 21.0f, {{10, 20}, {1, 2}, {35, 35}});
    st.header.minute = 38;
    EXPECT_EQ(c.writeStation(0, &st, 0), 0);
    // Lies 0.015 degrees from station 6 and 0.02 from station 2, so under the default 0.01 it
    // joins neither.
    fillStation(st, "CR", "2ter", "B", 11.02f, 21.0f, {{10}, {1}, {35}});
    EXPECT_EQ(c.writeStation(0, &st, 0), 0);
    // chosenFile is read when the question is asked, so a test can change it after construction;
    // clearing it stands for a cancelled file choice.
    services.chooseSaveFile = [this](const std::string& caption, const std::string& filter,
                                     const std::string& proposal) {
      fileQuestions.push_back(caption + "|" + filter + "|" + proposal);
      return chosenFile;
    };
    services.yesNoQuery = [this](const std::string& text, const std::string& caption) {
      questions.push_back(caption + "|" + text);
      return true;
    };
  }
  // Must be called before the command, which opens the dialog. The handler checks the proposed
  // defaults, optionally replaces the days, and clicks PushButton1. It keeps the days pointer, so
  // the text must live until the dialog runs; the reference cast throws if another dialog appears.
  void acceptTolerances(const char* days = nullptr) {
    prompts.onDialog([days](QDialog& d) {
      auto& dialog = dynamic_cast<redundanttolDlg&>(d);
      EXPECT_EQ(dialog.LEDays->text().toStdString(), "0");
      EXPECT_EQ(dialog.LELon->text().toStdString(), "0.01");
      EXPECT_EQ(dialog.LELat->text().toStdString(), "0.01");
      if (days) dialog.LEDays->setText(days);
      dialog.PushButton1->click();
      return 1;
    });
  }

  std::string chosenFile = dir.path() + "/redundant.lst";
  std::vector<std::string> fileQuestions;
  std::vector<std::string> questions;
};

TEST_F(RedundantStationsTest, ListingNamesEachGroupWithItsReference) {
  acceptTolerances();
  findRedundantStations(c, host->currentStation(), host->runStatus(), services);
  EXPECT_EQ(fileQuestions, std::vector<std::string>{"Select Listing File ...|QEL Listings (*.lst)|" +
                                                    host->temporaryDirectory() + "q_redundant.lst"});
  const std::vector<std::string> lines = platform::readTextLines(chosenFile);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Redundant station list");
  EXPECT_EQ(lines[1],
            "iSeqNo Cruise Label         Station Label          mm/dd/yyyy      Lon      Lat  Lvl Depth Avail");
  EXPECT_EQ(lines[2], "");
  // Station, labels, type, date, position, samples, deepest depth, then the
  // availability of temperature and salinity (all samples: 9) in 50 columns.
  EXPECT_EQ(lines[3], "     2 CR                   2                    B  7/14/1998       11       21    3    30 99" +
                          std::string(48, ' '));
  EXPECT_EQ(lines[4], "     6 CR                   2bis                 B  7/14/1998   11.005       21    2    20 99" +
                          std::string(48, ' '));
  ASSERT_EQ(questions.size(), 1u);
  // The count is 1 although two stations are listed, so the reference is not part of it.
  EXPECT_EQ(questions[0], "Identifying redundant stations ...|1 redundant stations found.\nSee " + chosenFile +
                              " for details.\n\nView file now?");
  EXPECT_EQ(shownFiles, std::vector<std::string>{chosenFile});
  EXPECT_FALSE(host->progressRunning);
}

TEST_F(RedundantStationsTest, ListingUsesADecimalPointInAnyLocale) {
  QEL_COMMA_LOCALE_OR_SKIP(locale);
  acceptTolerances();
  prompts.answer("&No");
  findRedundantStations(c, host->currentStation(), host->runStatus(), services);
  const std::vector<std::string> lines = platform::readTextLines(chosenFile);
  ASSERT_EQ(lines.size(), 5u);
  // 11.005 is the one listed value with a fractional part, so a decimal comma would show up here.
  EXPECT_NE(lines[4].find("   11.005       21 "), std::string::npos) << lines[4];
}

TEST_F(RedundantStationsTest, NoneFoundRemovesTheListing) {
  prompts.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<redundanttolDlg&>(d);
    // Stations 2 and 6 are 0.005 degrees apart, so a longitude tolerance of 0.001 dissolves the
    // only group.
    dialog.LELon->setText("0.001");
    dialog.PushButton1->click();
    return 1;
  });
  findRedundantStations(c, host->currentStation(), host->runStatus(), services);
  EXPECT_FALSE(fs::exists(chosenFile));
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].text, "No redundant stations found ...");
  EXPECT_EQ(prompts.prompts()[0].caption, "Identifying redundant stations ...");
}

TEST_F(RedundantStationsTest, CancelledDialogOrFileEndsWithoutAMessage) {
  prompts.onDialog([](QDialog& d) {
    dynamic_cast<redundanttolDlg&>(d).PushButton2->click();
    return 0;
  });
  findRedundantStations(c, host->currentStation(), host->runStatus(), services);
  EXPECT_TRUE(fileQuestions.empty());
  acceptTolerances();
  chosenFile.clear();
  findRedundantStations(c, host->currentStation(), host->runStatus(), services);
  // The single file question belongs to the second run, which got past the tolerances and ended at
  // the empty file name.
  EXPECT_EQ(fileQuestions.size(), 1u);
  EXPECT_TRUE(prompts.prompts().empty());
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(host->progressRunning);
}

TEST(RedundancyTolerancesDialog, UnreadableEditsKeepTheirValues) {
  // DlgParamBlock is global, so values left by an earlier test are cleared first; the new ones are
  // set before the dialog is built.
  resetDlgParamBlock();
  DlgParamBlock.index = 3;
  DlgParamBlock.fval1 = 0.5f;
  DlgParamBlock.fval2 = 0.25f;
  redundanttolDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Redundant Station Tolerances");
  EXPECT_EQ(dialog.TLLon->text().toLatin1().toStdString(), "[\xB0Lon]");
  dialog.LEDays->setText("1.5");
  dialog.LELon->setText("");
  dialog.LELat->setText("0.125");
  dialog.PushButton1->click();
  // Accepting succeeds although two edits cannot be read: 1.5 leaves the days at 3 and the empty
  // longitude leaves 0.5, while the readable 0.125 replaces 0.25.
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(DlgParamBlock.index, 3) << "days must be a whole number";
  EXPECT_FLOAT_EQ(DlgParamBlock.fval1, 0.5f);
  EXPECT_FLOAT_EQ(DlgParamBlock.fval2, 0.125f);
}

}  // namespace
}  // namespace qel::test
