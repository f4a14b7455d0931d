// The README's batch section, read from the README itself and run through
// the real program: its example command file, and every kind of bad line it
// lists with what happens to it.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/qelmp/mainwin/window/command_file_runs.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

std::string readme() { return readFile(sourceDir() + "/README.md"); }

// The text between the first `begin` after `after` and the `end` that follows.
std::string between(const std::string& text, const std::string& after, const std::string& begin,
                    const std::string& end) {
  const size_t anchor = text.find(after);
  if (anchor == std::string::npos) return {};
  const size_t from = text.find(begin, anchor);
  if (from == std::string::npos) return {};
  const size_t to = text.find(end, from + begin.size());
  return to == std::string::npos ? std::string() : text.substr(from + begin.size(), to - from - begin.size());
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size()) text.replace(at, what.size(), with);
}

std::vector<std::string> fields(const std::string& line, char separator) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) out.push_back(field);
  return out;
}

std::string trimmedField(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The stations of the public bottle file: its distinct station numbers,
// dates and times (hhmm).
std::set<std::tuple<int, std::string, std::string>> bottleFileStations(const std::string& path) {
  std::istringstream in(readFile(path));
  std::set<std::tuple<int, std::string, std::string>> stations;
  std::vector<std::string> header;
  bool unitsSeen = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("BOTTLE", 0) == 0) continue;
    if (line.rfind("END_DATA", 0) == 0) break;
    std::vector<std::string> cells = fields(line, ',');
    for (std::string& cell : cells) cell = trimmedField(cell);
    if (header.empty()) {
      header = cells;
    } else if (!unitsSeen) {
      unitsSeen = true;
    } else {
      const auto column = [&](const char* name) {
        for (size_t i = 0; i < header.size(); ++i)
          if (header[i] == name && i < cells.size()) return cells[i];
        return std::string();
      };
      char hhmm[8];  // the file leaves out leading zeros of its times
      std::snprintf(hhmm, sizeof hhmm, "%04d", std::stoi(column("TIME")));
      stations.insert({std::stoi(column("STNNBR")), column("DATE"), hhmm});
    }
  }
  return stations;
}

// The stations of an exported spreadsheet: its distinct station numbers,
// dates and times, the dates and times written back as the bottle file has
// them (yyyymmdd, hhmm).
std::set<std::tuple<int, std::string, std::string>> spreadsheetStations(const std::string& path) {
  std::istringstream in(readFile(path));
  std::set<std::tuple<int, std::string, std::string>> stations;
  std::string line;
  std::getline(in, line);  // the column labels
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = fields(line, '\t');
    if (cells.size() < 5) continue;
    const std::vector<std::string> date = fields(cells[3], '/');
    const std::vector<std::string> time = fields(cells[4], ':');
    if (date.size() != 3 || time.size() != 2) continue;
    char yyyymmdd[16], hhmm[8];
    std::snprintf(yyyymmdd, sizeof yyyymmdd, "%04d%02d%02d", std::stoi(date[2]), std::stoi(date[0]), std::stoi(date[1]));
    std::snprintf(hhmm, sizeof hhmm, "%02d%02d", std::stoi(time[0]), std::stoi(time[1]));
    stations.insert({std::stoi(cells[1]), yyyymmdd, hhmm});
  }
  return stations;
}

class ReadmeBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = sharedDataFile(kP16CFile);
    if (source.empty()) GTEST_SKIP() << "the public P16C sample is not available";
    prepare(user);
    me = user.root.file("me/");
    // Where the README's example finds the sample collection of the build.
    const std::string samples = me + "qel/build-release/qel/samples/";
    fs::create_directories(samples);
    ScriptedPrompter importAnswers;
    importP16CCollection(user.temp, samples + "P16C", source, importAnswers);
  }

  TestUser user;
  std::string source;
  std::string me;
};

// The example, with the README's home folder pointed at the test's: the
// program ends with 0 and nothing on standard error about the file, the
// map of the section's stations is drawn, and the data file holds every
// station of the public bottle file.
TEST_F(ReadmeBatchTest, TheExampleCommandFileWritesTheMapAndTheData) {
  std::string example = between(readme(), "Example (`map.cmd`):", "```\n", "```");
  ASSERT_NE(example.find("/home/me/"), std::string::npos) << "the README holds no example command file";
  replaceAll(example, "/home/me/", me);
  const std::string commandFile = me + "map.cmd";
  writeFile(commandFile, example);

  const CommandFileRun run = runOnCommandFile(commandFile, 300);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0) << run.standardError.substr(0, 2000);
  EXPECT_TRUE(run.reports(commandFile).empty()) << run.standardError.substr(0, 2000);

  // The stations lie along 150 W as blue dots of the default dot colour.
  const QImage map(QString::fromStdString(me + "p16c-map.png"));
  ASSERT_FALSE(map.isNull());
  EXPECT_GT(stationDotPixels(map), 50);

  ASSERT_TRUE(fs::exists(me + "p16c.txt"));
  const auto exported = spreadsheetStations(me + "p16c.txt");
  const auto published = bottleFileStations(source);
  EXPECT_EQ(published.size(), 107u);
  EXPECT_EQ(exported.size(), published.size());
  for (const auto& [number, date, time] : published) {
    std::string exportedAs;
    for (const auto& [n, d, t] : exported)
      if (n == number) exportedAs += " " + d + " " + t;
    EXPECT_TRUE(exported.count({number, date, time}))
        << "station " << number << " of " << date << " " << time << " exported as" << exportedAs;
  }
}

// One bad line of the README's table, and what the README says happens.
struct BadLine {
  std::string line;
  bool beforeAnyOpen = false;
  bool skipped = false;
  std::string says;
};

std::vector<BadLine> readmeBadLines() {
  const std::string table = between(readme(), "Each\nkind of bad line", "|---|---|\n", "\n\n");
  std::vector<BadLine> lines;
  std::istringstream in(table);
  for (std::string row; std::getline(in, row);) {
    const size_t open = row.find('`');
    const size_t close = row.find('`', open + 1);
    const size_t outcome = row.rfind('|', row.size() - 2);
    if (open == std::string::npos || close == std::string::npos || outcome == std::string::npos) continue;
    BadLine bad;
    bad.line = row.substr(open + 1, close - open - 1);
    bad.beforeAnyOpen = row.find("before any `open_collection`") != std::string::npos;
    bad.says = trimmedField(row.substr(outcome + 1, row.size() - outcome - 2));
    bad.skipped = bad.says.rfind("skipped", 0) == 0;
    lines.push_back(bad);
  }
  return lines;
}

// Every row of the table, in a command file that opens the sample (unless
// the row says before any open), then holds the bad line, then exports the
// data: a skipped line warns and the export runs, a line that ends the file
// is reported and the export does not run; the program ends with 1 either
// way.
TEST_F(ReadmeBatchTest, EachBadLineIsSkippedOrEndsTheFileAsTheReadmeSays) {
  const std::vector<BadLine> badLines = readmeBadLines();
  ASSERT_GE(badLines.size(), 5u) << "the README's table of bad lines was not found";
  const std::string sample = me + "qel/build-release/qel/samples/P16C.var";
  std::vector<std::string> commandFiles, exports;
  for (size_t i = 0; i < badLines.size(); ++i) {
    const std::string folder = user.root.file("line" + std::to_string(i) + "/");
    fs::create_directories(folder);
    exports.push_back(folder + "stations.txt");
    commandFiles.push_back(folder + "run.cmd");
    const std::string open = badLines[i].beforeAnyOpen ? "" : "open_collection " + sample + "\n";
    writeFile(commandFiles.back(), open + badLines[i].line + "\nexport_data " + exports.back() + "\n");
  }
  const std::vector<CommandFileRun> runs = runOnCommandFiles(commandFiles, 180);
  for (size_t i = 0; i < badLines.size(); ++i) {
    const BadLine& bad = badLines[i];
    SCOPED_TRACE(bad.line + ": " + bad.says);
    const CommandFileRun& run = runs[i];
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 1) << run.standardError.substr(0, 2000);
    const std::string badLineNumber = bad.beforeAnyOpen ? ":1: " : ":2: ";
    const std::vector<std::string> reports = run.reports(commandFiles[i]);
    // Before any open the export that follows may not run either: it is
    // skipped in turn, with its own warning.
    ASSERT_EQ(reports.size(), bad.beforeAnyOpen ? 2u : 1u) << run.standardError.substr(0, 2000);
    EXPECT_EQ(reports[0].rfind(commandFiles[i] + badLineNumber, 0), 0u) << reports[0];
    EXPECT_EQ(reports[0].find(": line skipped: ") != std::string::npos, bad.skipped) << reports[0];
    if (bad.beforeAnyOpen) {
      EXPECT_EQ(reports[1].rfind(commandFiles[i] + ":2: export_data: line skipped: ", 0), 0u) << reports[1];
    } else if (bad.skipped) {
      EXPECT_TRUE(fs::exists(exports[i])) << "the line after a skipped one runs";
    } else {
      EXPECT_FALSE(fs::exists(exports[i])) << "nothing runs after a line that ends the file";
    }
  }
}

}  // namespace
}  // namespace qel::test
