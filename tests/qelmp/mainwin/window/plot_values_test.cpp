// Export Plot Values and Define as Reference through the main window
// started on the build's installation tree: the files of the export, and a
// Difference from Reference variable on the reference set of the same
// collection giving differences near zero.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/selref.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/plotvalues/dialogs/oaexportdlg.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
// The slash at the end lets paths such as "bin_lx/qelmp" be appended directly.
const std::string kPlotValuesTree = QEL_INSTALL_TREE_DIR "/";

// Stations along a transect whose temperature falls with depth and rises
// with salinity.
std::vector<ProfileSpec> transect() {
  std::vector<ProfileSpec> stations;
  // Six casts of eight samples give 48 points. The small offsets per station keep the salinities
  // distinct: stations differ by at most 0.065 at one level, less than the 0.15 between levels.
  // The export test relies on this when it sorts.
  for (int n = 0; n < 6; ++n) {
    ProfileSpec s;
    s.lon = 330.0f + n;
    s.lat = -30.0f + 2.0f * n;
    for (int i = 0; i < 8; ++i) {
      // The depths run from 20 to 965 m (20 + 910 + 35), inside the 0 to 1000 range that the
      // fixture gives window 1; the salinities, 34.4 to about 35.5, fit its X range too.
      s.depth.push_back(20.0f + 130.0f * i + 7.0f * n);
      s.salinity.push_back(34.4f + 0.15f * i + 0.013f * n);
      s.temperature.push_back(19.0f - 2.2f * i + 0.3f * n);
    }
    stations.push_back(s);
  }
  return stations;
}

// Each test begins with the transect open, SCATTER mode on and window 1 painted, because the
// exports take what the drawn windows hold. A failed ASSERT in SetUp keeps the test body from
// running on a half-built state.
class PlotValuesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    writeSettings(kPlotValuesTree);
    ASSERT_EQ(runStartup(*window, {"qelmp"}, kPlotValuesTree + "bin_lx/qelmp"), StartupResult::Running);
    fs::create_directories(root.file("data"));
    // A path without extension: the collection is opened as base + ".var", and the reference test
    // writes base + ".idv" beside it.
    base = root.file("data/transect");
    makeProfileCollection(temp, base, transect());
    ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);
    dispatch(cmd::ScatterMode);  // SCATTER Mode
    // Window 1: temperature on salinity and depth, gridded.
    WindowSettings& w = viewModel().window(kViewScatter, 1);
    // Variable numbers of this collection: 1 is depth, 2 temperature, 3 salinity. The X, Y, Z
    // order chosen here is the column order expected later in win1.oai.
    w.xVar = 3;
    w.yVar = 1;
    w.zVar = 2;
    w.xMin = 34.3f;
    w.xMax = 35.8f;
    w.yMin = 0.0f;
    w.yMax = 1000.0f;
    w.zMin = 0.0f;
    w.zMax = 20.0f;
    w.plotMode = 2;
    w.redraw = 1;
    window->views().replot(0);
    // Without a painted window 1 the tests would look for win1 files for no good reason, so the
    // set-up stops here.
    ASSERT_EQ(w.painted, 1);
  }
  // Runs a menu command by its id without opening a menu. Answers to the dialogs it brings up have
  // to be queued with the prompter beforehand.
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // The identifier dialog answered with id and OK.
  void answerIdentifier(const std::string& id, bool includeMissing = false) {
    // The id is captured by value: the handler runs later, during dispatch, when the string behind
    // the reference parameter may be gone.
    prompter.onDialog([id, includeMissing](QDialog& d) {
      // A cast to a reference throws std::bad_cast if another dialog opens, so an answer cannot
      // land in the wrong one unnoticed.
      auto& dialog = dynamic_cast<oaexportDlg&>(d);
      dialog.LineEdit1->setText(QString::fromStdString(id));
      dialog.CheckBox1->setChecked(includeMissing);
      dialog.PushButton1->click();
      return 1;
    });
  }
  std::string base;
};

// Reads rows of four numbers until one cannot be read. An incomplete last row is dropped, and a
// file that does not open gives an empty list, which the caller's size check catches.
std::vector<std::array<float, 4>> readPoints(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::array<float, 4>> points;
  std::array<float, 4> p{};
  while (in >> p[0] >> p[1] >> p[2] >> p[3]) points.push_back(p);
  return points;
}

TEST_F(PlotValuesTest, ExportWritesTheFilesOfTheDrawnWindows) {
  answerIdentifier("my run: 1/a");
  dispatch(cmd::ExportPlotValues);
  // The blanks, the colon and the slash each become an underscore, so "my run: 1/a" gives
  // "my_run__1_a", with two in a row for the colon and the blank after it.
  const std::string dir = window->session().paths.localDir + "export/my_run__1_a";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  EXPECT_EQ(readFile(dir + "/ExportID.txt"), "my_run__1_a\n");
  EXPECT_EQ(readFile(dir + "/run.bat"), "@echo off\nrem objans\nobmean\n");
  EXPECT_EQ(readFile(dir + "/objans.inp"), "oaname   =win1\nmode     =1\nilrr     =1\nfac      =2.0\nierr     =0\n");
  for (const char* ext : {".oag", ".oai", ".oao", ".oal"}) EXPECT_TRUE(fs::exists(dir + "/win1" + ext)) << ext;
  // The points are the collection's samples: salinity, depth, temperature
  // (in the order of the gridding's tiles).
  std::vector<std::array<float, 4>> expected;
  for (const ProfileSpec& s : transect())
    for (size_t i = 0; i < s.depth.size(); ++i) expected.push_back({s.salinity[i], s.depth[i], s.temperature[i], 1.0f});
  std::vector<std::array<float, 4>> written = readPoints(dir + "/win1.oai");
  ASSERT_EQ(written.size(), expected.size());
  // Sorting both lists removes the dependence on tile order. Arrays compare by their first
  // element, the salinity, and neighbours there differ by about 0.013 or more, so rounding in the
  // text file cannot swap two points.
  std::sort(written.begin(), written.end());
  std::sort(expected.begin(), expected.end());
  // The size check above makes the indexing valid. The fourth column is read but not compared.
  for (size_t k = 0; k < expected.size(); ++k)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(written[k][static_cast<size_t>(c)], expected[k][static_cast<size_t>(c)], 1e-4);
  const std::string script = readFile(dir + "/plot.vsu");
  // A search with rfind at position 0 that returns 0 means the script starts with this text.
  EXPECT_EQ(script.rfind("ps_open plot.ps\nps_code \"%!PS-Adobe-3.0 EPSF-3.0\"\n", 0), 0u);
  EXPECT_NE(script.find("ps_include " + window->session().paths.programDir + "PSGraph.ps\n"), std::string::npos);
  EXPECT_NE(script.find("\npalette_load Qel.pal\noa_load win1\nps_code \"%OA win1\"\nps_usrsys 1\n"),
            std::string::npos);
  EXPECT_NE(script.find("rubbout_bad 2.5\n"), std::string::npos);
  EXPECT_NE(script.find("\nps_code \"%OA win2\"\ndata_load win2\nps_usrsys 1\nplot_data "), std::string::npos)
      << "a drawn window without Z";
  // The expected ending is ten characters long, counting both line breaks.
  EXPECT_EQ(script.substr(script.size() - 10), "\nps_close\n");
  ASSERT_FALSE(prompter.prompts().empty());
  EXPECT_EQ(prompter.prompts().back().caption, "Exporting Plot Values ...");
  EXPECT_EQ(prompter.prompts().back().text, "X/Y/Z Data of Plot Windows Written to:\n\n" + dir);
}

TEST_F(PlotValuesTest, AnExistingExportIsReplacedOnlyAfterTheQuestion) {
  answerIdentifier("again");
  dispatch(cmd::ExportPlotValues);
  const std::string dir = window->session().paths.localDir + "export/again";
  // A file the export does not write itself: whether it survives shows if the old folder was kept
  // or cleared, which the export's own files could not tell.
  writeFile(dir + "/stale.txt", "old");
  answerIdentifier("again");
  prompter.answer("&No");
  dispatch(cmd::ExportPlotValues);
  EXPECT_TRUE(fs::exists(dir + "/stale.txt")) << "declined: nothing written";
  answerIdentifier("again");
  prompter.answer("&Yes");
  dispatch(cmd::ExportPlotValues);
  EXPECT_FALSE(fs::exists(dir + "/stale.txt"));
  EXPECT_TRUE(fs::exists(dir + "/win1.oai"));
}

// IDs that name the export folder itself or the local folder above it are
// refused before anything is asked or deleted there.
TEST_F(PlotValuesTest, AnIdThatNamesNoFolderOfItsOwnIsRefused) {
  const std::string local = window->session().paths.localDir;
  fs::create_directories(local + "export");
  // Below the export folder, ".." leads to the local folder and "." to the export folder itself,
  // so each gets a file that must survive.
  writeFile(local + "keep.txt", "mine");
  writeFile(local + "export/keep.txt", "mine");
  for (const char* id : {"..", "."}) {
    SCOPED_TRACE(id);
    const size_t before = prompter.prompts().size();
    answerIdentifier(id);
    dispatch(cmd::ExportPlotValues);
    // Exactly one more prompt per ID, the refusal; a question about replacing the folder would
    // raise the count.
    ASSERT_EQ(prompter.prompts().size(), before + 1);
    EXPECT_EQ(prompter.prompts().back().caption, "Exporting Plot Values ...");
    EXPECT_EQ(prompter.prompts().back().text,
              std::string("The ID String \"") + id + "\" names no folder of its own.\n\nNothing is exported.");
  }
  EXPECT_EQ(readFile(local + "keep.txt"), "mine");
  EXPECT_EQ(readFile(local + "export/keep.txt"), "mine");
  EXPECT_FALSE(fs::exists(local + "ExportID.txt"));
  EXPECT_FALSE(fs::exists(local + "export/ExportID.txt"));
  EXPECT_EQ(prompter.captionCount("Export Directory Exists ..."), 0);
}

TEST_F(PlotValuesTest, ReferenceThenDifferenceFromItIsNearZero) {
  answerIdentifier("transect");
  dispatch(cmd::DefineAsReference);  // Define as Reference
  const std::string dir = window->session().paths.localDir + "reference/transect";
  for (const char* ext : {".oag", ".oai", ".oal"}) EXPECT_TRUE(fs::exists(dir + "/win1" + ext)) << ext;
  EXPECT_FALSE(fs::exists(dir + "/win1.oao")) << "no gridding for a reference";
  EXPECT_FALSE(fs::exists(dir + "/run.bat"));
  EXPECT_FALSE(fs::exists(dir + "/win2.oai")) << "nothing of windows without Z";
  EXPECT_TRUE(fs::exists(dir + "/plot.vsu"));

  // The difference variable: temperature minus the reference at salinity and depth.
  VariableDef roles[3];
  setVariableLabel(roles[0], "Temperature [~$d~#C]", 7, 2);
  setVariableLabel(roles[1], "Salinity [psu]", 7, 3);
  setVariableLabel(roles[2], "Depth [m]", 6, 0);
  // Ties each label to its variable number in the collection. The plain labels come from
  // setVariableLabel rather than being typed again here.
  writeFile(base + ".idv", std::string(roles[0].plainLabel) + "=2\n" + roles[1].plainLabel + "=3\n" +
                               roles[2].plainLabel + "=1\n");
  // The projection the set would carry from a projected map.
  writeFile(dir + "/map.prj", "4 -25.5\n");
  prompter.chooseFileResult(dir + "/ExportID.txt");
  prompter.onDialog([](QDialog& d) {
    auto& overview = dynamic_cast<defdrvvarDlg&>(d);
    // Looks the choice up by its label, so a new entry in the table does not break the test. It
    // does need the list rows to follow the table's order.
    for (int r = 0; r < kDerivedVarChoiceCount; ++r)
      if (std::string("Difference from Reference") == DerivedVarChoices[static_cast<size_t>(r)].label)
        overview.Choices->setCurrentRow(r);
    overview.AddButton->click();
    overview.OKButton->click();
    return 1;
  });
  prompter.onDialog([](QDialog& d) {
    auto& sets = dynamic_cast<selrefDlg&>(d);
    sets.ListBox1->setCurrentRow(0);
    sets.OKButton->click();
    return 1;
  });
  dispatch(cmd::DerivedVariables);
  RCollection& c = window->session().collection;
  // The three variables of the collection plus the new one, which sits at index 4 because
  // variables count from 1.
  ASSERT_EQ(c.variables().varCount, 4);
  ASSERT_EQ(c.variables().vars[4].kind, 18);
  ASSERT_EQ(c.variables().vars[4].deps[2], 2);
  // The variable's param is the index of its projection; at() throws if it is out of range. The
  // values checked below are those written to map.prj.
  const auto& projection =
      c.variables().derived.referenceProjections.at(static_cast<size_t>(c.variables().vars[4].param));
  EXPECT_EQ(projection.type, 4);
  EXPECT_DOUBLE_EQ(projection.parameter, -25.5);
  c.setVariablesToLoad(0, nullptr, nullptr);
  RStation st;
  int checked = 0;
  // Stations count from 1, samples from 0.
  for (int n = 1; n <= c.stationCount; ++n) {
    ASSERT_EQ(c.readStation(n, &st, 1), 0);
    for (int s = 0; s < st.count[1]; ++s) {
      // The missing-value constant is also the fallback, so the exact comparison below recognises
      // samples without a difference.
      const float d = st.getValue(4, s, bromlet::xmiss);
      if (d == bromlet::xmiss) continue;
      ++checked;
      EXPECT_NEAR(d, 0.0f, 1e-3f) << "station " << n << " sample " << s;
    }
  }
  // Guards against an empty success: if nearly every difference were missing, the loop would check
  // nothing. More than 30 of the 48 samples must have one.
  EXPECT_GT(checked, 30);

  // A layout template drops the difference variables: their reference set
  // belongs to the windows being replaced.
  prompter.answer("&No");  // do not save the changed configuration
  dispatch(cmd::TemplateScatter2);  // SCATTER 2 Win
  // Back to the three variables of the collection, with the reference field released as well.
  EXPECT_EQ(c.variables().varCount, 3);
  EXPECT_EQ(c.variables().differenceVarCount, 0);
  EXPECT_EQ(c.variables().derived.referenceFields[0], nullptr);
}

}  // namespace
}  // namespace qel::test
