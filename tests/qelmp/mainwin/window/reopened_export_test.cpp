// The public P16C section's own spreadsheet export opened into it again, in
// the real main window (Yes To All) and through a command file: every cast
// comes back in its own place, none lost and none twice, so that a second
// export equals the first. P16C's station 225 has two casts 9 hours and
// 0.05 degrees apart, each within the day and the fifth of a degree of the
// other. The exports are read by a parser of this test's own.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/command_file_runs.h"
#include "tests/qelmp/mainwin/window/every_variable_choice.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {


// A spreadsheet as its header and its rows, each cell that reads as a
// number (strtod, to its end) by that number, the others as they are; rows
// in file order.
struct Sheet {
  std::string header;
  std::vector<std::vector<std::string>> rows;

  // Rows in a fixed order: which place a cast takes in the collection is
  // not at stake, only what the casts hold.
  std::vector<std::vector<std::string>> sortedRows() const {
    std::vector<std::vector<std::string>> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  // The casts of a station label, by their date and time cells.
  std::set<std::string> castsOf(const std::string& station) const {
    std::set<std::string> casts;
    for (const std::vector<std::string>& row : rows)
      if (row.size() > 4 && row[1] == station) casts.insert(row[3] + " " + row[4]);
    return casts;
  }
};

std::string cellValue(const std::string& cell) {
  if (cell.empty()) return cell;
  char* end = nullptr;
  const double number = std::strtod(cell.c_str(), &end);
  if (*end != '\0') return cell;
  std::ostringstream out;
  out.precision(17);
  out << number;
  return out.str();
}

Sheet readSheet(const std::string& path) {
  Sheet sheet;
  std::istringstream in(readFile(path));
  std::getline(in, sheet.header);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    for (size_t at = 0;;) {
      const size_t tab = line.find('\t', at);
      cells.push_back(cellValue(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at)));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    sheet.rows.push_back(cells);
  }
  return sheet;
}

class ReopenedExportTest : public P16CWindowTest {
 protected:
  // Export > QEL SpreadSheet of every variable to file.
  void exportSpreadsheet(const std::string& file) {
    prompter.chooseFileResult(file);
    chooseEveryVariable(prompter);
    chooseFromMenu(*window, MenuKey::Exp, cmd::ExportSpreadsheet);
  }
};

TEST_F(ReopenedExportTest, OpenedIntoTheWindowWithYesToAllItKeepsEveryCast) {
  openP16C("p16c");
  RCollection& c = window->session().collection;
  const int stations = c.stationCount;
  const std::string first = root.file("x.txt"), second = root.file("y.txt");
  exportSpreadsheet(first);
  const Sheet exported = readSheet(first);
  ASSERT_GT(exported.rows.size(), 3000u);
  ASSERT_EQ(exported.castsOf("225").size(), 2u) << "the repeated cast of the section";

  prompter.chooseFileResult(first);
  prompter.answer("Yes To All");
  prompter.answer("&OK");  // the summary
  const size_t before = prompter.prompts().size();
  chooseFromMenu(*window, MenuKey::File, cmd::OpenCollection);
  ASSERT_EQ(prompter.prompts().size(), before + 2) << prompter.lastText();
  EXPECT_EQ(prompter.prompts()[before].caption, "Confirm Station Replace");
  EXPECT_EQ(prompter.lastText(), platform::cformat("%d Stations Imported from\n\n", stations) + first +
                                     platform::cformat("\n\n0 added, %d replaced.", stations));
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(c.stationCount, stations);

  exportSpreadsheet(second);
  const Sheet again = readSheet(second);
  EXPECT_EQ(again.header, exported.header);
  EXPECT_EQ(again.castsOf("225"), exported.castsOf("225"));
  EXPECT_EQ(again.rows.size(), exported.rows.size());
  EXPECT_TRUE(again.sortedRows() == exported.sortedRows()) << "a cast's values changed";
}

// The same as a command file runs it: the replace questions are not asked
// there, and each cast replaces its own.
TEST_F(ReopenedExportTest, OpenedThroughACommandFileItKeepsEveryCast) {
  const std::string collection = copyP16C("batch");
  const std::string first = root.file("x.txt"), second = root.file("y.txt");
  const std::string commands = root.file("reopen.cmd");
  writeFile(commands, "open_collection " + collection + "\nexport_data " + first + "\nopen_collection " + first +
                          "\nexport_data " + second + "\nquit\n");
  const CommandFileRun run = runOnCommandFile(commands, 120);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0) << run.standardError.substr(0, 2000);
  const Sheet exported = readSheet(first), again = readSheet(second);
  ASSERT_GT(exported.rows.size(), 3000u);
  ASSERT_EQ(exported.castsOf("225").size(), 2u);
  EXPECT_EQ(again.castsOf("225"), exported.castsOf("225"));
  EXPECT_EQ(again.rows.size(), exported.rows.size());
  EXPECT_TRUE(again.sortedRows() == exported.sortedRows()) << "a cast's values changed";
}

}  // namespace
}  // namespace qel::test
