// Creating a collection from default lists, templates and the user's list.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// The tests take RCollection through its ways of making a collection: a default list, a template
// file, and createCollection(), which asks the dialogs where the variables come from. The fixture
// gives c no more than a base path, "made", and write permission; the creation call under test has
// to fill the variable table and write the files. A return of 0 means made and 1 means refused or
// cancelled, and each result is then checked in memory, in the .var and .log files and in the
// recorded prompts. ScriptedCreationDialogs plays the user, with its answers set before the call.
class CreateTest : public CollectionTest {
 protected:
  CreateTest() {
    c.paths.setBasePath(base("made"));
    c.writable = 1;
  }
  // Counts the creations recorded in the log. The pattern ends in a newline, so it matches at a
  // line's end only, and ++at steps off the last hit; without it the search would find the same
  // entry forever.
  int createLines() {
    const std::string log = readFile(base("made") + ".log");
    int n = 0;
    for (size_t at = 0; (at = log.find(" CREATE\n", at)) != std::string::npos; ++at) ++n;
    return n;
  }
  RCollection c{*host, host->currentStation()};
};

// Answers with source and accept, which a test may change between two calls, and keeps in offered
// what the collection proposed.
class ScriptedCreationDialogs : public CollectionDialogs {
 public:
  int chooseVariableSource(const std::string&) override { return source; }
  // The proposed list is recorded before accept is looked at, so a cancelled definition leaves its
  // record too. Variables are numbered from 1, hence the <= in the loop. A width of 8 with 2
  // decimals is recorded as "Depth [m] 8.2".
  bool defineVariables(RCollection& col) override {
    for (int v = 1; v <= col.variables().storedVarCount; ++v)
      offered.push_back(std::string(col.variables().vars[v].label) + " " +
                        std::to_string(col.variables().vars[v].width) + "." +
                        std::to_string(col.variables().vars[v].decimals));
    if (!accept) return false;
    // Three variables are proposed, so index 4 is the next free entry. Filling the entry is not
    // enough: raising storedVarCount to 4 is what makes it part of the list.
    setVariableLabel(writableVariables(col).vars[4], "Oxygen [ml/l]", 8, 2);
    writableVariables(col).storedVarCount = 4;
    return true;
  }
  int source = kSourceManual;
  bool accept = true;
  std::vector<std::string> offered;
};

// One collection object is created anew for each list, so every round also shows that the list
// before it was replaced. The field checked is the 1-based index of the variable compared: the WOD
// row expects 15 variables and looks at the 14th.
TEST_F(CreateTest, DefaultListsGiveTheirVariables) {
  struct Case {
    int code;
    int count;
    int checked;
    const char* label;
    int width, decimals;
  } cases[] = {
      {kSourceWhpCtd, 4, 4, "OXYGEN [UMOL/KG]", 7, 0},
      {kSourceWhpBottle, 39, 39, "SAMPNO []", 5, 0},
      {kSourceSubsurfaceFloat, 7, 7, "Pressure [dbar]", 7, 0},
      {kSourceSurfaceVelocity, 9, 9, "Drogue Indicator", 6, 0},
      {kSourceAdcp, 3, 1, "Depth [m]", 6, 0},
      {kSourceCurrentMeter, 8, 3, "Direction (toward) [degrees,clockwise from N]", 8, 1},
      {kSourceSeaLevel, 2, 1, "Time [days since 1900-1-1 0:0:0]", 10, 2},
      {kSourceWod, 15, 14, "pCO~_2 [~$m~#atm]", 7, 1},
      {kSourceWoa94, 7, 2, "Temperature [\xB0" "C]", 7, 2},
  };
  for (const Case& k : cases) {
    // Written again in every round, as the creation before has removed it; otherwise only the
    // first list would be tested for clearing it away.
    writeFile(base("made") + ".idv", "Depth [m]=1\n");
    ASSERT_EQ(c.createCollectionFromDefaults(k.code), 0) << k.code;
    EXPECT_EQ(c.variables().storedVarCount, k.count) << k.code;
    EXPECT_STREQ(c.variables().vars[k.checked].label, k.label) << k.code;
    EXPECT_EQ(c.variables().vars[k.checked].width, k.width) << k.code;
    EXPECT_EQ(c.variables().vars[k.checked].decimals, k.decimals) << k.code;
    EXPECT_EQ(c.type, "HYD");
    EXPECT_FALSE(fs::exists(base("made") + ".idv")) << "a stale identification file goes";
  }
  // c still holds the list of the last row, WOA94, whose first variable is the depth.
  EXPECT_STREQ(c.variables().vars[1].label, "Depth [m]");
  // Nine rows must leave nine entries: a new creation adds to the log of the same name and does
  // not start it afresh.
  EXPECT_EQ(createLines(), static_cast<int>(std::size(cases)));
  EXPECT_NE(readFile(base("made") + ".var").find("     Nstat: 0\n"), std::string::npos);
  EXPECT_EQ(c.createCollectionFromDefaults(kSourceManual), 1) << "not a default list";
  EXPECT_EQ(c.createCollectionFromDefaults(-1), 1);
}

TEST_F(CreateTest, VariableFileTemplateGivesItsVariablesAndType) {
  RCollection source(*host, host->currentStation());
  create(source, "template", {"Pressure [dbar]", "Temperature", "Oxygen"}, "CTD");
  // The template collection is closed before its .var file is renamed and read by the other
  // collection.
  source.close(true);
  for (const std::string& path : {base("template") + ".var", base("template") + ".VAR"}) {
    // The last letter tells the rounds apart: only ".VAR" ends in 'R'. The file takes the
    // upper-case name for that round and gets its own name back at the end, where the check after
    // the loop reads it.
    if (path.back() == 'R') fs::rename(base("template") + ".var", path);
    ASSERT_EQ(c.createCollectionFromTemplate(path), 0) << path;
    EXPECT_EQ(c.variables().storedVarCount, 3);
    EXPECT_STREQ(c.variables().vars[1].label, "Pressure [dbar]");
    EXPECT_EQ(c.type, "CTD");
    EXPECT_EQ(c.paths.basePath, base("made")) << "the new collection keeps its own name";
    EXPECT_NE(readFile(base("made") + ".var").find("Collection: made\n"), std::string::npos);
    if (path.back() == 'R') fs::rename(path, base("template") + ".var");
  }
  EXPECT_NE(readFile(base("template") + ".var").find("Collection: template\n"), std::string::npos)
      << "the template's own files stay as they are";

  // ".var" anywhere in the name wins over ".txt": read as a variable file, and it fails.
  writeFile(base("odd.var") + ".txt", "column\n");
  // The failure is reported by return value and by a prompt. back() picks the newest prompt, so
  // this holds even if earlier steps have prompted.
  EXPECT_EQ(c.createCollectionFromTemplate(base("odd.var") + ".txt"), 1);
  EXPECT_EQ(prompts.prompts().back().caption, "Template usage failed ...");
  EXPECT_EQ(prompts.prompts().back().text, "Make sure file format of " + base("odd.var") +
                                               ".txt is valid\nand file is currently not in use by another application!");

  // Another extension reads no template: the list the collection holds.
  EXPECT_EQ(c.createCollectionFromTemplate(base("list") + ".dat"), 0);
  // The label dates from the second template round: neither the failed attempt nor this call has
  // replaced it. No list.dat was ever written, so the success cannot come from reading one.
  EXPECT_STREQ(c.variables().vars[1].label, "Pressure [dbar]");
}

// Two prompts come in a fixed order: first the reason, that the import is not available, then the
// general failure message. The missing .var file shows that the refusal comes before anything is
// written under the new name.
TEST_F(CreateTest, ListingAndSpreadsheetTemplatesNeedTheImporter) {
  writeFile(base("listing") + ".q4x", "QEL4.0 Listing\n");
  EXPECT_EQ(c.createCollectionFromTemplate(base("listing") + ".q4x"), 1);
  EXPECT_NE(prompts.prompts()[0].text.find("not available"), std::string::npos);
  EXPECT_EQ(prompts.prompts()[1].caption, "Template usage failed ...");
  EXPECT_FALSE(fs::exists(base("made") + ".var"));
}

TEST_F(CreateTest, TheUserDefinesTheListOrCancels) {
  ScriptedCreationDialogs dialogs;
  c.setDialogs(&dialogs);
  ASSERT_EQ(c.createCollection(), 0);
  // The literal is split after \xB0 because a hex escape takes in all hex digits that follow, and
  // C is one; unsplit, it would be read as \xB0C.
  EXPECT_EQ(dialogs.offered, (std::vector<std::string>{"Depth [m] 8.2", "Temperature [\xB0" "C] 8.2",
                                                       "Salinity [psu] 8.3"}));
  EXPECT_EQ(c.variables().storedVarCount, 4);
  EXPECT_STREQ(c.variables().vars[4].label, "Oxygen [ml/l]");
  EXPECT_EQ(host->statusTexts.back(), "Define Collection Variables");

  // The files of the successful creation are removed first, so that finding none after the
  // cancelled one proves that it wrote nothing.
  fs::remove(base("made") + ".var");
  fs::remove(base("made") + ".log");
  dialogs.accept = false;
  EXPECT_EQ(c.createCollection(), 1);
  EXPECT_FALSE(fs::exists(base("made") + ".var"));
  EXPECT_FALSE(fs::exists(base("made") + ".log"));
}

TEST_F(CreateTest, TemplateFileIsAskedFor) {
  RCollection source(*host, host->currentStation());
  create(source, "asked", {"Depth [m]", "Nitrate"});
  source.close(true);
  ScriptedCreationDialogs dialogs;
  // This answer leads createCollection() to the file prompt, whose result is queued below, and the
  // chosen file then supplies the variables.
  dialogs.source = kSourceTemplate;
  c.setDialogs(&dialogs);
  prompts.chooseFileResult(base("asked") + ".var");
  ASSERT_EQ(c.createCollection(), 0);
  EXPECT_STREQ(c.variables().vars[2].label, "Nitrate");
  // Asserted, not just expected, because the lines below index the first request.
  ASSERT_EQ(prompts.fileRequests().size(), 1u);
  EXPECT_EQ(prompts.fileRequests()[0].caption, "Select Template for " + base("made") + " ...");
  EXPECT_EQ(prompts.fileRequests()[0].filters.size(), 3u);
  EXPECT_EQ(prompts.fileRequests()[0].filters[0].description, "Collection Files (*.var)");
  prompts.chooseFileResult("");
  EXPECT_EQ(c.createCollection(), 1) << "cancelled";
}

}  // namespace
}  // namespace qel::test
