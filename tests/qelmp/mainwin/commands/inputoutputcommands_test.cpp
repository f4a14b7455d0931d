// The input and output commands run on a session without a main window:
// the selected stations exported as a spreadsheet file under the name the
// user chose, whose folder the next export proposes.
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/commands/inputoutputcommands.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/export/exports.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/commands/command_groups_fixture.h"

namespace qel::test {
namespace {

class InputOutputCommandsTest : public CommandGroupsTest {
 protected:
  InputOutputCommands commands{session, viewModel(), ui, [](const std::string&) { return 0; }, CommandTable()};
};

// As a command file runs it: every stored variable, no questions but the file's name.
TEST_F(InputOutputCommandsTest, SpreadsheetExportWritesTheSelectedStations) {
  openSample();
  collectionHost.runStatus().setBatchMode(2);
  std::filesystem::create_directories(dir.file("out"));
  const std::string file = dir.file("out/p16c");  // the extension is added
  prompter.chooseFileResult(file);
  ASSERT_TRUE(commands.handles(cmd::ExportSpreadsheet));
  EXPECT_EQ(commands.run(cmd::ExportSpreadsheet), std::nullopt) << "an export draws nothing";
  ASSERT_EQ(prompter.fileRequests().size(), 1u);
  EXPECT_EQ(prompter.fileRequests()[0].fileName.rfind("data_from_P16C.txt"),
            prompter.fileRequests()[0].fileName.size() - 18)
      << prompter.fileRequests()[0].fileName;
  ASSERT_TRUE(std::filesystem::exists(file + ".txt"));
  const std::string text = readFile(file + ".txt");
  RCollection& c = session.collection;
  for (const int k : {1, c.selection.validCount}) {
    StationListEntry listed;
    ASSERT_TRUE(c.readValidStation(k, listed)) << k;
    StationHeader header;
    ASSERT_EQ(c.readStationHeader(listed.station, &header, nullptr), 0) << k;
    EXPECT_NE(text.find(header.station), std::string::npos) << "station " << header.station;
  }
  EXPECT_EQ(c.paths.companionPaths[kExportDirectorySlot], dir.file("out/")) << "the next export starts there";
}

}  // namespace
}  // namespace qel::test
