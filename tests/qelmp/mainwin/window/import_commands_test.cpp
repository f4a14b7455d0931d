// The import commands of the main window: the file dialog of each command,
// the import into the open collection and the inventory afterwards.
#include <filesystem>

#include "qelmp/io/import/collection_import.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class ImportCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    std::filesystem::create_directories(root.file("data"));
    makeCollection(temp, root.file("data/a24"), 3);
    ASSERT_EQ(window->collection.openFile(root.file("data/a24.var")), 0);
  }
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
};

TEST_F(ImportCommandTest, BottleFileListIsImportedIntoTheOpenCollection) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/64PE20050907_hy1.csv");
  const std::string list = root.file("data/bottles.lst");
  writeFile(list, path + "\n");
  prompter.chooseFileResult(list);
  prompter.onDialog([](QDialog&) { return 0; });  // salinity not identified
  prompter.answer("&Yes");                        // labels must match for several files
  prompter.answer("&No");                         // no problem report
  dispatch(kImportWhpBottleList);
  ASSERT_FALSE(prompter.fileRequests().empty());
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Select WHP Bottle File List ...");
  EXPECT_EQ(window->collection.stationCount, 6);
  EXPECT_EQ(window->collection.cruiseCount, 2);
}

TEST_F(ImportCommandTest, NoFileChosenImportsNothing) {
  prompter.chooseFileResult("");
  dispatch(kImportWhpCtdFile);
  ASSERT_FALSE(prompter.fileRequests().empty());
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Select WOCE CTD File ...");
  EXPECT_EQ(window->collection.stationCount, 3);
  EXPECT_TRUE(prompter.prompts().empty());
}

}  // namespace
}  // namespace qel::test
