// The feature types a gazetteer offers for the type filter, read from small
// gazetteer files written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/gazetteer.h"
#include "platform/cnumeric.h"
#include "qelmp/views/map/gazetteer_types.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/model/view_settings.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

// A gazetteer file of one-point features of the given types, in this order.
std::string gazetteerOf(const std::vector<std::string>& types) {
  std::string text = "% GZT01: test\n%\n%\n%\n%\n%\n%\n%\nFeature;Type;Pieces\n%---\n";
  for (size_t i = 0; i < types.size(); ++i) text += platform::cformat("F%zu;%s;1;10;20\n", i, types[i].c_str());
  return text;
}

class GazetteerTypesTest : public ::testing::Test {
 protected:
  ~GazetteerTypesTest() override { bromlet::GazetteerFree(&gz); }
  std::vector<std::string> typesOf(const std::vector<std::string>& types) {
    test::writeFile(dir.file("t.gzt"), gazetteerOf(types));
    EXPECT_EQ(bromlet::GazetteerLoad(dir.file("t.gzt").c_str(), &gz), static_cast<int>(types.size()));
    return gazetteerTypeList(gz);
  }
  test::TempDir dir;
  bromlet::Gazetteer gz;
};

TEST_F(GazetteerTypesTest, TypesContainedInAListedOneAreLeftOut) {
  using V = std::vector<std::string>;
  struct Case {
    V types;
    V listed;
  };
  const Case cases[] = {
      {{"Sea Mount", "Sea", "Trench"}, {"<any>", "sea mount", "trench"}},
      {{"Sea", "Sea Mount", "Trench"}, {"<any>", "sea", "sea mount", "trench"}},
      {{"Trench", "deep", "Deep", "", "ridge"}, {"<any>", "deep", "ridge", "trench"}},
  };
  for (const Case& c : cases) EXPECT_EQ(typesOf(c.types), c.listed);
}

// 600 distinct types: the first 499 met, sorted by character code; a type
// name too long for the list is cut.
TEST_F(GazetteerTypesTest, AtMostFiveHundredNamesWithAny) {
  std::vector<std::string> types;
  for (int i = 0; i < 600; ++i) types.push_back(platform::cformat("t%dx", 1000 + (i * 7) % 600));
  const std::vector<std::string> listed = typesOf(types);
  ASSERT_EQ(listed.size(), 500u);
  std::vector<std::string> expected(types.begin(), types.begin() + 499);
  std::sort(expected.begin(), expected.end());
  expected.insert(expected.begin(), "<any>");
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(typesOf({std::string(70, 'q')}).back(), std::string(kGazetteerTypeLength, 'q'));
}

// The name and type filters of the settings select features by substring of
// their lower-cased name and type.
TEST_F(GazetteerTypesTest, SettingsFiltersSelectFeaturesWhenLoaded) {
  test::writeFile(dir.file("g.gzt"),
                  "% GZT01\n%\n%\n%\n%\n%\n%\n%\nFeature;Type;Pieces\n%---\n"
                  "Mid-Atlantic Ridge;Ridge;1;330;0\nRidge Deep;Deep;1;10;5\nWalvis Ridge;Ridge;1;5;-25\n"
                  "Romanche Trench;Trench;1;341;0\n");
  GazetteerSettings settings;
  std::snprintf(settings.nameFilter, sizeof settings.nameFilter, "ridge");
  std::snprintf(settings.typeFilter, sizeof settings.typeFilter, "ridge");
  settings.markerColor = 9;
  settings.markerSize = 1.5f;
  applyGazetteerSettings(settings, gz);
  ASSERT_EQ(bromlet::GazetteerLoad(dir.file("g.gzt").c_str(), &gz), 4);
  EXPECT_EQ(gz.selected, (std::vector<uint8_t>{1, 0, 1, 0}));
  EXPECT_EQ(gz.colour, 9);
  EXPECT_FLOAT_EQ(gz.markerSize, 1.5f);
}

}  // namespace
}  // namespace qel
