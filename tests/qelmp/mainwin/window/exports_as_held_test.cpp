// Exports of the real main window on the public P16C section. Every value
// of every sample variable and every position of the spreadsheet and the
// version-4 listing reads back (strtod, which shares nothing with the
// writer) as the float the station holds. An export over an existing file
// keeps what the user made of it: through a symbolic link the file it names
// gets the new contents and the link stays; the mode and the owner stay; a
// failed export leaves the file and its folder as they were. So for a
// picture saved through a link.
#include <QCheckBox>
#include <QDialog>
#include <QSpinBox>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/dialogs/bmresolution.h"
#include "tests/qelmp/mainwin/window/every_variable_choice.h"
#include "tests/qelmp/mainwin/window/folder_contents.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveAs = cmd::SaveAs;
constexpr int kExportQ4x = cmd::ExportQ4xListing;
constexpr int kExportSpreadsheet = cmd::ExportSpreadsheet;

std::vector<std::string> fields(const std::string& line, char separator) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, separator);)
    if (separator != ' ' || !cell.empty()) out.push_back(cell);
  return out;
}

// The float a text reads back as; the test fails on a text that is no number.
float readBack(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(end != text.c_str() && *end == '\0') << "\"" << text << "\" is no number";
  return static_cast<float>(value);
}

class ExportsAsHeldTest : public P16CWindowTest {
 protected:
  void chooseEveryVariable() { test::chooseEveryVariable(prompter); }
  void exportSpreadsheet(const std::string& file) {
    prompter.chooseFileResult(file);
    if (fs::exists(file)) prompter.answer("&Yes");  // overwrite it
    chooseEveryVariable();
    dispatch(kExportSpreadsheet);
  }
  // The valid stations as stored, in list order.
  std::vector<RStation> validStations() {
    RCollection& c = window->session().collection;
    std::vector<RStation> stations;
    for (int k = 1; k <= c.selection.validCount; ++k) {
      StationListEntry e;
      EXPECT_TRUE(c.readValidStation(k, e));
      stations.emplace_back();
      EXPECT_EQ(c.readStation(e.station, &stations.back(), 0), 0);
    }
    return stations;
  }
};

TEST_F(ExportsAsHeldTest, EveryValueReadsBackAsTheStationHoldsIt) {
  openP16C("digits");
  RCollection& c = window->session().collection;
  const int variables = c.variables().storedVarCount;
  const std::vector<RStation> stations = validStations();

  exportSpreadsheet(root.file("sheet.txt"));
  std::istringstream sheet(readFile(root.file("sheet.txt")));
  std::string line;
  ASSERT_TRUE(std::getline(sheet, line));
  ASSERT_EQ(fields(line, '\t').size(), 8u + 2u * static_cast<size_t>(variables));
  int checked = 0;
  for (const RStation& s : stations)
    for (int i = 0; i < s.count[1]; ++i) {
      ASSERT_TRUE(std::getline(sheet, line)) << "station " << s.header.station << " sample " << i;
      const std::vector<std::string> cells = fields(line + "\t", '\t');
      ASSERT_EQ(cells.size(), 8u + 2u * static_cast<size_t>(variables)) << line;
      EXPECT_EQ(readBack(cells[5]), s.header.lon) << line;
      EXPECT_EQ(readBack(cells[6]), s.header.lat) << line;
      for (int v = 1; v <= variables; ++v) {
        const float held = s.getValue(v, i, bromlet::xmiss);
        const std::string& value = cells[8 + 2 * static_cast<size_t>(v - 1)];
        if (held == bromlet::xmiss) {
          EXPECT_EQ(value, "") << "variable " << v << ": " << line;
          continue;
        }
        EXPECT_EQ(readBack(value), held) << "variable " << v << " of station " << s.header.station << ": " << value;
        ++checked;
      }
    }
  EXPECT_FALSE(std::getline(sheet, line)) << "a line of no sample: " << line;
  EXPECT_GT(checked, 2000);

  // The listing: each value in its 12 columns, whatever it needs of them.
  prompter.answer("&Yes");
  prompter.chooseFileResult(root.file("list.q4x"));
  chooseEveryVariable();
  dispatch(kExportQ4x);
  std::istringstream listing(readFile(root.file("list.q4x")));
  while (std::getline(listing, line) && line.rfind("# ", 0) != 0) {
  }
  for (const RStation& s : stations) {
    ASSERT_EQ(line.rfind("# ", 0), 0u) << line;
    std::string columns;
    ASSERT_TRUE(std::getline(listing, columns));
    const std::vector<std::string> numbers = fields(columns, ' ');
    for (int i = 0; i < s.count[1]; ++i) {
      ASSERT_TRUE(std::getline(listing, line));
      const std::vector<std::string> pairs = fields(line, ' ');
      ASSERT_EQ(pairs.size(), 2 * numbers.size()) << line;
      for (size_t k = 0; k < numbers.size(); ++k)
        EXPECT_EQ(readBack(pairs[2 * k]), s.getValue(std::stoi(numbers[k]), i, bromlet::xmiss)) << line;
    }
    std::getline(listing, line);
  }
}

TEST_F(ExportsAsHeldTest, AnExportKeepsTheLinkTheModeAndTheOwnerOfItsTarget) {
  openP16C("kept");
  fs::create_directories(root.file("mine"));
  fs::create_directories(root.file("shared"));
  const std::string file = root.file("shared/p16c.txt"), link = root.file("mine/p16c.txt");
  writeFile(file, "the old export\n");
  fs::create_symlink(file, link);
  // Another user's file the user may write through the group: owner and
  // group can be given to it only by the superuser.
  const bool superuser = ::geteuid() == 0;
  if (superuser) {
    ASSERT_EQ(::chown(file.c_str(), 4242, 4343), 0);
  }
  ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const FolderContents mine = folderContents(root.file("mine")), shared = folderContents(root.file("shared"));

  // A failed export leaves both folders as they were.
  setFileFaultHook([](const char* step, const std::string&) { return std::string(step) == "write" ? ENOSPC : 0; });
  exportSpreadsheet(link);
  setFileFaultHook(nullptr);
  EXPECT_NE(prompter.lastText().find("No space left on device"), std::string::npos) << prompter.lastText();
  EXPECT_EQ(folderChanges(shared, folderContents(root.file("shared"))), "");
  EXPECT_EQ(folderChanges(mine, folderContents(root.file("mine"))), "");

  exportSpreadsheet(link);
  struct stat linkStatus {}, after {};
  ASSERT_EQ(::lstat(link.c_str(), &linkStatus), 0);
  EXPECT_TRUE(S_ISLNK(linkStatus.st_mode)) << "the link is a link still";
  std::error_code ec;
  EXPECT_EQ(fs::read_symlink(link, ec), fs::path(file));
  EXPECT_EQ(readFile(file).rfind("Cruise\tStation\t", 0), 0u) << "the file the link names has the export";
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  if (superuser) {
    EXPECT_EQ(after.st_uid, 4242u);
    EXPECT_EQ(after.st_gid, 4343u);
  }
  // Only the file changed, through the link as well; nothing left beside it.
  EXPECT_EQ(folderChanges(shared, folderContents(root.file("shared"))), " ~p16c.txt");
  EXPECT_EQ(folderChanges(mine, folderContents(root.file("mine"))), " ~p16c.txt");

  // A picture saved through a link to a file of the group's.
  const std::string picture = root.file("shared/map.png"), pictureLink = root.file("mine/map.png");
  writeFile(picture, "the old picture");
  ASSERT_EQ(::chmod(picture.c_str(), 0664), 0);
  fs::create_symlink(picture, pictureLink);
  prompter.chooseFileResult(pictureLink, 0);
  prompter.answer("&Yes");  // overwrite it
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<bmresolutionDlg&>(d);
    dialog.CheckBox1->setChecked(false);
    dialog.SpinBox1->setValue(36);
    dialog.processOK();
    return 1;
  });
  dispatch(kSaveAs);
  ASSERT_EQ(::lstat(pictureLink.c_str(), &linkStatus), 0);
  EXPECT_TRUE(S_ISLNK(linkStatus.st_mode));
  EXPECT_EQ(readFile(picture).substr(0, 4), "\x89PNG");
  ASSERT_EQ(::stat(picture.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
}

}  // namespace
}  // namespace qel::test
