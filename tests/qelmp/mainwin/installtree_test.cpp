// The installation tree the build assembles and the help pages in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using qel::test::readFile;

const std::string kTree = QEL_INSTALL_TREE_DIR;

// The help topics the program's dialogs open.
const char* const kHelpTopics[] = {
    "IDH_COMPAREWITHREF",
    "IDH_CREATE_COL",
    "IDH_GENERALSETTINGS",
    "IDH_GEOSTRFLOWS",
    "IDH_IMPDAT_DIALOG",
    "IDH_IMPDAT_SPREADSHT",
    "IDH_INSTALL",
    "IDH_MACROEDITOR",
    "IDH_QELADDVARS",
    "IDH_QEL_CHSELCRIT",
    "IDH_QEL_CURRENT",
    "IDH_QEL_DEFDERIVED_EXPR",
    "IDH_QEL_DEFDERIVED_OVERVIEW",
    "IDH_QEL_DEFPATCH",
    "IDH_QEL_DEFSURF",
    "IDH_QEL_DISPOPT",
    "IDH_QEL_DISPOPT_DATAPLOT",
    "IDH_QEL_DISPOPT_PROPERTIES",
    "IDH_QEL_EDIT",
    "IDH_QEL_MANSCALE",
    "IDH_QEL_POSTSCRIPT",
    "IDH_USENETCDFFILES",
};

// Collects what the first group of pattern captures at each match in text. The set folds repeats,
// so a link used ten times is checked once. A pattern without a group would yield empty strings.
std::set<std::string> matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  // std::sregex_iterator keeps a pointer to the expression, so it needs a named object that
  // outlives the loop.
  const std::regex re(pattern);
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) found.insert((*it)[1]);
  return found;
}

TEST(InstallTree, BuildHoldsTheProgramFolderAndTheDataTree) {
  EXPECT_TRUE(fs::is_directory(kTree + "/bin_lx"));
  for (const char* page : {"contents.htm", "qelGuide.htm"}) {
    SCOPED_TRACE(page);
    const std::string installed = readFile(kTree + "/doc/" + page);
    // Two empty reads would pass the comparison below, so the installed page must have content
    // first.
    EXPECT_FALSE(installed.empty());
    EXPECT_EQ(installed, readFile(qel::test::sourceDir() + "/data/doc/" + page));
  }
}

TEST(InstallTree, HelpContentsHasAnAnchorForEveryTopicAndNoDeadLinks) {
  const std::string contents = readFile(qel::test::sourceDir() + "/data/doc/contents.htm");
  // The backslash before the last quote keeps the raw string going: a closing bracket directly
  // followed by a quote would end the literal. The expression reads it as a plain quote.
  const std::set<std::string> anchors = matches(contents, R"(id="([^"]+)\")");
  for (const char* topic : kHelpTopics) EXPECT_TRUE(anchors.count(topic)) << topic;
  for (const std::string& link : matches(contents, R"(href="#([^"]+)\")")) EXPECT_TRUE(anchors.count(link)) << link;

  const std::string guide = readFile(qel::test::sourceDir() + "/data/doc/qelGuide.htm");
  // The guide's links into the contents page are held against the anchors collected above, not
  // against ids of the guide itself.
  for (const std::string& link : matches(guide, R"(href="contents\.htm#([^"]+)\")"))
    EXPECT_TRUE(anchors.count(link)) << link;
  EXPECT_NE(contents.find("href=\"qelGuide.htm\""), std::string::npos);
}

}  // namespace
