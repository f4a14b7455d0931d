// Derived variables that need data from outside the collection, through the
// main window started on the build's installation tree: a Neutral Density
// variable on an imported public bottle file, and Difference from Reference
// variables kept in a configuration.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/neutral_density.h"
#include "bromlet/seawater.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/dialogs/selref.h"
#include "qelmp/collection/oa_reference_field.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/views/model/view_model.h"
#include "tests/bromlet/gridding/oa_test_sets.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
// The macro must be a string literal for the slash to be joined to it; the paths below are
// appended without a separator of their own.
const std::string kTree = QEL_INSTALL_TREE_DIR "/";

// Gives the row of a label in the dialog's Choices list, counted from 0, or -1 when the table has
// no such label.
int rowOf(const char* label) {
  for (int r = 0; r < kDerivedVarChoiceCount; ++r)
    if (std::string(label) == DerivedVarChoices[static_cast<size_t>(r)].label) return r;
  return -1;
}

// The window as the program starts it, with the build's installation.
class OutsideDataTest : public MainWindowTest {
 protected:
  // The settings are written before the startup runs, and the include directory is then checked,
  // because the neutral density tables are looked for below it. A failure here ends the set-up
  // before a test can run on the wrong installation.
  void SetUp() override {
    MainWindowTest::SetUp();
    writeSettings(kTree);
    ASSERT_EQ(runStartup(*window, {"qelmp"}, kTree + "bin_lx/qelmp"), StartupResult::Running);
    ASSERT_EQ(window->session().paths.includeDir, kTree + "include/");
    fs::create_directories(root.file("data"));
  }
  // Besides running the command, it checks that the window has forgotten the selected id
  // afterwards; the id is printed on failure, since many commands pass through here.
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
    EXPECT_EQ(window->menuState().selectedId, kNoCommand) << id;
  }
  // Adds the derived variables of the rows through the Derived Variables
  // command; answer runs the questions each addition asks.
  void addDerived(const std::vector<const char*>& rows) {
    // The rows are copied into the handler, which the prompter keeps until the dialog opens. This
    // helper queues no answers to further questions, so it suits variables whose roles are already
    // in the .idv file.
    prompter.onDialog([rows](QDialog& d) {
      auto& overview = dynamic_cast<defdrvvarDlg&>(d);
      for (const char* row : rows) {
        overview.Choices->setCurrentRow(rowOf(row));
        overview.AddButton->click();
      }
      overview.OKButton->click();
      return 1;
    });
    dispatch(cmd::DerivedVariables);
  }
};

// --- neutral density ------------------------------------------------------------

TEST_F(OutsideDataTest, NeutralDensityOfAnImportedBottleFileIsThatOfTheTables) {
  QEL_SHARED_DATA_OR_SKIP(bottles, "whp-bottle/33RR20080204_mini_hy1.csv");
  const std::string base = root.file("data/i06s");
  makeEmptyWhpBottleCollection(temp, base);
  // The roles were identified before (Identify Key Variables).
  writeFile(base + ".idv", "Depth [m]=1\nTemperature [C]=2\nSalinity [psu]=3\n");
  // Opened after the .idv file is written, so the remembered roles are there when the derived
  // variable needs depth, temperature and salinity.
  ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);

  prompter.chooseFileResult(bottles);
  prompter.onDialog([](QDialog& d) {
    auto& options = dynamic_cast<ImportOptionsDialog&>(d);
    options.processOK();
    return 1;
  });
  prompter.answer("&OK");  // the summary
  prompter.answer("&No");  // no problem report
  dispatch(cmd::ImportWhpBottleFile);
  ASSERT_EQ(window->session().collection.stationCount, 5);

  addDerived({"Neutral Density"});
  RCollection& c = window->session().collection;
  // Derived variables are numbered after the stored ones, so with one added the last number,
  // varCount, is the Neutral Density variable.
  ASSERT_EQ(c.variables().varCount, c.variables().storedVarCount + 1) << "the tables of the installation were found";
  const int v = c.variables().varCount;
  EXPECT_STREQ(c.variables().vars[static_cast<size_t>(v)].label, "Neutral Density ~$g~#~^n [kg/m~^3]");
  ASSERT_NE(c.variables().derived.neutralDensity, nullptr);
  EXPECT_EQ(c.variables().derived.neutralDensity->loaded, 1);
  for (const RecordedPrompt& p : prompter.prompts()) EXPECT_NE(p.caption, "gamma_n support files not found ...");

  // The same samples labelled by the library on tables of its own.
  auto tables = std::make_unique<bromlet::NeutralDensityTables>();
  // This second set of tables belongs to the test, separate from the collection's own, and has to
  // be initialized before it is opened.
  bromlet::NDinitialize(tables.get());
  ASSERT_EQ(bromlet::NDopen(tables.get(), (kTree + "include/gamma_n/").c_str()), 0);
  c.setVariablesToLoad(0, nullptr, nullptr);
  int labelled = 0;
  for (int n = 1; n <= c.stationCount; ++n) {
    RStation& st = window->session().currentStation.station();
    ASSERT_EQ(c.readStation(n, &st, 1), 0);
    const int samples = st.count[1];
    ASSERT_GT(samples, 0);
    // The derived variable has a value slot for each sample, even where the value is missing, so
    // index i means the same sample in both variables.
    ASSERT_EQ(st.count[v], samples) << "station " << n;
    std::vector<float> s(samples), t(samples), p(samples), gamma(samples), low(samples), high(samples);
    for (int i = 0; i < samples; ++i) {
      const float z = st.getValue(1, i, bromlet::xmiss);
      s[i] = st.getValue(3, i, bromlet::xmiss);
      t[i] = st.getValue(2, i, bromlet::xmiss);
      // The library wants pressure, but the file stores depth, so it is converted at the station's
      // latitude. A missing depth is passed on as missing instead of being converted into a
      // pressure that looks real.
      p[i] = z == bromlet::xmiss ? bromlet::xmiss : static_cast<float>(bromlet::calPress(z, st.header.lat));
    }
    ASSERT_EQ(bromlet::NDgamma_n(s.data(), t.data(), p.data(), samples, st.header.lon, st.header.lat, gamma.data(),
                                 low.data(), high.data(), bromlet::xmiss, tables.get()),
              0);
    for (int i = 0; i < samples; ++i) {
      const float shown = st.getValue(v, i, bromlet::xmiss);
      // Compared exactly, without a tolerance: both values should come from the same library and
      // input. Where the library gives the missing value, the variable must show it too.
      EXPECT_EQ(shown, gamma[i]) << "station " << n << " sample " << i;
      // Samples inside these bounds must have a density between 20 and 29; one with salinity 34.5,
      // 2 degrees and 1000 dbar counts, one with salinity 29 does not. Samples outside are held
      // only to the equality above.
      const bool inTables = s[i] > 30.0f && s[i] < 38.0f && t[i] > -2.0f && t[i] < 30.0f && p[i] >= 0.0f;
      if (inTables) {
        EXPECT_NE(shown, bromlet::xmiss) << "station " << n << " sample " << i;
        EXPECT_GT(shown, 20.0f);
        EXPECT_LT(shown, 29.0f);
        ++labelled;
      }
    }
  }
  // Guards against a loop that passes because hardly any sample was inside the bounds.
  EXPECT_GT(labelled, 100);
  bromlet::NDclose(tables.get());

  // Removing the only Neutral Density variable frees the tables.
  prompter.onDialog([](QDialog& d) {
    auto& overview = dynamic_cast<defdrvvarDlg&>(d);
    overview.Defined->setCurrentRow(0);
    overview.DeleteButton->click();
    overview.OKButton->click();
    return 1;
  });
  dispatch(cmd::DerivedVariables);
  EXPECT_EQ(c.variables().varCount, c.variables().storedVarCount);
  // The tables object itself stays and is still read here; only its loaded mark goes back to 0.
  EXPECT_EQ(c.variables().derived.neutralDensity->loaded, 0);
}

TEST_F(OutsideDataTest, NeutralDensityWithoutTheTablesTellsTheUserAndAddsNothing) {
  // The directory is changed before the dialogs are installed again, so that the command works
  // with the path that has no tables.
  window->session().paths.includeDir = root.file("no-include/");
  window->installDerivedVariableDialogs();
  makeCollection(temp, root.file("data/a24"), 2);
  writeFile(root.file("data/a24.idv"), "Depth [m]=1\nTemperature [C]=2\nSalinity [psu]=3\n");
  ASSERT_EQ(window->session().collection.openFile(root.file("data/a24.var")), 0);
  addDerived({"Neutral Density"});
  EXPECT_EQ(window->session().collection.variables().varCount, 3);
  // Message boxes are recorded here, dialogs are not, so the one entry is the message about the
  // missing tables.
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "gamma_n support files not found ...");
  EXPECT_EQ(prompter.prompts()[0].text, "You should install the <gamma_n> optional package!");
}

// --- difference from reference ---------------------------------------------------

class ReferenceConfigurationTest : public OutsideDataTest {
 protected:
  // The base set-up comes first because the startup fills in localDir. The reference data is then
  // laid out as a directory WOA01 with its ExportID.txt, the file chosen later, and one set named
  // temp beside it.
  void SetUp() override {
    OutsideDataTest::SetUp();
    reference = window->session().paths.localDir + "reference/";
    fs::create_directories(reference + "WOA01");
    writeFile(reference + "WOA01/ExportID.txt", "WOA01 annual means\n");
    writeSet(reference + "WOA01/temp");
    base = root.file("data/a24");
    makeCollection(temp, base, 3);
    // The literal is split after \xB0 because a hex escape takes as many hex digits as follow, and
    // the C of the unit would become part of it.
    writeFile(base + ".idv", std::string("Salinity [psu]=3\nDepth [m]=1\nTemperature [\xB0" "C]=2\n"));
    ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);
  }

  // Temperature on salinity (x) and depth (y).
  static void writeSet(const std::string& set) {
    ASSERT_TRUE(gridding_test::writeSalinityDepthSet(set, "Temperature [\xB0" "C] objective analysis"));
  }

  // The difference variable (4) and a vertical derivative of it (5).
  void addDifferenceAndItsDerivative() {
    // The answers are queued in the order the questions come: the overview opens first, and its
    // two Add clicks then open the set list and the variable question while the overview's handler
    // is still running.
    prompter.chooseFileResult(reference + "WOA01/ExportID.txt");
    prompter.onDialog([](QDialog& d) {
      auto& overview = dynamic_cast<defdrvvarDlg&>(d);
      overview.Choices->setCurrentRow(rowOf("Difference from Reference"));
      overview.AddButton->click();
      overview.Choices->setCurrentRow(rowOf("Vertical Derivative"));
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
    prompter.onDialog([](QDialog& d) {  // the variable to derive: the difference
      auto& choice = dynamic_cast<identifyvarDlg&>(d);
      // Rows count from 0, so row 3 is variable 4, the difference added a moment before in the
      // same dialog.
      choice.ListBox1->setCurrentRow(3);
      choice.PushButton1->click();
      return 1;
    });
    dispatch(cmd::DerivedVariables);
    RCollection& c = window->session().collection;
    ASSERT_EQ(c.variables().varCount, 5);
    ASSERT_EQ(c.variables().vars[4].kind, 18);
    ASSERT_EQ(c.variables().vars[5].kind, 10);
    // The derivative depends on variable 4, which is what makes it fall away with the difference
    // in the last test.
    ASSERT_EQ(c.variables().vars[5].deps[1], 4);
  }

  // Each file answer is queued just before its command, and both name the same file, so the
  // configuration read is the one just written.
  void saveAndLoad() {
    prompter.chooseFileResult(base + "_ref.cfg");
    dispatch(cmd::SaveConfigurationAs);
    ASSERT_TRUE(fs::exists(base + "_ref.cfg"));
    prompter.chooseFileResult(base + "_ref.cfg");
    dispatch(cmd::LoadConfiguration);
  }

  std::string reference;
  std::string base;
};

TEST_F(ReferenceConfigurationTest, LoadsWithItsReferenceField) {
  addDifferenceAndItsDerivative();
  RCollection& c = window->session().collection;
  saveAndLoad();
  ASSERT_EQ(c.variables().varCount, 5);
  EXPECT_EQ(c.variables().vars[4].kind, 18);
  const std::string label = c.variables().vars[4].label;
  // The ending has nine characters, the leading space included; it names the directory of the
  // reference set.
  EXPECT_EQ(label.substr(label.size() - 9), " -{WOA01}") << label;
  EXPECT_EQ(c.variables().differenceVarCount, 1);
  // param is the variable's index into the reference fields; a null entry would mean that the
  // variable came back without its data.
  ASSERT_NE(c.variables().derived.referenceFields[static_cast<size_t>(c.variables().vars[4].param)], nullptr)
      << "the field is back";
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);
  for (const RecordedPrompt& p : prompter.prompts()) EXPECT_NE(p.caption, "Error setting up difference variable ...");

  // The difference of a sample: its temperature less the set's estimate at
  // its salinity and depth (5 °C, 35 psu, 10 m at the first sample of
  // station 1), the set read here on its own.
  c.setVariablesToLoad(0, nullptr, nullptr);
  RStation& st = window->session().currentStation.station();
  ASSERT_EQ(c.readStation(1, &st, 1), 0);
  ASSERT_GT(st.count[4], 0);
  const std::unique_ptr<ReferenceField> field = loadReferenceField(reference + "WOA01/temp");
  ASSERT_NE(field, nullptr);
  float estimate = 0.0f, error = 0.0f;
  // The arguments follow the axes of the set, salinity before depth.
  ASSERT_TRUE(field->estimateValue(35.0f, 10.0f, 1.0f, estimate, error));
  EXPECT_NEAR(st.getValue(4, 0, bromlet::xmiss), 5.0f - estimate, 1e-4f);
}

TEST_F(ReferenceConfigurationTest, WithoutItsReferenceSetLoadsWithoutTheVariableAndItsDependants) {
  addDifferenceAndItsDerivative();
  RCollection& c = window->session().collection;
  // Saving and loading are written out here instead of calling saveAndLoad, because the reference
  // set must vanish between the two.
  prompter.chooseFileResult(base + "_ref.cfg");
  dispatch(cmd::SaveConfigurationAs);
  fs::remove_all(reference + "WOA01");
  prompter.chooseFileResult(base + "_ref.cfg");
  dispatch(cmd::LoadConfiguration);
  // Of the five variables saved, 4 cannot find its set and 5 is derived from 4, so the three
  // stored ones remain.
  EXPECT_EQ(c.variables().varCount, 3) << "the difference and its derivative are gone";
  EXPECT_EQ(c.variables().differenceVarCount, 0);
  // What is loaded now differs from the file, so the configuration counts as changed, unlike in
  // the test above, where it loads in full.
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved);
  int told = 0;
  for (const RecordedPrompt& p : prompter.prompts()) {
    if (p.caption != "Error setting up difference variable ...") continue;
    ++told;
    const std::string start = "Could not load reference dataset\nWOA01/temp.\n\nDifference variable ";
    const std::string end = " -{WOA01} not installed!";
    // Strictly longer than both parts together, so some label text stands between them, and the
    // substr calls below stay within the string.
    ASSERT_GT(p.text.size(), start.size() + end.size());
    EXPECT_EQ(p.text.substr(0, start.size()), start) << p.text;
    EXPECT_EQ(p.text.substr(p.text.size() - end.size()), end) << p.text;
  }
  // One message for the difference; the derivative that goes with it brings no second one under
  // this caption.
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace qel::test
