// Time series imported through the import menu of the real main window:
// a current-meter record, a fast-delivery sea-level record of hourly
// readings and a subsurface-float track, written here from the formats'
// descriptions. Each station's deepest depth is the instrument depth its
// file gives (none: 0), never a time; the text strip shows it beside the
// bottom depth. The expected numbers are read from the fixtures' own text.
// Exported as a spreadsheet, the times read back (strtod) as the float the
// station holds: the three hourly gauge readings stay three times. Saved
// as PostScript, a gauge's six hours give time axes whose neighbouring
// labels (as Ghostscript reads the page) differ.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineF>
#include <QPointF>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kExportSpreadsheet = cmd::ExportSpreadsheet;

// A current-meter record of four quarter-hourly steps on 1 January 1993.
constexpr char kInstrumentDepth[] = "1500.7";
constexpr char kSeafloorDepth[] = "4000";
std::string currentMeterCdl() {
  return std::string("netcdf cm {\ndimensions:\n  time = 4 ;\nvariables:\n  int woce_date(time) ;\n"
                     "  float woce_time(time) ;\n  float speed(time) ;\n  float temperature(time) ;\n"
                     "  :experiment_name = \"ACM1\" ;\n  :mooring_name = \"M7\" ;\n  :latitude = \"-45.5\" ;\n"
                     "  :longitude = \"-30.5\" ;\n  :instrument_depth = \"") +
         kInstrumentDepth + "\" ;\n  :seafloor_depth = \"" + kSeafloorDepth +
         "\" ;\n  :missing_value = -9999. ;\ndata:\n"
         "  woce_date = 19930101, 19930101, 19930101, 19930101 ;\n  woce_time = 0, 1500, 3000, 4500 ;\n"
         "  speed = 0.25, 0.5, 0.1, 0.2 ;\n  temperature = 2.5, 2.6, 2.7, 2.8 ;\n}\n";
}

// A gauge's hourly readings on 1 January 1993, at the times of day (hhmmss).
std::string seaLevelCdl(const std::vector<int>& times) {
  std::string dates, clock, levels;
  for (size_t k = 0; k < times.size(); ++k) {
    const char* comma = k + 1 < times.size() ? ", " : "";
    dates += std::string("19930101") + comma;
    clock += std::to_string(times[k]) + comma;
    levels += std::to_string(1.25 + 0.25 * static_cast<double>(k)) + comma;
  }
  return "netcdf sl {\ndimensions:\n  time = " + std::to_string(times.size()) +
         " ;\nvariables:\n  int woce_date(time) ;\n  float woce_time(time) ;\n"
         "  float sea_level(time) ;\n  float latitude ;\n  float longitude ;\n"
         "  :comment = \"Station  : Honolulu\" ;\ndata:\n  woce_date = " +
         dates + " ;\n  woce_time = " + clock + " ;\n  sea_level = " + levels +
         " ;\n  latitude = 21.3 ;\n  longitude = -157.87 ;\n}\n";
}
// Readings at 01:30, 02:30 and 03:30.
constexpr int kGaugeMinutes[] = {90, 150, 210};
const std::vector<int> kGaugeTimes = {13000, 23000, 33000};

// One float position, 15 January 1992 06:00 (the fixed columns of the
// subsurface-float files).
std::string floatTrack() {
  char line[128];
  std::snprintf(line, sizeof line, "%-3s%6s%10s%7.2f%7.2f00     %10.2f%10.2f", "ab", "12", "9201150600", 10.5, -45.0,
                1.5, -2.5);
  return std::string(line) + "T   12.345P   850.00\n";
}

// Days from 1900-01-01 00:00 to the date and minutes of the day, by the calendar.
double daysSince1900(std::chrono::year_month_day date, int minutes) {
  using namespace std::chrono;
  return (sys_days(date) - sys_days(year(1900) / January / 1)).count() + minutes / 1440.0;
}

class TimeSeriesTest : public P16CWindowTest {
 protected:
  // An empty collection of the variables list[1..], opened in the window.
  void openEmpty(const std::string& name, const std::vector<VariableDef>& list) {
    const std::string base = root.file(name);
    {
      HeadlessCollectionHost host(temp);
      RCollection c(host, host.currentStation());
      c.paths.setBasePath(base);
      c.writable = 1;
      ASSERT_EQ(c.createCollectionWithVariables(list.data(), static_cast<int>(list.size()) - 1), 0);
      ASSERT_EQ(c.openStationFiles("", 1), 0);
      c.close(true);
    }
    ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);
  }
  static std::vector<VariableDef> defaultSet(void (*set)(VariableDef*, int*)) {
    std::vector<VariableDef> list(kVariableSlots);
    int count = 0;
    set(list.data(), &count);
    list.resize(static_cast<size_t>(count) + 1);
    return list;
  }
  // The input imported through its menu item, the options as proposed.
  void import(int command, const std::string& input) {
    prompter.chooseFileResult(input);
    answerImportOptions(prompter);
    prompter.answer("&OK");
    dispatch(command);
    ASSERT_GE(window->session().collection.stationCount, 1);
  }
  // "<deepest>m/<bottom>m" as the strip shows them for the first station.
  std::string stripDepths() {
    window->session().currentStation.select(window->session().collection, 1, 0);
    const std::string line = window->txtWin()->text().line1;
    const size_t m = line.find("m/");
    const size_t begin = line.rfind(' ', m);
    const size_t end = line.find('m', m + 2);
    return m == std::string::npos ? line : line.substr(begin + 1, end + 1 - begin - 1);
  }
  // Export > QEL SpreadSheet of every variable into file; the values of the
  // column of variable 1 (the time), read with strtod, and those the
  // stations hold.
  void exportTimes(const std::string& file, std::vector<double>& exported, std::vector<float>& held) {
    RCollection& c = window->session().collection;
    const std::string label = c.variables().vars[1].label;
    prompter.chooseFileResult(file);
    prompter.onDialog([](QDialog& d) {
      auto& choice = dynamic_cast<outvarselDlg&>(d);
      choice.processAll();
      choice.processOK();
      return 1;
    });
    dispatch(kExportSpreadsheet);
    std::istringstream lines(readFile(file));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    std::vector<std::string> header;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) header.push_back(cell);
    size_t column = 0;
    while (column < header.size() && header[column] != label) ++column;
    ASSERT_LT(column, header.size()) << label;
    while (std::getline(lines, line)) {
      std::istringstream row(line);
      std::string cell;
      for (size_t k = 0; k <= column; ++k) std::getline(row, cell, '\t');
      exported.push_back(std::strtod(cell.c_str(), nullptr));
    }
    RStation s;
    for (int n = 1; n <= c.stationCount; ++n) {
      ASSERT_EQ(c.readStation(n, &s, 0), 0);
      for (int i = 0; i < s.count[1]; ++i) held.push_back(s.getValue(1, i, bromlet::xmiss));
    }
  }
};

TEST_F(TimeSeriesTest, ACurrentMeterStationsDeepestDepthIsItsInstrumentDepth) {
  ASSERT_NO_FATAL_FAILURE(openEmpty("cm", defaultSet(setCurrentMeterVariables)));
  fs::create_directories(root.file("in"));
  const std::string zip = zipFiles(root.file("in"), "cm.zip", {netCdfFromCdl(root.file("in"), "cm", currentMeterCdl())});
  ASSERT_NO_FATAL_FAILURE(import(cmd::ImportWoceCurrentMeterFile, zip));
  const int deepest = static_cast<int>(std::strtod(kInstrumentDepth, nullptr));
  EXPECT_EQ(stripDepths(), std::to_string(deepest) + "m/" + kSeafloorDepth + "m");
}

TEST_F(TimeSeriesTest, HourlyGaugeTimesStayApartAndTheGaugeHasNoDeepestDepth) {
  ASSERT_NO_FATAL_FAILURE(openEmpty("sl", defaultSet(setSeaLevelVariables)));
  fs::create_directories(root.file("in"));
  ASSERT_NO_FATAL_FAILURE(
      import(cmd::ImportWoceSeaLevelFastFile, netCdfFromCdl(root.file("in"), "h001", seaLevelCdl(kGaugeTimes))));
  EXPECT_EQ(stripDepths(), "0m/0m");

  std::vector<double> exported;
  std::vector<float> held;
  ASSERT_NO_FATAL_FAILURE(exportTimes(root.file("sl.txt"), exported, held));
  ASSERT_EQ(exported.size(), 3u);
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(std::set<double>(exported.begin(), exported.end()).size(), 3u) << "three readings at three times";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<float>(exported[i]), held[i]) << "reading " << i;
    const double day = daysSince1900(std::chrono::year(1993) / 1 / 1, kGaugeMinutes[i]);
    EXPECT_NEAR(exported[i], day, 1.0 / 256) << "reading " << i << " at its hour";
  }
}

TEST_F(TimeSeriesTest, AFloatPositionHasNoDeepestDepthAndItsTimeReadsBackWhole) {
  std::vector<VariableDef> list = defaultSet(setDrifterVariables);
  list.resize(8);
  setVariableLabel(list[7], "Pressure [dbar]", list[7].width, list[7].decimals);
  ASSERT_NO_FATAL_FAILURE(openEmpty("fl", list));
  fs::create_directories(root.file("in"));
  writeFile(root.file("in/f1.dat"), floatTrack());
  ASSERT_NO_FATAL_FAILURE(
      import(cmd::ImportWoceSubsurfaceFloatFile, zipFiles(root.file("in"), "f1.zip", {root.file("in/f1.dat")})));
  EXPECT_EQ(stripDepths(), "0m/0m");

  std::vector<double> exported;
  std::vector<float> held;
  ASSERT_NO_FATAL_FAILURE(exportTimes(root.file("fl.txt"), exported, held));
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0], daysSince1900(std::chrono::year(1992) / 1 / 15, 6 * 60)) << "06:00, not 04:48";
  EXPECT_EQ(static_cast<float>(exported[0]), held.at(0));
}

// The words of a document: runs of one size whose starts follow each other
// within a character or two, along a line or up a rotated one; each with
// the start of its first character.
struct Word {
  std::string text;
  QPointF start;
};
std::vector<Word> documentWords(const std::vector<TextRun>& runs) {
  std::vector<Word> words;
  const TextRun* previous = nullptr;
  for (const TextRun& run : runs) {
    const bool follows = previous && run.size == previous->size &&
                         QLineF(previous->start, run.start).length() < 1.5 * run.size &&
                         (run.start.y() == previous->start.y() || run.start.x() == previous->start.x());
    if (follows)
      words.back().text += run.text.toStdString();
    else
      words.push_back({run.text.toStdString(), run.start});
    previous = &run;
  }
  return words;
}

TEST_F(TimeSeriesTest, NeighbouringLabelsOfAnHourlyTimeAxisDiffer) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  ASSERT_NO_FATAL_FAILURE(openEmpty("sl", defaultSet(setSeaLevelVariables)));
  fs::create_directories(root.file("in"));
  const std::vector<int> sixHours = {0, 10000, 20000, 30000, 40000, 50000, 60000};
  ASSERT_NO_FATAL_FAILURE(
      import(cmd::ImportWoceSeaLevelFastFile, netCdfFromCdl(root.file("in"), "h001", seaLevelCdl(sixHours))));
  window->session().currentStation.select(window->session().collection, 1, 0);
  const std::string eps = root.file("sl.eps");
  prompter.chooseFileResult(eps, 2);
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<pssettingsDlg&>(d).processOK();
    return 1;
  });
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::File}, cmd::SaveAs));

  // The labels of each time axis (days of 1 January 1993), by the column of
  // the axis, from the bottom up.
  const std::string day = std::to_string(static_cast<int>(daysSince1900(std::chrono::year(1993) / 1 / 1, 0)));
  std::map<int, std::map<double, std::string, std::greater<>>> axes;
  for (const Word& w : documentWords(documentText(eps)))
    if (w.text.rfind(day, 0) == 0) axes[static_cast<int>(w.start.x())][w.start.y()] = w.text;
  ASSERT_FALSE(axes.empty()) << "no time labels on the page";
  size_t most = 0;
  for (const auto& [column, labels] : axes) {
    most = std::max(most, labels.size());
    std::string below;
    for (const auto& [row, text] : labels) {
      EXPECT_NE(text, below) << "neighbouring labels of the time axis at x " << column;
      below = text;
    }
  }
  EXPECT_GE(most, 3u) << "a time axis labelled every hour or so";
}

}  // namespace
}  // namespace qel::test
