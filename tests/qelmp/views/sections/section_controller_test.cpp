// The section controller built without the main window, on the public P16C
// section: the stations a band along 153 W holds, judged by the casts of the
// public bottle file and their positions, the changed mark and its save
// question, and the section forgotten with its collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/support/bottle_casts.h"
#include "tests/qelmp/views/support/views_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace section_controller_test {

// The spine's ends lie between casts, so that no cast is on a band's end.
constexpr float kSpineLon = -153.0f, kSouthEnd = -10.25f, kNorthEnd = 10.15f;
constexpr float kKmPerDegreeOfLatitude = 111.195f;  // on a sphere of 6371 km

class SectionControllerTest : public P16CBottleTest {
 protected:
  void SetUp() override {
    P16CBottleTest::SetUp();
    if (IsSkipped()) return;
    clampMapDomain(viewModel(), collection, -170.0f, -25.0f, -130.0f, 25.0f);
    useTemplate(cmd::TemplateSection3);  // the SECTION windows
  }

  SectionController& sections() { return views.sections(); }

  // The section file of a meridional spine 400 km wide, the section's path.
  void placeSpineFile() {
    char text[128];
    std::snprintf(text, sizeof text, ">P16C\n0 0.32 2 0 8\n%g %g\n%g %g\n", kSpineLon, kSouthEnd, kSpineLon,
                  kNorthEnd);
    writeFile(dir.file("band.sec"), text);
    SectionDefinition& s = viewModel().section;
    std::snprintf(s.path, sizeof s.path, "%s", dir.file("band").c_str());
  }

  // The latitudes of the casts between the spine's ends, south to north.
  std::vector<float> castLatitudesInBand() const {
    std::vector<float> lats;
    for (const CastPosition& p : castPositions(bottleFile))
      if (p.lat > kSouthEnd && p.lat < kNorthEnd) lats.push_back(p.lat);
    std::sort(lats.begin(), lats.end());
    return lats;
  }
};

TEST_F(SectionControllerTest, BandSetsUpItsCastsInOrderAlongTheSection) {
  placeSpineFile();
  ASSERT_EQ(sections().reload(), 1);
  EXPECT_TRUE(sections().ready());
  EXPECT_FALSE(sections().changed());

  const std::vector<float> expected = castLatitudesInBand();
  ASSERT_GT(expected.size(), 20u);
  ASSERT_LT(expected.size(), castPositions(bottleFile).size()) << "the band leaves casts out";
  ASSERT_EQ(collection.currentStation().picked().count(), static_cast<int>(expected.size()));
  PickedStations& picked = collection.currentStation().picked();
  for (int k = 1; k <= picked.count(); ++k) {
    SCOPED_TRACE(k);
    SelListEntry entry;
    ASSERT_TRUE(picked.read(k, entry));
    StationHeader header;
    int16_t counts[kStationVarSlots] = {};
    ASSERT_EQ(collection.readStationHeader(entry.station, &header, counts), 0);
    const float lat = expected[static_cast<size_t>(k - 1)];
    EXPECT_NEAR(header.lat, lat, 1e-3f);
    // The distance along the meridian from the spine's southern end.
    const float km = (lat - kSouthEnd) * kKmPerDegreeOfLatitude;
    EXPECT_NEAR(entry.position, km, 0.005f * km + 1.0f);
  }
  const SectionDefinition& s = viewModel().section;
  EXPECT_NEAR(s.coordinateMin, (expected.front() - kSouthEnd) * kKmPerDegreeOfLatitude, 5.0f);
  EXPECT_NEAR(s.coordinateMax, (expected.back() - kSouthEnd) * kKmPerDegreeOfLatitude, 5.0f);
}

TEST_F(SectionControllerTest, UndefiningClearsTheSectionAndItsStations) {
  placeSpineFile();
  ASSERT_EQ(sections().reload(), 1);
  ASSERT_GT(collection.currentStation().picked().count(), 0);

  EXPECT_TRUE(sections().undefine());
  EXPECT_FALSE(sections().ready());
  EXPECT_EQ(collection.currentStation().picked().count(), 0);
  EXPECT_EQ(viewModel().section.pointCount, 0);
  EXPECT_EQ(prompter.captionCount("Saving Section As ..."), 0) << "an unchanged section is not offered for saving";
}

// A changed section is offered for saving first; Cancel keeps it.
TEST_F(SectionControllerTest, ChangedSectionIsOfferedForSavingBeforeItGoes) {
  placeSpineFile();
  ASSERT_EQ(sections().reload(), 1);
  const int picked = collection.currentStation().picked().count();
  sections().setChanged(true);

  prompter.answer("&Cancel");
  EXPECT_FALSE(sections().undefine());
  EXPECT_EQ(prompter.captionCount("Saving Section As ..."), 1);
  EXPECT_TRUE(sections().ready());
  EXPECT_EQ(collection.currentStation().picked().count(), picked);

  prompter.answer("&No");
  EXPECT_TRUE(sections().undefine());
  EXPECT_FALSE(sections().ready());
}

// The file's definition counts as saved once the file is opened.
TEST_F(SectionControllerTest, LoadingTheFileClearsTheChangedMark) {
  placeSpineFile();
  sections().setChanged(true);
  EXPECT_TRUE(sections().loadFile());
  EXPECT_FALSE(sections().changed());

  sections().setChanged(true);
  std::snprintf(viewModel().section.path, sizeof viewModel().section.path, "%s", dir.file("missing").c_str());
  EXPECT_FALSE(sections().loadFile());
  EXPECT_TRUE(sections().changed()) << "no file, nothing replaced the changed definition";
}

TEST_F(SectionControllerTest, ClosingTheCollectionForgetsTheSection) {
  placeSpineFile();
  ASSERT_EQ(sections().reload(), 1);
  sections().setChanged(true);
  prompter.answer("&No");
  collection.close(true);
  EXPECT_FALSE(sections().ready());
  EXPECT_FALSE(sections().changed());
}

}  // namespace section_controller_test
}  // namespace qel::test
