// The collection log (.log).
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "qelmp/collection/collection_log.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Only text closed by a line end counts: "a\nb" gives just "a", so an entry written without its
// line end shows up as a missing line.
std::vector<std::string> logLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = readFile(path);
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(LogTime, UsesEnglishMonthsWhateverTheLocale) {
  // Copied into a string, because the next setlocale call may overwrite the text that the pointer
  // refers to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // stays "C" where not installed
  std::tm t{};
  t.tm_year = 2003 - 1900;
  // Months count from 0, so 4 is May, just as the year counts from 1900.
  t.tm_mon = 4;
  t.tm_mday = 7;
  t.tm_hour = 8;
  t.tm_min = 5;
  t.tm_sec = 9;
  // A negative value lets mktime find out whether summer time applies; a fixed 0 could shift the
  // hour in zones where it does.
  t.tm_isdst = -1;
  EXPECT_EQ(formatLogTime(std::mktime(&t)), "May/07/2003 08:05:09");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(CollectionTest, LogLinesNameTimeUserAndComputer) {
  RCollection c(*host, host->currentStation());
  c.paths.setBasePath(base("logged"));
  c.appendLog("CREATE");
  c.appendLog("COMMENT second line");
  const auto lines = logLines(base("logged") + ".log");
  ASSERT_EQ(lines.size(), 2u);
  // regex_match must fit the whole line, so nothing may follow CREATE; the time varies from run to
  // run and is checked by its shape alone.
  const std::regex line(R"([A-Z][a-z]{2}/\d\d/\d{4} \d\d:\d\d:\d\d> tester:testhost CREATE)");
  EXPECT_TRUE(std::regex_match(lines[0], line)) << lines[0];
  EXPECT_NE(lines[1].find("> tester:testhost COMMENT second line"), std::string::npos);
}

TEST_F(CollectionTest, LogEditForms) {
  RCollection c(*host, host->currentStation());
  create(c, "edits", {"Depth [m]", "Oxygen [~$m~#mol/kg]"});
  writableVariables(c).vars[1].decimals = 1;
  RStation st;
  fillStation(st, "MT18", "12", "B", 1, 1, {{10.0f, 120.04f}, {230.5f, 210.25f}});
  st.collection = &c;

  DataEditRecord nothing;
  nothing.kind = 0;
  c.logEdit(&st, nothing);

  DataEditRecord deletion;
  deletion.kind = 1;
  deletion.variable = 2;
  deletion.sample = 1;
  deletion.oldValue = 210.25f;
  // A deletion is logged as a change to the missing value, which appears in the entry as -1e+10.
  deletion.newValue = kMiss;
  c.logEdit(&st, deletion);

  DataEditRecord flags;
  flags.kind = 2;
  flags.variable = 2;
  // Sample -1 stands for an edit of several samples: the entry then says (multiple) instead of a
  // depth and has .. where the old flag would be.
  flags.sample = -1;
  flags.newFlag = 4;
  c.logEdit(&st, flags);

  DataEditRecord oneFlag;
  oneFlag.kind = 2;
  oneFlag.variable = 2;
  oneFlag.sample = 0;
  oneFlag.oldFlag = 0;
  oneFlag.newFlag = 8;
  c.logEdit(&st, oneFlag);

  const auto lines = logLines(base("edits") + ".log");
  ASSERT_EQ(lines.size(), 3u) << "an edit of kind 0 writes nothing";
  // "testhost " is 9 characters long, so the entry begins at the kind of edit and the varying time
  // is left out.
  auto entry = [](const std::string& line) { return line.substr(line.find("testhost ") + 9); };
  // The sample is named by its value of variable 1: 120.04 at the one decimal set above is 120.0,
  // logged as 120. The markup in the label's unit comes out as plain umol.
  EXPECT_EQ(entry(lines[0]), "EDITDATA   <MT18 12 B>\t(120)\tOxygen [umol/kg]:\t210.25\t-> -1e+10");
  EXPECT_EQ(entry(lines[1]), "EDITFLAGS  <MT18 12 B>\t(multiple)\tOxygen [umol/kg]:\t..\t-> 4");
  EXPECT_EQ(entry(lines[2]), "EDITFLAGS  <MT18 12 B>\t(10)\tOxygen [umol/kg]:\t0\t-> 8");
}

}  // namespace
}  // namespace qel::test
