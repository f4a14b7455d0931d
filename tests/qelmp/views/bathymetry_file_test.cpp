// The bathymetry layer file for the depth of a surface: the deepest file
// named by a depth that does not exceed it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/model/view_model.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

// Looks up bathymetry files by depth in a folder built afresh for each test. The constructor names
// the coastline set in the shared view model, files() fills that set's bathymetry folder, and
// found() runs the search with the temporary directory as its root. The view model is reset before
// and after, so the set name does not reach other tests.
class BathymetryFileTest : public ::testing::Test {
 protected:
  BathymetryFileTest() {
    resetViewModel();
    std::strcpy(viewModel().map.coastlineSet, "Set/");
    std::filesystem::create_directories(dir.path() + "/Set/bathymetry");
  }
  ~BathymetryFileTest() override { resetViewModel(); }
  void files(const std::vector<std::string>& names) {
    for (const std::string& name : names) test::writeFile(dir.path() + "/Set/bathymetry/" + name, "");
  }
  // The file found for depth, "" when none.
  std::string found(float depth) {
    std::string name;
    const MapDrawContext context{viewModel(), -1, dir.path() + "/", ""};
    return findBathymetryFile(context, depth, name) ? name : std::string();
  }
  test::TempDir dir;
};

TEST_F(BathymetryFileTest, DeepestFileNotBelowTheDepth) {
  // Names that do not begin with a number are never chosen. 499.9 still gets 250, as 500 exceeds
  // it.
  files({"100.cdt", "250.cdt", "500.cdt", "Coast.cdt", "Backgrd.cdt", "notes.txt"});
  const struct {
    float depth;
    const char* file;
  } cases[] = {{350, "250.cdt"}, {500, "500.cdt"}, {499.9f, "250.cdt"}, {1.0e6f, "500.cdt"}, {100, "100.cdt"},
               {50, ""},         {0, ""},          {-9999, ""}};
  for (const auto& c : cases) EXPECT_EQ(found(c.depth), c.file) << c.depth;
}

TEST_F(BathymetryFileTest, TiesGoToTheFirstInNameOrderIgnoringCase) {
  // Both 0250 and 250 mean depth 250; "0" sorts before "2".
  files({"250.cdt", "0250.cdt", "500m.CDT"});
  EXPECT_EQ(found(350), "0250.cdt");
  EXPECT_EQ(found(600), "500m.CDT");
}

TEST_F(BathymetryFileTest, MissingFolderFindsNothing) {
  std::filesystem::remove_all(dir.path() + "/Set");
  EXPECT_EQ(found(1000), "");
}

}  // namespace
}  // namespace qel
