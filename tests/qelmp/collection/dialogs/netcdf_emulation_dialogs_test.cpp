// The netCDF emulation's windows: the source and subset dialogs, and the
// wizard driven as a user would, on an ncgen-made fixture and on a public
// WOCE file, with the emulated collection opened and read afterwards.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "qelmp/collection/dialogs/deflinconversiondlg.h"
#include "qelmp/collection/dialogs/ncemulation.h"
#include "qelmp/collection/dialogs/ncsourcedlg.h"
#include "qelmp/collection/dialogs/ncsubsetdimdlg.h"
#include "qelmp/collection/dialogs/netcdf_emulation_dialogs.h"
#include "qelmp/collection/emulation_file.h"
#include "qelmp/collection/meta_conversions.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/widgets/smalldialogs/selconversion.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;
using test::TempDir;

// Latin-1 keeps the degree sign a single byte, so the expected strings can write it as \xB0. The
// row must exist, because item() returns null past the end; callers check the count or take the
// row from rowOf() first.
std::string text(const QListWidget* list, int row) { return list->item(row)->text().toLatin1().toStdString(); }

// Gives the first row that contains the text, or -1. Passed on to setCurrentRow(), -1 would leave
// no row current, so the helpers of the wizard fixture assert on it before they use it.
int rowOf(const QListWidget* list, const std::string& contains) {
  for (int r = 0; r < list->count(); ++r)
    if (text(list, r).find(contains) != std::string::npos) return r;
  return -1;
}

// --- subset dialog -------------------------------------------------------------------

// One dimension of 100,000 indices with coordinate values 0.5, 1.5, ...
NetCdfEmulation longDimension() {
  // Built by hand so that the subset dialog can be tested without a netCDF file. Dimension and
  // variable refer to each other by position: coordVar 0 is variables[0], whose dimIds {0} lead
  // back to dimensions[0]. Start and increment keep their defaults, which the dialog shows as 0
  // and 1.
  NetCdfEmulation e;
  EmulatedDimension d;
  d.name = "time";
  d.length = d.count = 100000;
  // The end index is inclusive: 99,999 for 100,000 indices.
  d.end = d.length - 1;
  d.coordVar = 0;
  e.dimensions.push_back(d);
  EmulatedVariable v;
  v.name = v.label = "time";
  v.dimIds = {0};
  for (int i = 0; i < d.length; ++i) v.coordValues.push_back(i + 0.5);
  e.variables.push_back(v);
  return e;
}

TEST(SubsetDialog, ListsCoordinateValuesAndStoresTheSubset) {
  // The dialogs take their input from the global DlgParamBlock and leave their answer there, so
  // each test first clears what an earlier one left behind.
  resetDlgParamBlock();
  NetCdfEmulation e = longDimension();
  DlgParamBlock.ptr2 = &e;
  DlgParamBlock.index = 0;
  // A stale value, there to show that constructing the dialog sets the result back to 0.
  DlgParamBlock.result = 7;
  ncsubsetdimDlg dlg;
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Subset Dimension time");
  // The list is capped, not the subset: the last listed row is index 31999, while the end field
  // still holds 99999.
  ASSERT_EQ(dlg.ListBox1->count(), 32000) << "only the first 32,000 values are listed";
  EXPECT_EQ(text(dlg.ListBox1, 0), "0: 0.5");
  EXPECT_EQ(text(dlg.ListBox1, 31999), "31999: 31999.5");
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "0");
  EXPECT_EQ(dlg.LineEdit2->text().toStdString(), "1");
  EXPECT_EQ(dlg.LineEdit3->text().toStdString(), "99999");

  // The cases share one description and run in order, each starting from the subset the one before
  // left; the third repeats the second to get result 0. The count is (end - start) / increment + 1
  // in whole numbers, so 0:2:99999 gives 49999 + 1 = 50000, and it is 0 when the start lies beyond
  // the end.
  struct Case {
    const char *start, *increment, *end;
    int result, wantStart, wantIncrement, wantEnd, wantCount;
  } cases[] = {
      {"0", "5", "20", 1, 0, 5, 20, 5},           // 0, 5, 10, 15, 20
      {"10", "5", "5", 1, 10, 5, 5, 0},           // start beyond end: empty
      {"10", "5", "5", 0, 10, 5, 5, 0},           // unchanged: result 0
      {"50000", "1", "99999", 1, 50000, 1, 99999, 50000},  // beyond the listed values
      {"-3", "0", "200000", 1, 0, 1, 99999, 100000},  // corrected into the dimension
      {"abc", "2", "99999", 1, 0, 2, 99999, 50000},  // not a number reads as 0
  };
  for (const Case& c : cases) {
    DlgParamBlock.result = 0;
    ncsubsetdimDlg edit;
    edit.LineEdit1->setText(c.start);
    edit.LineEdit2->setText(c.increment);
    edit.LineEdit3->setText(c.end);
    edit.PushButton2->click();
    // The button has written through ptr2 into e, so the subset is read from the description
    // itself and not from the dialog.
    const EmulatedDimension& d = e.dimensions[0];
    EXPECT_EQ(DlgParamBlock.result, c.result) << c.start << ":" << c.increment << ":" << c.end;
    EXPECT_EQ(d.start, c.wantStart);
    EXPECT_EQ(d.increment, c.wantIncrement);
    EXPECT_EQ(d.end, c.wantEnd);
    EXPECT_EQ(d.count, c.wantCount);
    // An unchanged subset also closes the dialog as accepted. Only DlgParamBlock.result tells
    // whether anything changed.
    EXPECT_EQ(edit.result(), QDialog::Accepted);
  }
  // The last case left start at 0, so a 7 that slipped through Cancel would show.
  ncsubsetdimDlg cancelled;
  cancelled.LineEdit1->setText("7");
  cancelled.PushButton3->click();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(e.dimensions[0].start, 0) << "Cancel leaves the description";
}

// The list comes from the coordinate values but the range from the dimension, so the end field
// reads 99999 even with nothing to list.
TEST(SubsetDialog, ADimensionWithoutValuesListsNothing) {
  resetDlgParamBlock();
  NetCdfEmulation e = longDimension();
  e.variables[0].coordValues.clear();  // a text coordinate is not read
  DlgParamBlock.ptr2 = &e;
  ncsubsetdimDlg dlg;
  EXPECT_EQ(dlg.ListBox1->count(), 0);
  EXPECT_EQ(dlg.LineEdit3->text().toStdString(), "99999");
}

// --- source dialog ----------------------------------------------------------------------

TEST(SourceDialog, ChoosesAPreviousEmulationOrANewOne) {
  resetDlgParamBlock();
  HeadlessCollectionHost host(fs::temp_directory_path().string());
  RCollection c(host, host.currentStation());
  // The directory ends in a slash, because the chosen name is appended to it directly:
  // "/data/casts/" and "b.v2.nce" become "/data/casts/b.v2".
  c.paths.directory = "/data/casts/";
  const std::vector<std::string> names = {"a.nce", "b.v2.nce"};
  DlgParamBlock.ptr1 = &c;
  // ptr2 carries a different type for each dialog, so the caller must store exactly what the
  // dialog expects. The names are const here and need the cast; they have to outlive every dialog
  // below.
  DlgParamBlock.ptr2 = const_cast<std::vector<std::string>*>(&names);
  // Another stale value: a new dialog must start with index 0.
  DlgParamBlock.index = 5;
  {
    ncsourceDlg dlg;
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Emulate netCDF File");
    ASSERT_EQ(dlg.ListBox1->count(), 2);
    EXPECT_EQ(DlgParamBlock.index, 0);
    EXPECT_TRUE(dlg.RadioButton2->isChecked()) << "a new emulation unless one is chosen";
    EXPECT_FALSE(dlg.RadioButton1->isChecked());
    dlg.ListBox1->setCurrentRow(1);
    EXPECT_TRUE(dlg.RadioButton1->isChecked()) << "choosing a line means a previous emulation";
    dlg.PushButton2->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(DlgParamBlock.result, 1);
    // The index is no row number. It is 1 for a previous emulation and 0 for a new one, and text2
    // says which file was chosen; the double click on row 0 further down gives 1 as well.
    EXPECT_EQ(DlgParamBlock.index, 1);
    EXPECT_STREQ(DlgParamBlock.text2, "/data/casts/b.v2") << "only the last extension goes";
  }
  {
    ncsourceDlg dlg;
    dlg.ListBox1->setCurrentRow(0);
    dlg.RadioButton2->click();
    EXPECT_TRUE(dlg.ListBox1->selectedItems().isEmpty()) << "a new emulation clears the choice";
    dlg.PushButton2->click();
    EXPECT_EQ(DlgParamBlock.result, 1);
    EXPECT_EQ(DlgParamBlock.index, 0);
  }
  {
    ncsourceDlg dlg;
    // Emitting the signal only calls its handlers and does not move the current row as a real
    // double click would. The row is therefore set by hand before the signal is sent again.
    emit dlg.ListBox1->itemDoubleClicked(dlg.ListBox1->item(0));
    dlg.ListBox1->setCurrentRow(0);
    emit dlg.ListBox1->itemDoubleClicked(dlg.ListBox1->item(0));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(DlgParamBlock.index, 1);
    EXPECT_STREQ(DlgParamBlock.text2, "/data/casts/a");
  }
  {
    // The block before left index 1, so the zeros checked here show that a cancelled dialog passes
    // on neither that old choice nor its own current row.
    ncsourceDlg dlg;
    dlg.ListBox1->setCurrentRow(0);
    dlg.PushButton3->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(DlgParamBlock.result, 0);
    EXPECT_EQ(DlgParamBlock.index, 0);
  }
}

// --- the small entry dialogs ------------------------------------------------------------

TEST(EntryDialogs, TextConversionListAndLinearConversion) {
  resetDlgParamBlock();
  DlgParamBlock.setCaption("Enter Default Cruise Label:");
  DlgParamBlock.setText("old");
  {
    smpleditDlg dlg;
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Enter Default Cruise Label:");
    EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "old");
    dlg.LineEdit1->setText("new");
    // In this dialog PushButton2 cancels and PushButton1 confirms, while in the source and subset
    // dialogs PushButton2 confirms and PushButton3 cancels.
    dlg.PushButton2->click();
    EXPECT_EQ(DlgParamBlock.result, 0);
    EXPECT_STREQ(DlgParamBlock.text, "old");
    smpleditDlg ok;
    ok.LineEdit1->setText("new");
    ok.PushButton1->click();
    EXPECT_EQ(DlgParamBlock.result, 1);
    EXPECT_STREQ(DlgParamBlock.text, "new");
  }
  // The conversion list gets its table through ptr1, the number of entries through mode and the
  // preselected entry through index. The chosen entry comes back in index, counted from 0 like the
  // rows of the combo box.
  DlgParamBlock.ptr1 = MetaConversionTable;
  DlgParamBlock.mode = kMetaConversionCount;
  DlgParamBlock.index = 13;
  {
    selconversionDlg dlg;
    ASSERT_EQ(dlg.ComboBox1->count(), 22);
    EXPECT_EQ(dlg.ComboBox1->currentIndex(), 13);
    EXPECT_EQ(dlg.ComboBox1->itemText(18).toLatin1().toStdString(),
              "days since yyyy-mm-dd hh:mm:ss  -> mon/day/year hh:mm");
    dlg.ComboBox1->setCurrentIndex(19);
    dlg.PushButton1->click();
    EXPECT_EQ(DlgParamBlock.result, 1);
    EXPECT_EQ(DlgParamBlock.index, 19);
  }
  {
    deflinconversionDlg dlg;
    dlg.LineEdit1->setText("2.5");
    // The same dialog is confirmed twice: a refused entry must leave it usable, so that correcting
    // b alone is enough. The factor ends up in fval1 and the offset in fval2.
    dlg.LineEdit2->setText("x");
    dlg.PushButton1->click();
    EXPECT_EQ(DlgParamBlock.result, 0) << "b is no number: the dialog stays";
    dlg.LineEdit2->setText("-3");
    dlg.PushButton1->click();
    EXPECT_EQ(DlgParamBlock.result, 1);
    EXPECT_FLOAT_EQ(DlgParamBlock.fval1, 2.5f);
    EXPECT_FLOAT_EQ(DlgParamBlock.fval2, -3.0f);
  }
}

// --- the wizard on files -----------------------------------------------------------------

class EmulationWizardTest : public ::testing::Test {
 protected:
  // The opener keeps a pointer to the windows, through which openFile() brings up the dialogs.
  // Resetting the parameter block comes first, since those dialogs communicate through it.
  EmulationWizardTest() : host(dir.path() + "/tmp"), windows(nullptr) {
    resetDlgParamBlock();
    collection = std::make_unique<RCollection>(host, host.currentStation());
    collection->setNetCdfOpener(netCdfOpener(&windows));
  }
  static void makeTmp(const std::string& d) { fs::create_directories(d + "/tmp"); }

  // Needs the ncgen program on the machine. A failed run is reported here, but the path is
  // returned all the same, so the test goes on and its openFile() has no proper file to read.
  std::string ncgen(const std::string& name, const std::string& cdl) {
    const std::string path = dir.file(name);
    test::writeFile(path + ".cdl", cdl);
    const platform::ProcessResult run = platform::runProcess({"ncgen", "-o", path, path + ".cdl"}, "", true);
    EXPECT_TRUE(run.started && run.exitCode == 0) << "ncgen could not write " << path;
    return path;
  }

  // Runs the wizard: the step functions act on it, each on its page.
  void onWizard(std::function<void(ncemulation&)> page1, std::function<void(ncemulation&)> page2,
                std::function<void(ncemulation&)> page3, bool finish = true) {
    // Only queues the answer; it runs later, when openFile() shows the wizard, so a test must call
    // onWizard() before openFile(). The step functions are captured by copy because the parameters
    // are gone by then.
    prompts.onDialog([=](QDialog& d) {
      // A cast to a reference throws if some other dialog comes up, so a wrong order of windows
      // cannot pass unnoticed.
      auto& w = dynamic_cast<ncemulation&>(d);
      // A QWizard has no current page until it is shown or restarted, and next() would do nothing
      // without one.
      w.restart();
      page1(w);
      w.next();
      EXPECT_EQ(w.currentId(), ncemulation::kHeaderPage);
      page2(w);
      w.next();
      EXPECT_EQ(w.currentId(), ncemulation::kCoordinatePage);
      page3(w);
      // accept() is called directly and not through the Finish button, so the page's completeness
      // has to be checked here. Returning 0 stands for a rejected dialog.
      if (!finish || !w.page3->isComplete()) return 0;
      w.accept();
      return w.result();
    });
  }

  // Adds to the selection and clears nothing, so a second call extends the first. The "[" pins the
  // end of the name, as a row reads "station[3]  use[0:1:2]". lbDimension() runs once, after all
  // rows are selected. A failed assertion leaves only this helper, not the test.
  static void selectDimensions(ncemulation& w, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      const int r = rowOf(w.LB_ncdim, n + "[");
      ASSERT_GE(r, 0) << n;
      w.LB_ncdim->item(r)->setSelected(true);
    }
    w.lbDimension();
  }

  // Sets the current row and then runs the wizard's handler for it, as a click in the list would.
  // The label may be any part of the row's text; the first match counts.
  static void chooseCoordinate(ncemulation& w, const std::string& label) {
    const int r = rowOf(w.LB_coords, label);
    ASSERT_GE(r, 0) << label;
    w.LB_coords->setCurrentRow(r);
    w.lbCoordinates();
  }

  TempDir dir;
  // The order of the members matters. This one exists only to create the tmp folder after dir has
  // been made and before host is constructed with its path.
  bool tmpMade = (makeTmp(dir.path()), true);
  HeadlessCollectionHost host;
  ScriptedPrompter prompts;
  NetCdfEmulationWindows windows;
  // Declared last and so destroyed first, while the host and the windows it refers to still exist.
  std::unique_ptr<RCollection> collection;
};

// Three casts of four pressures; positions by their units, the date as days
// since a reference; a record dimension nothing of the emulation uses.
constexpr char kCastsCdl[] = R"(netcdf casts {
dimensions:
	station = 3 ;
	pressure = 4 ;
	record = UNLIMITED ;
variables:
	float pressure(pressure) ;
		pressure:long_name = "Pressure" ;
		pressure:units = "dbar" ;
	float depth(pressure) ;
		depth:units = "m" ;
	float temp(station, pressure) ;
		temp:long_name = "Temperature" ;
		temp:units = "degC" ;
	double lon(station) ;
		lon:units = "degrees_east" ;
	double lat(station) ;
		lat:units = "degrees_north" ;
	double time(station) ;
		time:units = "days since 2000-01-01 06:00:00" ;
	float bottom(station) ;
	int count(record) ;
data:
 pressure = 10, 20, 30, 40 ;
 depth = 9.9, 19.8, 29.7, 39.6 ;
 temp = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ;
 lon = -30, -31, -32 ;
 lat = 10, 11, 12 ;
 time = 0, 31.5, 366 ;
 bottom = 4000, 4100, 4200 ;
 count = 1, 2 ;
}
)";

TEST_F(EmulationWizardTest, DefinesAnEmulationThatOpensAndReads) {
  const std::string file = ncgen("casts.nc", kCastsCdl);
  onWizard(
      [](ncemulation& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Define netCDF Emulation");
        ASSERT_EQ(w.LB_ncdim->count(), 3);
        // The row shows name[length] and the subset as start:increment:end, with the end
        // inclusive.
        EXPECT_EQ(text(w.LB_ncdim, 0), "station[3]  use[0:1:2]");
        EXPECT_EQ(w.LB_ncvar->count(), 0) << "no dimension chosen: no variable";
        EXPECT_FALSE(w.page1->isComplete());
        selectDimensions(w, {"station", "pressure"});
        EXPECT_FALSE(w.PB_subset->isEnabled()) << "two dimensions selected";
        EXPECT_TRUE(w.page1->isComplete());
        // Seven variables of the file use only station and pressure; the eighth is the coordinate
        // made up for station, which has no variable of its own. Only count, on the record
        // dimension, is left out.
        EXPECT_EQ(w.LB_ncvar->count(), 8) << "all but the record variables, with station's made-up coordinate";
      },
      [](ncemulation& w) {
        EXPECT_EQ(w.page2->title().toStdString(), "Associate Header Variables (Step 2 of 3)");
        ASSERT_EQ(w.LB_trgvar->count(), 8);
        // Positions by their units, the date by "days since".
        EXPECT_EQ(text(w.LB_trgvar, kMetaLon), "* Lon (\xB0" "E)");
        // The rows of the target list follow the kMeta constants. A star marks an associated
        // header field, two blanks an open one. Bottom has no units to be recognised by, so its
        // field starts open.
        EXPECT_EQ(text(w.LB_trgvar, kMetaLat), "* Lat (\xB0" "N)");
        EXPECT_EQ(text(w.LB_trgvar, kMetaDate), "* mon/day/yr");
        EXPECT_EQ(text(w.LB_trgvar, kMetaBottomDepth), "  Bot. Depth [m]");
        EXPECT_EQ(w.association().code[kMetaDate], 31);
        // Bottom depth: a plain association.
        w.LB_srcvar->setCurrentRow(rowOf(w.LB_srcvar, ": bottom"));
        // Rows set from code are followed by a direct call of the handler, here and for the
        // target. The state of the buttons depends on the pair of source and target, so both must
        // be chosen before it is checked.
        w.lbSource();
        w.LB_trgvar->setCurrentRow(kMetaBottomDepth);
        w.lbTarget();
        EXPECT_TRUE(w.PB_assoc->isEnabled());
        EXPECT_TRUE(w.PB_convert->isEnabled());
        w.PB_assoc->click();
        EXPECT_EQ(text(w.LB_trgvar, kMetaBottomDepth), "* Bot. Depth [m]");
        EXPECT_TRUE(w.PB_undo->isEnabled());
        EXPECT_FALSE(w.PB_assoc->isEnabled());
        // A default cruise label.
        w.LB_trgvar->setCurrentRow(kMetaCruise);
        w.lbTarget();
        EXPECT_TRUE(w.PB_setdflt->isEnabled());
      },
      [](ncemulation& w) {
        EXPECT_FALSE(w.page3->isComplete()) << "no coordinate chosen yet";
        EXPECT_TRUE(w.RB_decimaltime->isEnabled()) << "the date is associated";
        // Temp has two dimensions and drops out of the eight variables of the first page.
        ASSERT_EQ(w.LB_coords->count(), 7) << "the one-dimensional variables";
        chooseCoordinate(w, "Pressure [dbar]");
        EXPECT_TRUE(w.page3->isComplete());
      });
  // The wizard runs inside this call, which returns 0 on success. That no answer is left over
  // afterwards proves that the wizard was really shown.
  ASSERT_EQ(collection->openFile(file), 0);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
  EXPECT_EQ(collection->stationCount, 3);
  EXPECT_STREQ(collection->variables().vars[1].label, "Pressure [dbar]");
  RStation st;
  // Stations count from 1, so this is the second cast: longitude -31, latitude 11, time 31.5.
  ASSERT_EQ(collection->readStation(2, &st, 0), 0);
  EXPECT_EQ(st.count[1], 4);
  // The samples of all variables share one array, and start[1] is where those of variable 1 begin;
  // offset 3 is its fourth pressure, 40.
  EXPECT_FLOAT_EQ(st.values[st.start[1] + 3], 40.0f);
  EXPECT_FLOAT_EQ(st.header.lon, 329.0f) << "-31 stored 0..360";
  EXPECT_FLOAT_EQ(st.header.lat, 11.0f);
  // 31.5 days after 2000-01-01 06:00 is 2000-02-01 18:00.
  EXPECT_EQ(st.header.month, 2);
  EXPECT_EQ(st.header.day, 1);
  EXPECT_EQ(st.header.year, 2000);
  EXPECT_EQ(st.header.hour, 18);
  EXPECT_EQ(st.header.minute, 0);
  // The wizard's description is the open collection's.
  const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
  EXPECT_EQ(e.isNewEmulation, 1);
  // metaAssociations holds, for each header field, the position of its source in the variables.
  EXPECT_EQ(e.variables[e.metaAssociations[kMetaBottomDepth]].name, "bottom");
  EXPECT_EQ(e.variables[e.metaAssociations[kMetaDate]].referenceDate.hour, 6);
  collection->close(true);
}

TEST_F(EmulationWizardTest, ACancelledWizardLeavesNothingOpen) {
  const std::string file = ncgen("casts.nc", kCastsCdl);
  onWizard([](ncemulation& w) { selectDimensions(w, {"station", "pressure"}); }, [](ncemulation&) {},
           [](ncemulation&) {}, false);
  // All three pages are passed, but finish is false and the dialog returns 0 as a cancelled one
  // does. The opening must then fail and leave no half-built source behind.
  EXPECT_NE(collection->openFile(file), 0);
  EXPECT_EQ(collection->isOpen, 0);
  EXPECT_EQ(netCdfSource(*collection), nullptr);
}

TEST_F(EmulationWizardTest, StepsFollowTheUsersChoices) {
  const std::string file = ncgen("casts.nc", kCastsCdl);
  onWizard(
      [&](ncemulation& w) {
        selectDimensions(w, {"station"});
        EXPECT_TRUE(w.PB_subset->isEnabled()) << "exactly one dimension selected";
        // Subset station 1:1:2 through the dialog.
        prompts.onDialog([](QDialog& d) {
          auto& s = dynamic_cast<ncsubsetdimDlg&>(d);
          EXPECT_EQ(s.windowTitle().toStdString(), "Subset Dimension station");
          EXPECT_EQ(s.ListBox1->count(), 3) << "station has a made-up coordinate 0, 1, 2";
          s.LineEdit1->setText("1");
          s.PushButton2->click();
          return 1;
        });
        // The double click opens the subset dialog before it returns, so the answer has to be
        // queued beforehand. Only the start was edited, hence 1:1:2 with the old end.
        emit w.LB_ncdim->itemDoubleClicked(w.LB_ncdim->item(0));
        EXPECT_EQ(text(w.LB_ncdim, 0), "station[3]  use[1:1:2]");
        EXPECT_EQ(w.LB_ncvar->count(), 5) << "lon, lat, time, bottom, station";
        w.LB_ncdim->item(1)->setSelected(true);
        w.lbDimension();
      },
      [&](ncemulation& w) {
        // Undo the automatic longitude, then convert it linearly (x + 360).
        w.LB_trgvar->setCurrentRow(kMetaLon);
        w.lbTarget();
        // Choosing a target also moves the source list to the variable associated with it.
        EXPECT_EQ(text(w.LB_srcvar, w.LB_srcvar->currentRow()), "* 4: lon [degrees_east]");
        w.PB_undo->click();
        EXPECT_EQ(text(w.LB_trgvar, kMetaLon), "  Lon (\xB0" "E)");
        EXPECT_TRUE(w.PB_convert->isEnabled());
        // The linear conversion takes two dialogs, first the list and then the factor and offset.
        // Answers are used in the order they were queued, so both are set up in that order before
        // the button is clicked.
        prompts.onDialog([](QDialog& d) {
          auto& list = dynamic_cast<selconversionDlg&>(d);
          EXPECT_EQ(list.windowTitle().toLatin1().toStdString(), "Conversion lon [degrees_east] -> Lon (\xB0" "E)");
          list.ComboBox1->setCurrentIndex(kLinearMetaConversion);
          list.PushButton1->click();
          return 1;
        });
        prompts.onDialog([](QDialog& d) {
          auto& linear = dynamic_cast<deflinconversionDlg&>(d);
          linear.LineEdit1->setText("1");
          linear.LineEdit2->setText("360");
          linear.PushButton1->click();
          return 1;
        });
        w.PB_convert->click();
        EXPECT_EQ(text(w.LB_trgvar, kMetaLon), "* Lon (\xB0" "E)");
        EXPECT_FLOAT_EQ(w.association().offset[kMetaLon], 360.0f);
        // The date of a "days since" variable converts without a list.
        w.LB_trgvar->setCurrentRow(kMetaDate);
        w.lbTarget();
        w.PB_undo->click();
        w.PB_convert->click();
        EXPECT_EQ(w.association().code[kMetaDate], 31);
        // Defaults: a cruise label, a bottom depth; unreadable text changes nothing.
        for (const char* answer : {"LONG CRUISE LABEL CUT AT TWENTY", "4321", "deep"}) {
          prompts.onDialog([answer](QDialog& d) {
            auto& edit = dynamic_cast<smpleditDlg&>(d);
            edit.LineEdit1->setText(answer);
            edit.PushButton1->click();
            return 1;
          });
        }
        w.LB_trgvar->setCurrentRow(kMetaCruise);
        w.lbTarget();
        w.PB_setdflt->click();
        w.LB_trgvar->setCurrentRow(kMetaBottomDepth);
        w.lbTarget();
        w.PB_setdflt->click();
        w.PB_setdflt->click();
        // The label is cut to 20 characters.
        EXPECT_STREQ(w.association().defaults.cruise, "LONG CRUISE LABEL CU");
        EXPECT_FLOAT_EQ(w.association().defaults.bottomDepth, 4321.0f);
      },
      [&](ncemulation& w) {
        chooseCoordinate(w, "Pressure [dbar]");
        chooseCoordinate(w, "depth [m]");
        // Back to the headers and forward: the associations stay.
        w.back();
        EXPECT_EQ(text(w.LB_trgvar, kMetaLon), "* Lon (\xB0" "E)");
        w.next();
        // Unlike the header associations, the choice of a coordinate does not survive going back.
        EXPECT_EQ(w.LB_coords->currentRow(), -1);
        EXPECT_FALSE(w.page3->isComplete());
        // Cancelled dummy prompts keep Finish closed; a confirmed label stays.
        prompts.onDialog([](QDialog& d) {
          auto& edit = dynamic_cast<smpleditDlg&>(d);
          edit.LineEdit1->setText("Cast [#]");
          edit.PushButton1->click();
          return 1;
        });
        prompts.onDialog([](QDialog& d) {
          dynamic_cast<smpleditDlg&>(d).PushButton2->click();
          return 0;
        });
        // One click asks two questions. The first is answered with a label and the second
        // cancelled, which leaves the dummy variable checked but the page incomplete.
        w.RB_dmyvar->click();
        EXPECT_FALSE(w.page3->isComplete());
        EXPECT_TRUE(w.RB_dmyvar->isChecked());
        chooseCoordinate(w, "Pressure [dbar]");
        chooseCoordinate(w, "depth [m]");
        EXPECT_TRUE(w.page3->isComplete());
      });
  ASSERT_EQ(collection->openFile(file), 0);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
  const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
  EXPECT_EQ(e.dummyLabel, "Cast [#]");
  // Only depth's dimension runs along the samples.
  EXPECT_EQ(e.dimensions[0].isProfileDim, 0);
  EXPECT_EQ(e.dimensions[1].isProfileDim, 1);
  EXPECT_EQ(e.samplesPerStation, 4);
  EXPECT_EQ(collection->stationCount, 2) << "station subset 1:1:2";
  StationHeader h;
  // Station 1 of the subset is the file's second cast, so its longitude is 1 * -31 + 360 = 329 and
  // its date falls in February. Bottom was never associated here, so the depth is the default 4321
  // and not the file's 4100.
  ASSERT_EQ(collection->readStationHeader(1, &h, nullptr), 0);
  EXPECT_FLOAT_EQ(h.lon, 329.0f) << "-31 + 360";
  EXPECT_FLOAT_EQ(h.bottomDepth, 4321.0f);
  EXPECT_STREQ(h.cruise, "LONG CRUISE LABEL CU");
  EXPECT_EQ(h.month, 2);
  collection->close(true);
}

TEST_F(EmulationWizardTest, ASavedEmulationIsOfferedAndTakenInsteadOfTheWizard) {
  const std::string file = ncgen("casts.nc", kCastsCdl);
  onWizard([](ncemulation& w) { selectDimensions(w, {"station", "pressure"}); }, [](ncemulation&) {},
           [](ncemulation& w) { chooseCoordinate(w, "Pressure [dbar]"); });
  ASSERT_EQ(collection->openFile(file), 0);
  // Written while the collection is open, since the description belongs to it. This call returns 1
  // on success, where openFile() returns 0. The base name gets the extension .nce, which puts
  // casts.nce beside casts.nc.
  ASSERT_EQ(writeEmulationFile(*collection, dir.file("casts")), 1);
  collection->close(true);

  prompts.onDialog([](QDialog& d) {
    auto& src = dynamic_cast<ncsourceDlg&>(d);
    EXPECT_EQ(src.ListBox1->count(), 1);
    EXPECT_EQ(text(src.ListBox1, 0), "casts.nce");
    src.ListBox1->setCurrentRow(0);
    src.PushButton2->click();
    return src.result();
  });
  ASSERT_EQ(collection->openFile(file), 0);
  EXPECT_EQ(prompts.unusedAnswers(), 0u) << "no wizard";
  // The flag tells a description read from a saved file from one just defined in the wizard, for
  // which it is 1.
  EXPECT_EQ(netCdfSource(*collection)->emulation().isNewEmulation, 0);
  EXPECT_EQ(collection->stationCount, 3);
  collection->close(true);

  prompts.onDialog([](QDialog& d) {
    dynamic_cast<ncsourceDlg&>(d).PushButton3->click();
    return 0;
  });
  EXPECT_NE(collection->openFile(file), 0) << "a cancelled source dialog opens nothing";
}

TEST_F(EmulationWizardTest, AWoceBottleFileBecomesOneCast) {
  QEL_SHARED_DATA_OR_SKIP(shared, "woce-netcdf/i08s_33RR20070204_00001_00001_hy1.nc");
  const std::string file = dir.file("hy1.nc");
  // The copy lies in the test's own folder, where no saved emulation is found, so the wizard comes
  // up and not the source dialog.
  fs::copy_file(shared, file);
  onWizard([](ncemulation& w) { selectDimensions(w, {"time", "pressure", "latitude", "longitude"}); },
           [](ncemulation& w) {
             // The time in minutes since 1980 fills the date; positions by units.
             EXPECT_EQ(w.association().code[kMetaDate], 33);
             // A position of 0 or more means that a variable was found for the field.
             EXPECT_GE(w.association().meta[kMetaLon], 0);
             EXPECT_GE(w.association().meta[kMetaLat], 0);
           },
           [](ncemulation& w) { chooseCoordinate(w, "pressure [dbar]"); });
  ASSERT_EQ(collection->openFile(file), 0);
  EXPECT_EQ(collection->stationCount, 1);
  RStation st;
  ASSERT_EQ(collection->readStation(1, &st, 0), 0);
  EXPECT_EQ(st.count[1], 16);
  // The file's woce_date and woce_time say 2007-02-15 14:42.
  EXPECT_EQ(st.header.year, 2007);
  EXPECT_EQ(st.header.month, 2);
  EXPECT_EQ(st.header.day, 15);
  EXPECT_EQ(st.header.hour, 14);
  EXPECT_EQ(st.header.minute, 42);
  EXPECT_NEAR(st.header.lon, 84.5502f, 1e-4);
  EXPECT_NEAR(st.header.lat, -65.8108f, 1e-4);
  collection->close(true);
}

}  // namespace
}  // namespace qel
