// Where a collection's files are: the family derived from a base path, and
// the working folders reset together.
#include <gtest/gtest.h>

#include <string>

#include "qelmp/collection/collection_paths.h"

namespace qel::test {
namespace {

// Both kinds of separator split the path, and the directory keeps its last one, so that directory
// and name joined give the base path again.
TEST(CollectionPathsTest, ABasePathNamesTheFamilyOfAVariableFile) {
  struct Case {
    const char* base;
    const char* directory;
    const char* name;
  } cases[] = {
      {"/data/cruises/p16c", "/data/cruises/", "p16c"},
      {"p16c", "", "p16c"},
      {"C:\\QEL\\samples\\p16c", "C:\\QEL\\samples\\", "p16c"},
  };
  for (const Case& k : cases) {
    CollectionPaths paths;
    // A wrong extension to begin with shows that setBasePath sets it, rather than finding .var
    // there already.
    paths.extension = ".txt";
    paths.setBasePath(k.base);
    EXPECT_EQ(paths.basePath, k.base);
    EXPECT_EQ(paths.directory, k.directory) << k.base;
    EXPECT_EQ(paths.name, k.name) << k.base;
    EXPECT_EQ(paths.extension, ".var") << k.base;
  }
}

TEST(CollectionPathsTest, ResettingTheWorkingFoldersLeavesTheFamilyAlone) {
  CollectionPaths paths;
  paths.setBasePath("/data/p16c");
  // Each folder starts out different from the one reset to, so that a folder left out of the reset
  // would fail the loop below.
  paths.companionPaths = {"/ps/", "/imports/", "/exports/", "/gob/"};
  paths.configDir = "/configs/";
  paths.resetCompanionPaths("/data/");
  for (const std::string& folder : paths.companionPaths) EXPECT_EQ(folder, "/data/");
  EXPECT_EQ(paths.configDir, "/data/");
  EXPECT_EQ(paths.sectionDir, "/data/");
  EXPECT_EQ(paths.basePath, "/data/p16c");
  EXPECT_EQ(paths.name, "p16c");
}

}  // namespace
}  // namespace qel::test
