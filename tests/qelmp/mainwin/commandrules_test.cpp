// The command rules as a table: which commands may run for a given state of
// the window, the collection, the views and the files beside the collection.
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/apppaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Every id a menu item carries, with Open netCDF over the network (no item).
std::set<int> allMenuIds() {
  // A set is used because the ids come from several sources: an id that is both in the menu table
  // and in one of the ranges below is kept once.
  std::set<int> ids = {cmd::OpenRemoteFile};
  for (const MenuDef& def : menuTable())
    for (const MenuEntry& entry : def.entries)
      if (entry.kind == MenuEntry::Command || entry.kind == MenuEntry::Exit) ids.insert(entry.id);
  // Recent files occupy eight consecutive ids, RecentFile to RecentFile + 7, and are added whether
  // or not the menu table lists them.
  for (int id = cmd::RecentFile; id <= cmd::RecentFile + 7; ++id) ids.insert(id);                       // recent files
  for (int id = cmd::DataWindowProperties; id <= cmd::DataWindowProperties + 19; ++id) ids.insert(id);  // Window 1..20
  return ids;
}

// Ids without a rule: available in every state.
const std::set<int> kAlways = {cmd::RecentFile,
                               cmd::RecentFile + 1,
                               cmd::RecentFile + 2,
                               cmd::RecentFile + 3,
                               cmd::RecentFile + 4,
                               cmd::RecentFile + 5,
                               cmd::RecentFile + 6,
                               cmd::RecentFile + 7,
                               cmd::GeneralSettings,
                               cmd::DataWindowProperties,
                               cmd::DataWindowProperties + 1,
                               cmd::DataWindowProperties + 2,
                               cmd::DataWindowProperties + 3,
                               cmd::DataWindowProperties + 4,
                               cmd::DataWindowProperties + 5,
                               cmd::DataWindowProperties + 6,
                               cmd::DataWindowProperties + 7,
                               cmd::DataWindowProperties + 8,
                               cmd::DataWindowProperties + 9,
                               cmd::DataWindowProperties + 10,
                               cmd::DataWindowProperties + 11,
                               cmd::DataWindowProperties + 12,
                               cmd::DataWindowProperties + 13,
                               cmd::DataWindowProperties + 14,
                               cmd::DataWindowProperties + 15,
                               cmd::DataWindowProperties + 16,
                               cmd::DataWindowProperties + 17,
                               cmd::DataWindowProperties + 18,
                               cmd::DataWindowProperties + 19,
                               cmd::ExecuteBatchFile,
                               cmd::ImportObjects,
                               cmd::EditObject,
                               cmd::ExportObject,
                               cmd::DeleteObject,
                               cmd::DeleteAllObjects,
                               cmd::DefineAsFullDomain,
                               cmd::FullDomain,
                               cmd::AcceptLayout,
                               cmd::CancelLayout,
                               cmd::GlobalMap,
                               cmd::ClipboardCopy,
                               cmd::ShowWindowStatistics,
                               cmd::MacroEditor,
                               cmd::PaletteEditor};

// Takes ids by value, so the caller's set, usually kAlways, stays unchanged. An id given twice
// does no harm, since a set ignores the second insertion.
std::set<int> with(std::set<int> ids, std::initializer_list<int> more) {
  ids.insert(more);
  return ids;
}

// The ids of a that b lacks, for a readable failure.
std::set<int> minus(const std::set<int>& a, const std::set<int>& b) {
  // One-sided difference: {1, 2, 3} minus {2, 4} gives {1, 3}, and the 4 goes unnoticed. That is
  // why expectAvailable calls it in both directions.
  std::set<int> d;
  for (int id : a)
    if (!b.count(id)) d.insert(id);
  return d;
}

// Compares the available ids with the expected ones, naming the differences.
void expectAvailable(const std::set<int>& available, const std::set<int>& expected) {
  // Comparing each difference with an empty set makes a failure print just the offending ids
  // instead of two long lists. Both checks are EXPECT, so surplus and missing ids are reported in
  // the same run.
  EXPECT_EQ(minus(available, expected), std::set<int>{}) << "available, not expected";
  EXPECT_EQ(minus(expected, available), std::set<int>{}) << "expected, not available";
}

// A window, a collection and its directory for one question.
struct RuleWorld {
  // state holds pointers to sibling members, and its window callback captures this. A copied
  // RuleWorld would therefore still ask the object it was copied from, so each test builds its own
  // and passes it by reference.
  RuleWorld() {
    std::filesystem::create_directories(dir.file("tmp"));
    // The data directory must exist before isopycnals writes the .idv file, as that method calls
    // writeFile directly. The file method creates missing parents itself.
    std::filesystem::create_directories(dir.file("data"));
    paths.includeDir = dir.file("include/");
    paths.tempDir = dir.file("tmp/");
    state.collection = &collection;
    state.station = &station;
    state.paths = &paths;
    // Valid window numbers are 1 to 20, matched by the array of 21 whose element 0 is never handed
    // out. Other numbers, such as 0 for the map or -1 for the background, get a default
    // DataWindowState instead of an access outside the array.
    state.window = [this](int n) { return n >= 1 && n <= 20 ? windows[n] : DataWindowState{}; };
  }

  // An open collection of station files, idle in the MAP mode.
  void open(int stations = 12) {
    // Companion files are found by adding an extension to this base path, so data/a24 leads to
    // data/a24.log, data/a24.idv and so on. Nothing is written here: the collection is open only
    // by its fields.
    collection.paths.setBasePath(dir.file("data/a24"));
    collection.isOpen = 1;
    // Source 1 stands for station files; the netCDF cases change it to 2 after calling open.
    collection.dataSource = 1;
    collection.writable = 1;
    collection.stationCount = stations;
    // Stored and total count are both 4, so variables 1 to 4 exist. The Edit Data case with
    // variable 5 depends on this number.
    writableVariables(collection).storedVarCount = writableVariables(collection).varCount = 4;
    collection.type = "HYD";
    // Every call of open puts the run state back to idle. A test that wants another run state must
    // set it after open, inMode, window1 or isopycnals, since all of these come through here.
    // viewMode is not touched, so without inMode it keeps the value CommandState starts with.
    state.runState = kRunIdle;
  }
  void inMode(int viewMode) {
    open();
    state.viewMode = viewMode;
  }
  // Data window 1 of the given view mode.
  void window1(int viewMode, DataWindowState w) {
    // The fields of w are, in order, the X, Y and Z variable, the display kind and the shading
    // flag. A Z of 0 means no Z variable, and a negative number a reversed axis: {1, 2, -3, 6,
    // false} plots variable 3 reversed on Z, as arrows. The kinds used in the cases are 0 for
    // dots, 1 and 2 for grids, 3 for numbers and 6 for arrows.
    inMode(viewMode);
    windows[1] = w;
  }
  void file(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFile(path, "x\n");
  }
  // Isopycnals: Y is potential temperature; the identification file names salinity 3.
  void isopycnals(int x, bool idFile) {
    // Only X varies between the cases; Y stays at variable 2, whose label is set next. With the
    // identification file present, x = 3 and x = -3 both match salinity, while x = 4 does not.
    window1(kViewScatter, {x, 2, 0, 0, false});
    // The label is a fixed-size character array, so the write is bounded by its size. It comes
    // after window1, which opens the collection and sets up the variable counts.
    std::snprintf(writableVariables(collection).vars[2].label, sizeof writableVariables(collection).vars[2].label,
                  "Tpot-0 [~$d~#C]");
    // Each line assigns a variable number to a known quantity. Without this file the command is
    // expected to be refused even though X is 3, so the label of Y alone does not decide.
    if (idFile) writeFile(collection.paths.basePath + ".idv", "Depth [m]=1\nSalinity [psu]=3\n");
  }

  // Asks the rules about every known id for one context and collects those allowed. An id missing
  // from allMenuIds is never asked about, so it cannot appear in the result, and expecting it
  // would always fail.
  std::set<int> available(int context) const {
    std::set<int> ids;
    for (int id : allMenuIds())
      if (isCommandEnabled(state, id, context)) ids.insert(id);
    return ids;
  }

  // Declaration order matters here: host needs dir, and collection needs host together with its
  // current station.
  TempDir dir;
  HeadlessCollectionHost host{dir.file("tmp")};
  RCollection collection{host, host.currentStation()};
  // The rules see this station through state.station; it is separate from the host's current
  // station handed to the collection. Tests set its value counts directly.
  RStation station;
  AppPaths paths;
  DataWindowState windows[21];
  CommandState state;
};

TEST(CommandRules, WithoutCollectionOnlyTheFileCommandsExitAndHelpAndIdsWithoutRule) {
  RuleWorld w;
  // open is not called, so the collection pointer is set but the collection counts as closed.
  // Context 0 is the map.
  expectAvailable(w.available(0), with(kAlways, {cmd::NewCollection, cmd::OpenCollection, cmd::OpenNetCdfFile,
                                                 cmd::Exit, cmd::HelpTopics, cmd::Reference, cmd::Version}));
}

TEST(CommandRules, LongOperationRefusesEvenHelp) {
  RuleWorld w;
  w.open();
  // Has to follow open, which would set the state back to idle.
  w.state.runState = kRunLongOperation;
  // What is left needs no run state: the station choice and Edit Header.
  expectAvailable(w.available(0),
                  with(kAlways, {cmd::SelectStationByName, cmd::SelectStationByNumber, cmd::EditHeader}));
}

TEST(CommandRules, LayoutViewOffersTheLayoutCommandsAndRulesWithoutRunState) {
  RuleWorld w;
  // Also opens the collection and leaves it idle, so the run state is changed two lines further
  // down, not before.
  w.window1(kViewScatter, {2, 3, 0, 0, false});
  w.state.sectionReady = true;
  w.state.runState = kRunLayoutView;
  // Three windows lie between the two limits: Delete Window needs more than one, Create Twin fewer
  // than 20. Both are therefore expected.
  w.state.windowCount = 3;
  // The context 1 is read in two ways: as data window 1 by the window commands, and as variable 1
  // by Edit Data. Without values in variable 1, Edit Data would drop out of the expected set.
  w.station.count[1] = 5;  // Edit Data of variable 1, the context
  expectAvailable(
      w.available(1),
      with(kAlways, {cmd::HelpTopics, cmd::Reference, cmd::Version, cmd::XVariable, cmd::MoveResizeWindow,
                     cmd::DeleteWindow, cmd::CreateTwin, cmd::YVariable, cmd::ZVariable, cmd::SectionCharacteristics,
                     cmd::SaveSectionAs, cmd::UndefineSection, cmd::SelectStationByName, cmd::SelectStationByNumber,
                     cmd::EditHeader, cmd::EditData, cmd::DefinePatch}));
}

TEST(CommandRules, IdleWithCollectionInMapMode) {
  RuleWorld w;
  w.open();
  // Only the log is created, so View Log File is expected, while the commands that need .inv,
  // .info or .idv are absent from the list. Commands needing a selection, a section or an undo
  // snapshot are absent as well.
  w.file(w.collection.paths.basePath + ".log");
  std::set<int> expected = with(kAlways, {cmd::NewCollection,
                                          cmd::OpenCollection,
                                          cmd::OpenNetCdfFile,
                                          cmd::CloseCollection,
                                          cmd::Print,
                                          cmd::SaveAs,
                                          cmd::Exit,
                                          cmd::CopyCollection,
                                          cmd::RenameCollection,
                                          cmd::DeleteCollection,
                                          cmd::SortAndCondense,
                                          cmd::AddDeleteVariables,
                                          cmd::EditSelectionCriteria,
                                          cmd::DerivedVariables,
                                          cmd::GraphicsLayout,
                                          cmd::VariableSettings,
                                          cmd::SaveConfigurationAs,
                                          cmd::LoadConfiguration,
                                          cmd::WindowProperties,
                                          cmd::ImportWoa94File,
                                          cmd::ImportWoa94List,
                                          cmd::ImportWodFile,
                                          cmd::ImportWodList,
                                          cmd::ImportSd2File,
                                          cmd::ImportSd2List,
                                          cmd::ImportJoaSpreadsheet,
                                          cmd::ImportSpreadsheet,
                                          cmd::ImportQ3xListing,
                                          cmd::ImportQ4xListing,
                                          cmd::InventoryTable,
                                          cmd::AddLogComment,
                                          cmd::ViewLogFile,
                                          cmd::HelpTopics,
                                          cmd::Reference,
                                          cmd::Version,
                                          cmd::StationMode,
                                          cmd::ScatterMode,
                                          cmd::SectionMode,
                                          cmd::SurfaceMode,
                                          cmd::AddAnnotation,
                                          cmd::AddLine,
                                          cmd::AddRectangle,
                                          cmd::AddEllipse,
                                          cmd::AddPolyline,
                                          cmd::AddPolygon,
                                          cmd::AddSymbol,
                                          cmd::AddSymbolSet,
                                          cmd::Zoom,
                                          cmd::SetRanges,
                                          cmd::FullRange,
                                          cmd::SelectStationByName,
                                          cmd::SelectStationByNumber,
                                          cmd::ZoomOut,
                                          cmd::DisplayOptions,
                                          cmd::EditHeader,
                                          cmd::Redraw});
  // The template ids are taken as one consecutive range, so the order of these constants matters.
  // The skipped id has to stay out: available never asks about an id on no menu, and the
  // comparison would report it as missing.
  for (int id = cmd::TemplateStation2; id <= cmd::TemplateSurface12; ++id)
    if (id != cmd::TemplateSection6) expected.insert(id);  // 40227 is on no menu
  // Again a consecutive range, both ends included, so an id added between the two constants is
  // expected here without further change.
  for (int id = cmd::ImportWoceCurrentMeterFile; id <= cmd::ImportWoceProfilingFloatList; ++id) expected.insert(id);
  expectAvailable(w.available(0), expected);
}

// One row of the table: setUp brings a fresh RuleWorld into the wanted state, then the rule for id
// is asked with context. The context is 0 for the map, -1 for the background, and otherwise a data
// window or, for Edit Data, a variable. std::function lets plain functions, the closures returned
// by the helpers below and lambdas written in the row share one column.
struct RuleCase {
  const char* what;
  std::function<void(RuleWorld&)> setUp;
  int id;
  int context;
  bool expected;
};

// Wraps open, whose default of 12 stations applies, in the form that setUp expects.
void idle(RuleWorld& w) { w.open(); }
// This and the next helpers only build a closure; the world is changed later, when the loop calls
// setUp. The arguments are captured by value because the helper has returned by then.
auto inMode(int viewMode) {
  return [viewMode](RuleWorld& w) { w.inMode(viewMode); };
}
auto window1(int viewMode, DataWindowState window) {
  return [viewMode, window](RuleWorld& w) { w.window1(viewMode, window); };
}
auto isopycnals(int x, bool idFile) {
  return [x, idFile](RuleWorld& w) { w.isopycnals(x, idFile); };
}
// An idle collection with a file beside it.
auto besideCollection(const char* extension) {
  // Captures just the pointer, so the extension must outlive the table. The string literals passed
  // in the cases do.
  return [extension](RuleWorld& w) {
    w.open();
    w.file(w.collection.paths.basePath + extension);
  };
}
// A cleared canvas in the STATION mode.
void clearedStation(RuleWorld& w) {
  // The STATION mode is essential: in MAP a cleared canvas does not stop Print. In this state
  // Print is refused, Save As is allowed for the map (context 0) and refused for window 1.
  w.inMode(kViewStation);
  w.state.canvasCleared = 1;
}
// Any type other than HYD would serve. The WOA94 import is refused for it, while the spreadsheet
// import remains available.
void notHydrographic(RuleWorld& w) {
  w.open();
  w.collection.type = "CM";
}
void netCdfFile(RuleWorld& w) {
  w.open();
  w.collection.dataSource = 2;
}
// Imports change the collection and are refused, but the inventory table is still offered, since
// it is written beside the collection.
void readOnly(RuleWorld& w) {
  w.open();
  w.collection.writable = 0;
}
// Three selected stations are enough to allow Delete Station Subset and the spreadsheet export.
// The idle state has no selection, which the opposite case relies on.
void withSelection(RuleWorld& w) {
  w.open();
  w.collection.selection.validCount = 3;
}
// Sets the run state after open for the usual reason. The rows call it through a lambda because it
// needs the window count: 1 refuses Delete Window, 2 allows it, and 20 refuses Create Twin.
void layoutWith(RuleWorld& w, int windows) {
  w.open();
  w.state.runState = kRunLayoutView;
  w.state.windowCount = windows;
}

TEST(CommandRules, CasesOfSingleCommands) {
  // Most rows come in pairs that differ in one condition, so a failure points at the part of the
  // rule that broke. Keep the other conditions satisfied when adding a refusing row; otherwise it
  // may pass for the wrong reason.
  const RuleCase cases[] = {
      {"MAP Mode greyed in MAP", inMode(kViewMap), cmd::MapMode, 0, false},
      {"MAP Mode offered in STATION", inMode(kViewStation), cmd::MapMode, 0, true},
      {"STATION Mode greyed in STATION", inMode(kViewStation), cmd::StationMode, 0, false},
      {"SURFACE Mode offered in MAP", inMode(kViewMap), cmd::SurfaceMode, 0, true},
      {"Z-Zoom on dots with Z", window1(kViewScatter, {1, 2, 3, 0, false}), cmd::ZZoom, 1, true},
      {"Z-Zoom on dots without Z", window1(kViewScatter, {1, 2, 0, 0, false}), cmd::ZZoom, 1, false},
      {"Z-Zoom on arrows with reversed Z", window1(kViewSection, {1, 2, -3, 6, false}), cmd::ZZoom, 1, true},
      {"Z-Zoom on a shaded grid", window1(kViewSurface, {1, 2, 3, 1, true}), cmd::ZZoom, 1, true},
      {"Z-Zoom on a grid without shading", window1(kViewSurface, {1, 2, 3, 2, false}), cmd::ZZoom, 1, false},
      {"Z-Zoom on a window of numbers", window1(kViewScatter, {1, 2, 3, 3, true}), cmd::ZZoom, 1, false},
      {"Z-Zoom in STATION", window1(kViewStation, {1, 2, 3, 0, false}), cmd::ZZoom, 1, false},
      {"Z-Zoom on the map", window1(kViewScatter, {1, 2, 3, 0, false}), cmd::ZZoom, 0, false},
      {"Color Mapping with Z", window1(kViewScatter, {1, 2, 3, 0, false}), cmd::ColourMapping, 1, true},
      {"Color Mapping without Z", window1(kViewScatter, {1, 2, 0, 0, false}), cmd::ColourMapping, 1, false},
      {"Isopycnals against the identified salinity", isopycnals(3, true), cmd::Isopycnals, 1, true},
      {"Isopycnals on a reversed salinity axis", isopycnals(-3, true), cmd::Isopycnals, 1, true},
      {"Isopycnals against another variable", isopycnals(4, true), cmd::Isopycnals, 1, false},
      {"Isopycnals without identification file", isopycnals(3, false), cmd::Isopycnals, 1, false},
      {"import into a collection not HYD",
       notHydrographic,
       cmd::ImportWoa94File, 0, false},
      {"own formats import into any type",
       notHydrographic,
       cmd::ImportSpreadsheet, 0, true},
      {"import of a WHP bottle file into a read-only collection", readOnly, cmd::ImportWhpBottleFile, 0, false},
      {"import of a spreadsheet into a read-only collection", readOnly, cmd::ImportSpreadsheet, 0, false},
      {"import of a listing into a read-only collection", readOnly, cmd::ImportQ4xListing, 0, false},
      {"inventory of a read-only collection", readOnly, cmd::InventoryTable, 0, true},
      {"40312 never", idle, cmd::ImportJoaFileList, 0, false},
      {"40004 never", idle, cmd::OpenRemoteFile, 0, false},
      {"Edit Data of a variable with values",
       [](RuleWorld& w) {
         // Variable 2 is within the four stored ones and has seven values, so both conditions
         // hold.
         w.open();
         w.station.count[2] = 7;
       },
       cmd::EditData, 2, true},
      {"Edit Data of a variable without values", idle, cmd::EditData, 2, false},
      {"Edit Data in SURFACE",
       [](RuleWorld& w) {
         // The same variable and count as in the allowed case; only the view mode differs, so the
         // refusal is due to SURFACE.
         w.inMode(kViewSurface);
         w.station.count[2] = 7;
       },
       cmd::EditData, 2, false},
      {"Edit Data beyond the stored variables",
       [](RuleWorld& w) {
         // Variable 5 has values but lies beyond the four stored variables, which shows that a
         // count above zero is not enough.
         w.open();
         w.station.count[5] = 7;
       },
       cmd::EditData, 5, false},
      {"Define Patch in the layout view",
       [](RuleWorld& w) {
         // window1 must come first, as it resets the run state to idle.
         w.window1(kViewStation, {2, 1, 0, 0, false});
         w.state.runState = kRunLayoutView;
       },
       cmd::DefinePatch, 1, true},
      {"Define Patch on a fixed iso-surface variable", window1(kViewSurface, {3, 5, 0, 0, false}), cmd::DefinePatch, 1, false},
      {"Define Patch on iso-surface variables", window1(kViewSurface, {4, 4, 0, 0, false}), cmd::DefinePatch, 1, true},
      {"Identify Key Variables with .idv", besideCollection(".idv"), cmd::IdentifyKeyVariables, 0, true},
      {"Identify Key Variables without .idv", idle, cmd::IdentifyKeyVariables, 0, false},
      {"View inv File with .inv", besideCollection(".inv"), cmd::ViewInventoryFile, 0, true},
      {"View inv File without .inv", idle, cmd::ViewInventoryFile, 0, false},
      {"View info File with .info", besideCollection(".info"), cmd::ViewInfoFile, 0, true},
      {"View info File without .info", idle, cmd::ViewInfoFile, 0, false},
      {"Gazetteer with the GEBCO gazetteer",
       [](RuleWorld& w) {
         // The path lies below paths.includeDir. The constructor does not create that directory;
         // file makes include/gazetteers on the way.
         w.open();
         w.file(w.dir.file("include/gazetteers/GazetteerGEBCO.gzt"));
       },
       cmd::GazetteerChoice, 0, true},
      {"Gazetteer without it", idle, cmd::GazetteerChoice, 0, false},
      {"Copy of a netCDF file",
       netCdfFile,
       cmd::CopyCollection, 0, false},
      {"Sort and Condense of a netCDF file",
       netCdfFile,
       cmd::SortAndCondense, 0, false},
      {"Delete Station Subset without selection", idle, cmd::DeleteStationSubset, 0, false},
      {"Delete Station Subset with selection",
       withSelection,
       cmd::DeleteStationSubset, 0, true},
      {"Export with selection",
       withSelection,
       cmd::ExportSpreadsheet, 0, true},
      {"Inventory without stations", [](RuleWorld& w) { w.open(0); }, cmd::InventoryTable, 0, false},
      {"Print on a cleared canvas", clearedStation, cmd::Print, 0, false},
      {"Print of the map: cleared does not count in MAP",
       [](RuleWorld& w) {
         // No inMode call here, so the world is in MAP, in contrast to clearedStation.
         w.open();
         w.state.canvasCleared = 1;
       },
       cmd::Print, 0, true},
      {"Save As of the map on a cleared canvas", clearedStation, cmd::SaveAs, 0, true},
      {"Save As of a window on a cleared canvas", clearedStation, cmd::SaveAs, 1, false},
      {"Export Plot Values in MAP", idle, cmd::ExportPlotValues, 0, false},
      {"Export Plot Values in SCATTER", inMode(kViewScatter), cmd::ExportPlotValues, 0, true},
      {"Geostrophic Flows with a section",
       [](RuleWorld& w) {
         // The section flag is the only difference from the refusing row that follows, which is in
         // SECTION as well.
         w.inMode(kViewSection);
         w.state.sectionReady = true;
       },
       cmd::GeostrophicFlows, 0, true},
      {"Geostrophic Flows without a section", inMode(kViewSection), cmd::GeostrophicFlows, 0, false},
      {"Define Section Spine in SECTION", inMode(kViewSection), cmd::DefineSectionSpine, 0, true},
      {"Load Section in STATION", inMode(kViewStation), cmd::LoadSection, 0, false},
      {"Undo without a snapshot", idle, cmd::UndoLastChange, 0, false},
      {"Undo with a snapshot",
       [](RuleWorld& w) {
         // Level 0 already counts as a snapshot. The row before leaves the level at its starting
         // value and expects a refusal, so zero must not be treated as empty.
         w.open();
         w.state.viewUndoLevel = 0;
       },
       cmd::UndoLastChange, 0, true},
      {"Annotation below the object limit",
       [](RuleWorld& w) {
         // With 999 objects there is room for one more; the next row has 1000 and is refused. The
         // two rows pin the limit from both sides.
         w.open();
         w.state.graphicsObjectCount = 999;
       },
       cmd::AddAnnotation, 0, true},
      {"Annotation at the object limit",
       [](RuleWorld& w) {
         w.open();
         w.state.graphicsObjectCount = 1000;
       },
       cmd::AddAnnotation, 0, false},
      {"Symbol Set on the background", idle, cmd::AddSymbolSet, -1, false},
      {"Delete Window of the last window", [](RuleWorld& w) { layoutWith(w, 1); }, cmd::DeleteWindow, 1, false},
      {"Delete Window of one of two", [](RuleWorld& w) { layoutWith(w, 2); }, cmd::DeleteWindow, 1, true},
      {"Create Twin with 20 windows", [](RuleWorld& w) { layoutWith(w, 20); }, cmd::CreateTwin, 1, false},
      {"Move / Resize of the map", [](RuleWorld& w) { layoutWith(w, 2); }, cmd::MoveResizeWindow, 0, true},
      {"Clear Screen on the background", idle, cmd::ClearScreen, -1, true},
      {"Clear Screen on the map", idle, cmd::ClearScreen, 0, false},
      {"Zoom on the background", idle, cmd::Zoom, -1, false},
      {"Iso-Surface Variables in SURFACE", inMode(kViewSurface), cmd::IsoSurfaceVariables, 0, true},
      {"Iso-Surface Variables in SCATTER", inMode(kViewScatter), cmd::IsoSurfaceVariables, 0, false},
  };
  // Every row gets a new RuleWorld with its own temporary directory, so files and flags of one
  // case cannot affect the next. The trace adds the row's text to a failure, and EXPECT lets the
  // remaining rows run.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    RuleWorld w;
    c.setUp(w);
    EXPECT_EQ(isCommandEnabled(w.state, c.id, c.context), c.expected);
  }
}

}  // namespace
}  // namespace qel::test
