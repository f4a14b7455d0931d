// The configuration list "<collection>.cfl".
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/views/model/configuration_list.h"
#include "qelmp/views/model/view_model.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

// Saves and reloads the text list that holds a view configuration and the four companion paths of
// a collection. The fixture gives each test a new temporary directory, host and collection; the
// tests then call the save and read functions on the collection's paths and compare the file text
// or the restored strings. The configuration lives in the shared view model, which the fixture
// does not reset, so tests assign it before saving.
class ConfigurationListTest : public ::testing::Test {
 protected:
  ConfigurationListTest() {
    host = std::make_unique<HeadlessCollectionHost>(dir.path());
    c = std::make_unique<RCollection>(*host, host->currentStation());
    c->paths.setBasePath(dir.path() + "/coll");
    // Covers the three forms a path can take in the list: below the collection's folder, empty,
    // and outside it.
    c->paths.companionPaths = {dir.path() + "/ps/", "", "/elsewhere/exports/", dir.path() + "/gob/"};
  }
  std::string list() const { return dir.path() + "/coll.cfl"; }

  // Declared first so that it is destroyed last: the collection refers to the host, and both work
  // in this directory.
  qel::test::TempDir dir;
  std::unique_ptr<HeadlessCollectionHost> host;
  std::unique_ptr<RCollection> c;
};

TEST_F(ConfigurationListTest, WritesPathsRelativeToTheCollection) {
  viewModel().configuration = dir.path() + "/views/summer";
  ASSERT_EQ(1, saveConfigurationList(c->paths, viewModel().configuration));
  EXPECT_EQ("views/summer\nps/\n\n/elsewhere/exports/\ngob/\n", qel::test::readFile(list()));
  viewModel().configuration.clear();
  // A path equal to the collection directory is written as an empty line, and an empty
  // configuration as the collection's name.
  c->paths.companionPaths = {c->paths.directory, c->paths.directory, c->paths.directory, c->paths.directory};
  ASSERT_EQ(1, saveConfigurationList(c->paths, viewModel().configuration));
  EXPECT_EQ("coll\n\n\n\n\n", qel::test::readFile(list()));
}

TEST_F(ConfigurationListTest, ReadsBackWhatWasWritten) {
  viewModel().configuration = dir.path() + "/views/summer";
  // Slot 1 must not stay empty here: an empty line reads back as the collection directory, so the
  // comparison below would fail.
  c->paths.companionPaths[1] = dir.path() + "/imports/";
  ASSERT_EQ(1, saveConfigurationList(c->paths, viewModel().configuration));
  const auto written = c->paths.companionPaths;
  viewModel().configuration = "x";
  c->paths.companionPaths = {"a", "b", "c", "d"};
  // Five lines are read: the configuration and four directories.
  EXPECT_EQ(5, readConfigurationList(c->paths, viewModel().configuration));
  EXPECT_EQ(dir.path() + "/views/summer", viewModel().configuration);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(written[i], c->paths.companionPaths[i]) << i;
  setConfigurationDirectoryFromName(c->paths, viewModel().configuration);
  EXPECT_EQ(dir.path() + "/views/", c->paths.configDir);
}

TEST_F(ConfigurationListTest, ShortAndForeignLists) {
  struct Case {
    const char* text;
    std::string config;
    std::string ps;
  };
  const Case cases[] = {
      {"only\n", "/only", "keep"},                          // one line: the directories stay
      {"cfg\n\n", "/cfg", "/"},                              // an empty line: the collection directory
      {"sub\\dir\\name.cfg\r\n", "/sub/dir/name", "keep"},  // backslashes, extension and CR
  };
  for (const Case& k : cases) {
    qel::test::writeFile(list(), k.text);
    // A marker that survives only if the list has no line for this slot.
    c->paths.companionPaths[0] = "keep";
    readConfigurationList(c->paths, viewModel().configuration);
    EXPECT_EQ(dir.path() + k.config, viewModel().configuration) << k.text;
    EXPECT_EQ(k.ps == "keep" ? "keep" : dir.path() + k.ps, c->paths.companionPaths[0]) << k.text;
  }
  std::remove(list().c_str());
  viewModel().configuration = "x";
  // Without a list file nothing is read, and the configuration falls back to the collection's base
  // path.
  EXPECT_EQ(0, readConfigurationList(c->paths, viewModel().configuration));
  EXPECT_EQ(c->paths.basePath, viewModel().configuration);
}

}  // namespace
}  // namespace qel
