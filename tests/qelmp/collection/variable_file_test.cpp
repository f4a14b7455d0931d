// The variable file (.var).
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Builds the text a .var file should hold. The count after "Variables:" comes from the number of
// lines passed, so a test that needs a wrong count has to write its header by hand.
std::string varFile(const std::string& name, int stations, const std::vector<std::string>& variableLines) {
  std::string text = "QEL4.0\nCollection: " + name + "\n      Type: HYD\n     Nstat: " + std::to_string(stations) +
                     "\n Variables: " + std::to_string(variableLines.size()) + "\n\n";
  for (const std::string& line : variableLines) text += line + "\n";
  return text;
}

// Fills the label with blanks to 60 columns, where the format begins. The label must not be longer
// than 60 characters, since the unsigned subtraction would wrap round.
std::string padded(const std::string& label, const std::string& format) {
  return label + std::string(60 - label.size(), ' ') + format;
}

TEST_F(CollectionTest, VarFileIsWrittenLineByLine) {
  RCollection c(*host, host->currentStation());
  // The literal is split after \xB0 because a hex escape takes every hex digit that follows, and
  // the C would be read as one.
  create(c, "lines", {"Depth [m]", "Temperature [\xB0" "C]"});
  // Variables are counted from 1, so this is "Depth [m]", expected as " 6.0". The second variable
  // is left as create made it and comes out as " 8.2".
  writableVariables(c).vars[1].width = 6;
  writableVariables(c).vars[1].decimals = 0;
  c.stationCount = 12;
  ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  EXPECT_EQ(readFile(base("lines") + ".var"),
            varFile("lines", 12, {padded("Depth [m]", " 6.0"), padded("Temperature [\xB0" "C]", " 8.2")}));
}

// Widths end up between 3 and 17 and decimals at 4 or less. In these rows the width is also at
// least the decimals plus 3: " 2.6" becomes 4 decimals in a width of 7, and " 1.0" or an empty
// format becomes 3 with no decimals.
TEST_F(CollectionTest, VarFileFormatsAreClampedOnReading) {
  struct Case {
    std::string format;
    int width, decimals;
  } cases[] = {{"10.3", 10, 3}, {" 2.6", 7, 4}, {"40.2", 17, 2}, {" 7.2", 7, 2}, {"", 3, 0}, {" 1.0", 3, 0}};
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(padded("Temperature [\xB0" "C]", c.format));
  // This line ends long before column 60, so it has no format at all. It must still count as the
  // seventh variable and keep its label.
  lines.push_back("Short label");
  writeFile(base("clamp") + ".var", varFile("clamp", 0, lines));
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.readVarFile(base("clamp"), "Reading"), 0);
  // Stops the test here when the count is wrong, before the loop looks at single variables.
  ASSERT_EQ(c.variables().storedVarCount, 7);
  EXPECT_EQ(c.variables().varCount, 7);
  EXPECT_EQ(c.fileFormat.hobRecordSize, 80 + 14);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(c.variables().vars[i + 1].width, cases[i].width) << cases[i].format;
    EXPECT_EQ(c.variables().vars[i + 1].decimals, cases[i].decimals) << cases[i].format;
    EXPECT_STREQ(c.variables().vars[i + 1].label,
                 "Temperature [\xB0"
                 "C]");
    // The name is the label without its unit, while the label keeps both.
    EXPECT_STREQ(c.variables().vars[i + 1].name, "Temperature");
    EXPECT_EQ(c.variables().vars[i + 1].kind, -1);
    EXPECT_EQ(c.variables().vars[i + 1].position, static_cast<int>(i) + 1);
  }
  EXPECT_STREQ(c.variables().vars[7].label, "Short label");
  EXPECT_EQ(c.paths.name, "clamp");
  EXPECT_EQ(c.type, "HYD");
  EXPECT_EQ(c.paths.directory, dir.path() + "/");
  EXPECT_EQ(c.paths.basePath, base("clamp"));
  EXPECT_EQ(c.paths.extension, ".var");
}

// A second collection reads the file back, so every value checked comes from the file and not from
// the object that wrote it. The 70-character label returns with 60, the width of the label column.
TEST_F(CollectionTest, VarFileRoundTripCutsLabelsAtSixtyColumns) {
  RCollection c(*host, host->currentStation());
  const std::string longLabel(70, 'x');
  create(c, "trip", {"Depth [m]", "Pressure [dbar]", longLabel});
  // 9.4 passes the limits on reading unchanged, so a difference after the round trip comes from
  // writing or parsing.
  writableVariables(c).vars[2].width = 9;
  writableVariables(c).vars[2].decimals = 4;
  c.stationCount = 3;
  c.type = "ABC";
  ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  RCollection back(*host, host->currentStation());
  ASSERT_EQ(back.readVarFile(base("trip"), ""), 0);
  EXPECT_EQ(back.stationCount, 3);
  EXPECT_EQ(back.type, "ABC");
  EXPECT_EQ(back.variables().storedVarCount, 3);
  EXPECT_STREQ(back.variables().vars[2].label, "Pressure [dbar]");
  EXPECT_EQ(back.variables().vars[2].width, 9);
  EXPECT_EQ(back.variables().vars[2].decimals, 4);
  EXPECT_EQ(std::string(back.variables().vars[3].label), std::string(60, 'x'));
}

// A missing file returns 1 and a refused one -1. The caption decides only whether a missing file
// is reported; a refusal gives its message even with an empty caption.
TEST_F(CollectionTest, VarFileProblemsAreReported) {
  RCollection c(*host, host->currentStation());
  // Missing: a message only when a caption is given.
  EXPECT_EQ(c.readVarFile(base("none"), ""), 1);
  EXPECT_TRUE(prompts.prompts().empty());
  EXPECT_EQ(c.readVarFile(base("none"), "Opening"), 1);
  EXPECT_EQ(prompts.prompts().back().text, "Collection " + base("none") + ".var does not exist!");

  struct Case {
    std::string content;
    int result;
    // Part of the expected message; empty means the file is accepted without a prompt.
    std::string message;
  } cases[] = {
      {"Collection: old\n", -1, "Collection is of pre-QEL4.0 Format!"},
      {"QEL9.9\nCollection: x\n      Type: HYD\n     Nstat: 0\n Variables: 1\n\n" + padded("Depth", " 6.0") + "\n", 0, ""},
      {varFile("big", 0, std::vector<std::string>(51, padded("V", " 6.0"))), -1, "at most 50 variables"},
      {"QEL4.0\nCollection: x\n      Type: HYD\n     Nstat: -4\n Variables: 1\n\n", -1, "-4 stations"},
      {"QEL4.0\nCollection: x\n      Type: HYD\n     Nstat: 4\n Variables: 3\n\nDepth\n", -1, "is incomplete"},
      // The name decides where the station files are: never outside the directory.
      {"QEL4.0\nCollection: ../elsewhere/x\n      Type: HYD\n     Nstat: 0\n Variables: 1\n\n" +
           padded("Depth", " 6.0") + "\n",
       -1, "cannot hold a '/'"},
      {"QEL4.0\nCollection: /tmp/x\n      Type: HYD\n     Nstat: 0\n Variables: 1\n\n" + padded("Depth", " 6.0") +
           "\n",
       -1, "cannot hold a '/'"},
  };
  for (const Case& k : cases) {
    writeFile(base("probe") + ".var", k.content);
    const size_t before = prompts.prompts().size();
    // No refused file announces two variables, so a 2 that is still there afterwards shows that
    // the refusal came before the counts were stored.
    writableVariables(c).storedVarCount = 2;
    EXPECT_EQ(c.readVarFile(base("probe"), ""), k.result) << k.content;
    if (k.message.empty()) {
      EXPECT_EQ(prompts.prompts().size(), before);
    } else {
      // Makes sure this row added a prompt. Without it, back() could return the message of an
      // earlier row, or be called on an empty list.
      ASSERT_GT(prompts.prompts().size(), before) << k.content;
      EXPECT_NE(prompts.prompts().back().text.find(k.message), std::string::npos) << prompts.prompts().back().text;
      EXPECT_EQ(c.variables().storedVarCount, 2) << "a refused file changes no counts";
    }
  }
}

// With writable at 0 the write returns 1 instead of 0 and leaves no text at the path. The base
// path is set directly, without create, so nothing else in this test writes the file.
TEST_F(CollectionTest, VarFileIsNotWrittenForAReadOnlyCollection) {
  RCollection c(*host, host->currentStation());
  c.paths.setBasePath(base("ro"));
  c.writable = 0;
  EXPECT_EQ(c.writeVarFile(c.paths.basePath), 1);
  EXPECT_TRUE(readFile(base("ro") + ".var").empty());
}

}  // namespace
}  // namespace qel::test
