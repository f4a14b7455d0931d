// The command rules as a table: which commands may run for a given state of
// the window, the collection, the views and the files beside the collection.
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

namespace qel::test {
namespace {

// Every id a menu item carries, with Open netCDF over the network (no item).
std::set<int> allMenuIds() {
  std::set<int> ids = {40004};
  for (const MenuDef& def : menuTable())
    for (const MenuEntry& entry : def.entries)
      if (entry.kind == MenuEntry::Command || entry.kind == MenuEntry::Exit) ids.insert(entry.id);
  for (int id = 40008; id <= 40015; ++id) ids.insert(id);  // recent files
  for (int id = 40251; id <= 40270; ++id) ids.insert(id);  // Window 1..20
  return ids;
}

// Ids without a rule: available in every state.
const std::set<int> kAlways = {40008, 40009, 40010, 40011, 40012, 40013, 40014, 40015, 40207, 40251, 40252, 40253,
                               40254, 40255, 40256, 40257, 40258, 40259, 40260, 40261, 40262, 40263, 40264, 40265,
                               40266, 40267, 40268, 40269, 40270, 40512, 40811, 40821, 40822, 40823, 40824, 40932,
                               40936, 40946, 40947, 40961, 40962, 40994, 40997, 40998};

std::set<int> with(std::set<int> ids, std::initializer_list<int> more) {
  ids.insert(more);
  return ids;
}

// The ids of a that b lacks, for a readable failure.
std::set<int> minus(const std::set<int>& a, const std::set<int>& b) {
  std::set<int> d;
  for (int id : a)
    if (!b.count(id)) d.insert(id);
  return d;
}

// Compares the available ids with the expected ones, naming the differences.
void expectAvailable(const std::set<int>& available, const std::set<int>& expected) {
  EXPECT_EQ(minus(available, expected), std::set<int>{}) << "available, not expected";
  EXPECT_EQ(minus(expected, available), std::set<int>{}) << "expected, not available";
}

// A window, a collection and its directory for one question.
struct RuleWorld {
  RuleWorld() {
    std::filesystem::create_directories(dir.file("tmp"));
    std::filesystem::create_directories(dir.file("data"));
    paths.includeDir = dir.file("include/");
    paths.tempDir = dir.file("tmp/");
    state.collection = &collection;
    state.station = &station;
    state.paths = &paths;
    state.window = [this](int n) { return n >= 1 && n <= 20 ? windows[n] : DataWindowState{}; };
  }

  // An open collection of station files, idle in the MAP mode.
  void open(int stations = 12) {
    collection.setBasePath(dir.file("data/a24"));
    collection.isOpen = 1;
    collection.dataSource = 1;
    collection.writable = 1;
    collection.stationCount = stations;
    collection.storedVarCount = collection.varCount = 4;
    collection.type = "HYD";
    state.runState = kRunIdle;
  }
  void inMode(int viewMode) {
    open();
    state.viewMode = viewMode;
  }
  // Data window 1 of the given view mode.
  void window1(int viewMode, DataWindowState w) {
    inMode(viewMode);
    windows[1] = w;
  }
  void file(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFile(path, "x\n");
  }
  // Isopycnals: Y is potential temperature; the identification file names salinity 3.
  void isopycnals(int x, bool idFile) {
    window1(kViewScatter, {x, 2, 0, 0, false});
    std::snprintf(collection.vars[2].label, sizeof collection.vars[2].label, "Tpot-0 [~$d~#C]");
    if (idFile) writeFile(collection.basePath + ".idv", "Depth [m]=1\nSalinity [psu]=3\n");
  }

  std::set<int> available(int context) const {
    std::set<int> ids;
    for (int id : allMenuIds())
      if (isCommandEnabled(state, id, context)) ids.insert(id);
    return ids;
  }

  TempDir dir;
  HeadlessCollectionHost host{dir.file("tmp")};
  RCollection collection{host};
  RStation station;
  AppPaths paths;
  DataWindowState windows[21];
  CommandState state;
};

TEST(CommandRules, WithoutCollectionOnlyTheFileCommandsExitAndHelpAndIdsWithoutRule) {
  RuleWorld w;
  expectAvailable(w.available(0), with(kAlways, {40001, 40002, 40003, 40016, 40601, 40602, 40603}));
}

TEST(CommandRules, LongOperationRefusesEvenHelp) {
  RuleWorld w;
  w.open();
  w.state.runState = kRunLongOperation;
  // What is left needs no run state: the station choice and Edit Header.
  expectAvailable(w.available(0), with(kAlways, {40929, 40930, 40969}));
}

TEST(CommandRules, LayoutViewOffersTheLayoutCommandsAndRulesWithoutRunState) {
  RuleWorld w;
  w.window1(kViewScatter, {2, 3, 0, 0, false});
  w.state.sectionReady = true;
  w.state.runState = kRunLayoutView;
  w.state.windowCount = 3;
  w.station.count[1] = 5;  // Edit Data of variable 1, the context
  expectAvailable(w.available(1), with(kAlways, {40601, 40602, 40603, 40921, 40922, 40923, 40924, 40944, 40945, 40852,
                                           40854, 40855, 40929, 40930, 40969, 40970, 40980}));
}

TEST(CommandRules, IdleWithCollectionInMapMode) {
  RuleWorld w;
  w.open();
  w.file(w.collection.basePath + ".log");
  std::set<int> expected =
      with(kAlways, {40001, 40002, 40003, 40005, 40006, 40007, 40016, 40101, 40102, 40103, 40104, 40105, 40201,
                     40202, 40204, 40205, 40208, 40209, 40250, 40305, 40306, 40307, 40308, 40309, 40310, 40311,
                     40313, 40314, 40315, 40501, 40505, 40506, 40601, 40602, 40603, 40701, 40702, 40703, 40704,
                     40801, 40802, 40803, 40804, 40805, 40806, 40807, 40809, 40916, 40917, 40918, 40929, 40930,
                     40937, 40960, 40969, 40999});
  for (int id = 40220; id <= 40233; ++id)
    if (id != 40227) expected.insert(id);  // 40227 is on no menu
  for (int id = 40316; id <= 40335; ++id) expected.insert(id);
  expectAvailable(w.available(0), expected);
}

struct RuleCase {
  const char* what;
  std::function<void(RuleWorld&)> setUp;
  int id;
  int context;
  bool expected;
};

void idle(RuleWorld& w) { w.open(); }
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
  return [extension](RuleWorld& w) {
    w.open();
    w.file(w.collection.basePath + extension);
  };
}
// A cleared canvas in the STATION mode.
void clearedStation(RuleWorld& w) {
  w.inMode(kViewStation);
  w.state.canvasCleared = 1;
}
void notHydrographic(RuleWorld& w) {
  w.open();
  w.collection.type = "CM";
}
void netCdfFile(RuleWorld& w) {
  w.open();
  w.collection.dataSource = 2;
}
void readOnly(RuleWorld& w) {
  w.open();
  w.collection.writable = 0;
}
void withSelection(RuleWorld& w) {
  w.open();
  w.collection.validCount = 3;
}
void layoutWith(RuleWorld& w, int windows) {
  w.open();
  w.state.runState = kRunLayoutView;
  w.state.windowCount = windows;
}

TEST(CommandRules, CasesOfSingleCommands) {
  const RuleCase cases[] = {
      {"MAP Mode greyed in MAP", inMode(kViewMap), 40700, 0, false},
      {"MAP Mode offered in STATION", inMode(kViewStation), 40700, 0, true},
      {"STATION Mode greyed in STATION", inMode(kViewStation), 40701, 0, false},
      {"SURFACE Mode offered in MAP", inMode(kViewMap), 40704, 0, true},
      {"Z-Zoom on dots with Z", window1(kViewScatter, {1, 2, 3, 0, false}), 40919, 1, true},
      {"Z-Zoom on dots without Z", window1(kViewScatter, {1, 2, 0, 0, false}), 40919, 1, false},
      {"Z-Zoom on arrows with reversed Z", window1(kViewSection, {1, 2, -3, 6, false}), 40919, 1, true},
      {"Z-Zoom on a shaded grid", window1(kViewSurface, {1, 2, 3, 1, true}), 40919, 1, true},
      {"Z-Zoom on a grid without shading", window1(kViewSurface, {1, 2, 3, 2, false}), 40919, 1, false},
      {"Z-Zoom on a window of numbers", window1(kViewScatter, {1, 2, 3, 3, true}), 40919, 1, false},
      {"Z-Zoom in STATION", window1(kViewStation, {1, 2, 3, 0, false}), 40919, 1, false},
      {"Z-Zoom on the map", window1(kViewScatter, {1, 2, 3, 0, false}), 40919, 0, false},
      {"Color Mapping with Z", window1(kViewScatter, {1, 2, 3, 0, false}), 40959, 1, true},
      {"Color Mapping without Z", window1(kViewScatter, {1, 2, 0, 0, false}), 40959, 1, false},
      {"Isopycnals against the identified salinity", isopycnals(3, true), 40986, 1, true},
      {"Isopycnals on a reversed salinity axis", isopycnals(-3, true), 40986, 1, true},
      {"Isopycnals against another variable", isopycnals(4, true), 40986, 1, false},
      {"Isopycnals without identification file", isopycnals(3, false), 40986, 1, false},
      {"import into a collection not HYD",
       notHydrographic,
       40305, 0, false},
      {"own formats import into any type",
       notHydrographic,
       40313, 0, true},
      {"import of a WHP bottle file into a read-only collection", readOnly, 40324, 0, false},
      {"import of a spreadsheet into a read-only collection", readOnly, 40313, 0, false},
      {"import of a listing into a read-only collection", readOnly, 40315, 0, false},
      {"inventory of a read-only collection", readOnly, 40501, 0, true},
      {"40312 never", idle, 40312, 0, false},
      {"40004 never", idle, 40004, 0, false},
      {"Edit Data of a variable with values",
       [](RuleWorld& w) {
         w.open();
         w.station.count[2] = 7;
       },
       40970, 2, true},
      {"Edit Data of a variable without values", idle, 40970, 2, false},
      {"Edit Data in SURFACE",
       [](RuleWorld& w) {
         w.inMode(kViewSurface);
         w.station.count[2] = 7;
       },
       40970, 2, false},
      {"Edit Data beyond the stored variables",
       [](RuleWorld& w) {
         w.open();
         w.station.count[5] = 7;
       },
       40970, 5, false},
      {"Define Patch in the layout view",
       [](RuleWorld& w) {
         w.window1(kViewStation, {2, 1, 0, 0, false});
         w.state.runState = kRunLayoutView;
       },
       40980, 1, true},
      {"Define Patch on a fixed iso-surface variable", window1(kViewSurface, {3, 5, 0, 0, false}), 40980, 1, false},
      {"Define Patch on iso-surface variables", window1(kViewSurface, {4, 4, 0, 0, false}), 40980, 1, true},
      {"Identify Key Variables with .idv", besideCollection(".idv"), 40206, 0, true},
      {"Identify Key Variables without .idv", idle, 40206, 0, false},
      {"View inv File with .inv", besideCollection(".inv"), 40507, 0, true},
      {"View inv File without .inv", idle, 40507, 0, false},
      {"View info File with .info", besideCollection(".info"), 40511, 0, true},
      {"View info File without .info", idle, 40511, 0, false},
      {"Gazetteer with the GEBCO gazetteer",
       [](RuleWorld& w) {
         w.open();
         w.file(w.dir.file("include/gazetteers/GazetteerGEBCO.gzt"));
       },
       40995, 0, true},
      {"Gazetteer without it", idle, 40995, 0, false},
      {"Copy of a netCDF file",
       netCdfFile,
       40101, 0, false},
      {"Sort and Condense of a netCDF file",
       netCdfFile,
       40104, 0, false},
      {"Delete Station Subset without selection", idle, 40106, 0, false},
      {"Delete Station Subset with selection",
       withSelection,
       40106, 0, true},
      {"Export with selection",
       withSelection,
       40403, 0, true},
      {"Inventory without stations", [](RuleWorld& w) { w.open(0); }, 40501, 0, false},
      {"Print on a cleared canvas", clearedStation, 40006, 0, false},
      {"Print of the map: cleared does not count in MAP",
       [](RuleWorld& w) {
         w.open();
         w.state.canvasCleared = 1;
       },
       40006, 0, true},
      {"Save As of the map on a cleared canvas", clearedStation, 40007, 0, true},
      {"Save As of a window on a cleared canvas", clearedStation, 40007, 1, false},
      {"Export Plot Values in MAP", idle, 40405, 0, false},
      {"Export Plot Values in SCATTER", inMode(kViewScatter), 40405, 0, true},
      {"Geostrophic Flows with a section",
       [](RuleWorld& w) {
         w.inMode(kViewSection);
         w.state.sectionReady = true;
       },
       40508, 0, true},
      {"Geostrophic Flows without a section", inMode(kViewSection), 40508, 0, false},
      {"Define Section Spine in SECTION", inMode(kViewSection), 40851, 0, true},
      {"Load Section in STATION", inMode(kViewStation), 40853, 0, false},
      {"Undo without a snapshot", idle, 40981, 0, false},
      {"Undo with a snapshot",
       [](RuleWorld& w) {
         w.open();
         w.state.viewUndoLevel = 0;
       },
       40981, 0, true},
      {"Annotation below the object limit",
       [](RuleWorld& w) {
         w.open();
         w.state.graphicsObjectCount = 999;
       },
       40801, 0, true},
      {"Annotation at the object limit",
       [](RuleWorld& w) {
         w.open();
         w.state.graphicsObjectCount = 1000;
       },
       40801, 0, false},
      {"Symbol Set on the background", idle, 40809, -1, false},
      {"Delete Window of the last window", [](RuleWorld& w) { layoutWith(w, 1); }, 40923, 1, false},
      {"Delete Window of one of two", [](RuleWorld& w) { layoutWith(w, 2); }, 40923, 1, true},
      {"Create Twin with 20 windows", [](RuleWorld& w) { layoutWith(w, 20); }, 40924, 1, false},
      {"Move / Resize of the map", [](RuleWorld& w) { layoutWith(w, 2); }, 40922, 0, true},
      {"Clear Screen on the background", idle, 40940, -1, true},
      {"Clear Screen on the map", idle, 40940, 0, false},
      {"Zoom on the background", idle, 40916, -1, false},
      {"Iso-Surface Variables in SURFACE", inMode(kViewSurface), 40203, 0, true},
      {"Iso-Surface Variables in SCATTER", inMode(kViewScatter), 40203, 0, false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    RuleWorld w;
    c.setUp(w);
    EXPECT_EQ(isCommandEnabled(w.state, c.id, c.context), c.expected);
  }
}

}  // namespace
}  // namespace qel::test
