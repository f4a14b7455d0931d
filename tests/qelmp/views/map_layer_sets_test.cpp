// How layer files enter a map layer set: numbered depths in order in the
// bathymetry and topography sets, appended elsewhere, replaced in place, and
// a full set refusing every file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/map/map_layer_sets.h"
#include "qelmp/views/model/view_model.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

// Layer sets live in the one view model shared by the whole program. It is reset before and after
// each test, so that layers left by one test cannot change the counts or names of the next.
class MapLayerSetTest : public ::testing::Test {
 protected:
  MapLayerSetTest() { resetViewModel(); }
  ~MapLayerSetTest() override { resetViewModel(); }

  MapLayer* records(int set) { return viewModel().layerSets.layers[set]; }
  // A reference into the view model: a count changed by addMapLayer() or removeMapLayer() is the
  // one that names() loops over next.
  int32_t& count(int set) { return viewModel().map.layerCount[set]; }
  int add(int set, const char* name, int line = 3, int width = 2, int style = 1, int fill = 7) {
    return addMapLayer(records(set), count(set), set, name, line, width, style, fill);
  }
  std::vector<std::string> names(int set) {
    std::vector<std::string> out;
    for (int i = 0; i < count(set); ++i) out.emplace_back(records(set)[i].fileName);
    return out;
  }

  // Stands in for the user and records the messages shown, so a test can check both what was said
  // and that nothing was said.
  test::ScriptedPrompter prompter;
};

TEST_F(MapLayerSetTest, NumberedLayersKeepTheirDepthOrder) {
  struct Case {
    int set;
    std::vector<const char*> before;
    const char* added;
    std::vector<std::string> after;
  };
  // Each case starts from the set's defaults, adds the files of before, then the one file under
  // test. In set 1 1500m goes between 2000m and 1000m; in set 5, which runs the other way, 1000m
  // goes between 500m and 2000m. A name without a depth goes to the front, ahead even of
  // Backgrd.cdt. Set 4 ignores the numbers, so 100m stays behind 300m.
  const std::vector<Case> cases = {
      // The default ocean bathymetry: deepest first.
      {1,
       {},
       "1500m.cdt",
       {"Backgrd.cdt", "6000m.cdt", "5000m.cdt", "4000m.cdt", "3000m.cdt", "2000m.cdt", "1500m.cdt", "1000m.cdt",
        "500m.cdt"}},
      {1,
       {},
       "Shelf.cdt",
       {"Shelf.cdt", "Backgrd.cdt", "6000m.cdt", "5000m.cdt", "4000m.cdt", "3000m.cdt", "2000m.cdt", "1000m.cdt",
        "500m.cdt"}},
      {1, {}, "7000m.cdt", {"Backgrd.cdt", "7000m.cdt", "6000m.cdt", "5000m.cdt", "4000m.cdt", "3000m.cdt",
                            "2000m.cdt", "1000m.cdt", "500m.cdt"}},
      {1, {}, "100m.cdt", {"Backgrd.cdt", "6000m.cdt", "5000m.cdt", "4000m.cdt", "3000m.cdt", "2000m.cdt",
                           "1000m.cdt", "500m.cdt", "100m.cdt"}},
      // Land topography: lowest first.
      {5, {"500m.cdt", "2000m.cdt"}, "200m.cdt", {"200m.cdt", "500m.cdt", "2000m.cdt"}},
      {5, {"500m.cdt", "2000m.cdt"}, "1000m.cdt", {"500m.cdt", "1000m.cdt", "2000m.cdt"}},
      {5, {"500m.cdt", "2000m.cdt"}, "Glacier.cdt", {"Glacier.cdt", "500m.cdt", "2000m.cdt"}},
      // The overlay sets append, in the order added.
      {4, {"rivers.cdt", "300m.cdt"}, "100m.cdt", {"rivers.cdt", "300m.cdt", "100m.cdt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + " " + c.added);
    // This also clears away the previous case: set 1 returns to its eight default layers, while
    // sets 4 and 5 start empty, as their expected lists show.
    setDefaultBathymetry(viewModel(), c.set);
    for (const char* name : c.before) ASSERT_EQ(add(c.set, name), 1);
    ASSERT_EQ(add(c.set, c.added), 1);
    EXPECT_EQ(names(c.set), c.after);
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

// A file the set holds takes the new choices in its place; nothing is added.
TEST_F(MapLayerSetTest, AFileTheSetHoldsIsReplacedInPlace) {
  for (int set : {1, 3}) {
    SCOPED_TRACE(set);
    setDefaultBathymetry(viewModel(), set);
    const std::vector<std::string> before = names(set);
    // A file known to be among the defaults of each set. In set 1 2000m.cdt follows Backgrd.cdt
    // and the four depths from 6000m to 3000m, hence index 5 below; World.cdt is at index 0 of set
    // 3.
    const char* held = set == 1 ? "2000m.cdt" : "World.cdt";
    ASSERT_EQ(add(set, held, 12, 4, 3, -1), 1);
    EXPECT_EQ(names(set), before);
    const MapLayer& layer = records(set)[set == 1 ? 5 : 0];
    EXPECT_STREQ(layer.fileName, held);
    EXPECT_EQ(layer.lineColor, 12);
    EXPECT_EQ(layer.lineWidth, 4);
    EXPECT_EQ(layer.lineStyle, 3);
    EXPECT_EQ(layer.fillColor, -1);
  }
}

TEST_F(MapLayerSetTest, AFullSetRefusesEveryFileWithOneMessage) {
  // The names must differ, because a name already held would replace its record and the set would
  // not fill up.
  for (int i = 0; i < MAX_MAP_LAYERS; ++i) ASSERT_EQ(add(0, ("layer" + std::to_string(i) + ".cdt").c_str()), 1);
  const MapLayer last = records(0)[MAX_MAP_LAYERS - 1];
  EXPECT_EQ(add(0, "more.cdt"), 0);
  // The check for a full set comes before the search for the name, so layer7.cdt is not updated
  // either and keeps line colour 3, the default of add().
  EXPECT_EQ(add(0, "layer7.cdt", 99, 5, 4, 99), 0) << "a full set refuses a file it holds as well";
  EXPECT_EQ(count(0), MAX_MAP_LAYERS);
  EXPECT_EQ(records(0)[7].lineColor, 3);
  EXPECT_STREQ(records(0)[MAX_MAP_LAYERS - 1].fileName, last.fileName);
  // One message for each of the two refused calls, none for the files that filled the set.
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Maximum number of layers reached!");
  EXPECT_EQ(prompter.prompts()[0].text, "Could not add some (or all) layers!");
}

TEST_F(MapLayerSetTest, RemovingALayerClosesTheGap) {
  setDefaultBathymetry(viewModel(), 1);
  removeMapLayer(records(1), count(1), 0);
  // The index counts in the list as it now stands. With Backgrd.cdt gone, 6000m.cdt is at 0 and
  // 3000m.cdt at 3, so 3000m.cdt goes.
  removeMapLayer(records(1), count(1), 3);
  EXPECT_EQ(names(1), (std::vector<std::string>{"6000m.cdt", "5000m.cdt", "4000m.cdt", "2000m.cdt", "1000m.cdt",
                                                "500m.cdt"}));
  // Six layers are left, at 0 to 5. Index 6 is one past the end and must change nothing.
  removeMapLayer(records(1), count(1), 6);
  EXPECT_EQ(count(1), 6);
}

// The composer's list of a folder: ".cdt" files only (in the case the
// stored name reaches), without extension, sorted ignoring case, and no name
// too long for a layer record.
TEST_F(MapLayerSetTest, AvailableFilesOfASetFolder) {
  test::TempDir dir;
  const std::string folder = layerFolderPath(dir.path() + "/", "GlobLR/", "bathymetry");
  EXPECT_EQ(folder, dir.path() + "/GlobLR/bathymetry/");
  // With an empty last part the path ends after the second one, without a doubled slash.
  EXPECT_EQ(layerFolderPath(dir.path() + "/", "GlobLR/", ""), dir.path() + "/GlobLR/");
  std::filesystem::create_directories(folder);
  // The length limit applies to the name without ".cdt": this one just fits, and one more letter
  // drops the file from the list.
  const std::string longest(kMaxLayerNameLength, 'x');
  for (const std::string& name :
       {std::string("b500m.cdt"), std::string("A1000.cdt"), std::string("shelf.cdt"), std::string("Upper.CDT"),
        std::string("notes.txt"), longest + ".cdt", longest + "y.cdt"})
    test::writeFile(folder + name, "");
  EXPECT_EQ(availableLayerFiles(folder), (std::vector<std::string>{"A1000", "b500m", "shelf", longest}));
  // A folder that does not exist gives an empty list, the same as one without layer files.
  EXPECT_TRUE(availableLayerFiles(folder + "absent/").empty());
}

}  // namespace
}  // namespace qel
