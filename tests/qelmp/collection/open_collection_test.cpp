// Opening files: collections, new collections, hand-offs and failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/inventory.h"
#include "qelmp/collection/netcdf_open.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Variable slots count from 1, so these labels fill slots 1 to 3, and makeCollection() gives each
// station three value lists in the same order.
const std::vector<std::string> kLabels = {"Depth [m]", "Temperature", "Salinity"};

// Creation dialogs answered from a script.
class ScriptedDialogs : public CollectionDialogs {
 public:
  // Returns whatever the test put in source; -1 stands for a cancelled dialog. The caption is kept
  // for the test to look at.
  int chooseVariableSource(const std::string& caption) override {
    captions.push_back(caption);
    return source;
  }
  // An accepted list gets a fourth variable. The label and the count go together: slot 4 is within
  // the list only once storedVarCount is 4. A refusal leaves the collection as it was.
  bool defineVariables(RCollection& c) override {
    ++listsEdited;
    if (!acceptList) return false;
    setVariableLabel(writableVariables(c).vars[4], "Oxygen [ml/l]", 7, 2);
    writableVariables(c).storedVarCount = 4;
    return true;
  }
  int source = kSourceWoa94;
  bool acceptList = true;
  int listsEdited = 0;
  std::vector<std::string> captions;
};

class OpenTest : public CollectionTest {
 protected:
  // A collection with two stations, closed again.
  void makeCollection(const std::string& name) {
    // Station number 0 adds a new station, so the two calls make stations 1 and 2, with two
    // samples and one. The one salinity of the second is missing. A failed assertion here leaves
    // only this helper, and the calling test goes on.
    RCollection c(*host, host->currentStation());
    create(c, name, kLabels);
    RStation st;
    fillStation(st, "MT18", "1", "B", 10, 5, {{10, 20}, {1, 2}, {3, 4}});
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    fillStation(st, "AB12", "2", "C", 11, 6, {{10}, {1}, {kMiss}});
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  }
};

TEST_F(OpenTest, OpensACollectionWithItsListsAndInventory) {
  makeCollection("coll");
  RecordingViews views;
  RCollection c(*host, host->currentStation());
  c.setViews(&views);
  const std::string cwd = fs::current_path();
  ASSERT_EQ(c.openFile(base("coll") + ".var"), 0);
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(c.writable, 1);
  EXPECT_EQ(c.stationCount, 2);
  EXPECT_EQ(c.cruiseCount, 2);
  EXPECT_EQ(c.paths.directory, dir.path() + "/");
  EXPECT_EQ(c.paths.configDir, dir.path() + "/");
  EXPECT_TRUE(fs::exists(c.selection.valPath));
  EXPECT_TRUE(fs::exists(c.selection.selPath));
  EXPECT_TRUE(fs::exists(base("coll") + ".inv"));
  EXPECT_EQ(host->caption, base("coll"));
  EXPECT_EQ(host->statusTexts.back(), "Opening " + base("coll") + ".var ...");
  EXPECT_EQ(host->opened, 1);
  EXPECT_EQ(views.listsLoaded, 1);
  EXPECT_EQ(views.replots, 2) << "after opening and once more at the end";
  EXPECT_EQ(fs::current_path(), cwd) << "opening never changes the working directory";
  // The same file is opened again while it is open, this time in batch mode 2, which must succeed
  // and apply the default view. The logo count of 2 covers both openings.
  host->runStatus().setBatchMode(2);
  ASSERT_EQ(c.openFile(base("coll") + ".var"), 0);
  EXPECT_EQ(views.defaultViews, 1);
  EXPECT_EQ(host->logos, 2);
}

TEST_F(OpenTest, InventoryReadFromDiskEqualsTheRebuiltOne) {
  makeCollection("again");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("again") + ".var"), 0);
  const std::vector<CRUISEINFO> built = c.cruises;
  const std::string inv = readFile(base("again") + ".inv");
  c.close(true);
  // Files written in quick succession can carry the same time. Putting the inventory two seconds
  // after the station file makes it plainly the newer one, so that it counts as current and is
  // read.
  fs::last_write_time(base("again") + ".inv",
                      fs::last_write_time(base("again") + ".hob") + std::chrono::seconds(2));
  RCollection reopened(*host, host->currentStation());
  ASSERT_EQ(reopened.openFile(base("again") + ".var"), 0);
  EXPECT_EQ(readFile(base("again") + ".inv"), inv) << "read, not rebuilt";
  ASSERT_EQ(reopened.cruises.size(), built.size());
  for (size_t i = 0; i < built.size(); ++i)
    EXPECT_EQ(formatCruiseInfoLine(reopened.cruises[i], 3), formatCruiseInfoLine(built[i], 3));
  // Two samples in the first station and one in the second.
  EXPECT_EQ(reopened.sampleCount, 3);
  // Without views the default selection applies.
  EXPECT_STREQ(reopened.selection.criteria.cruise, "*");
  EXPECT_EQ(reopened.selection.criteria.qualityLimit, 1);
}

TEST_F(OpenTest, UnknownKindLeavesTheOpenCollectionAlone) {
  makeCollection("stay");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("stay") + ".var"), 0);
  // Taken after the successful open, so that only hints from the refused one would change the
  // number.
  const size_t hints = host->stateHints.size();
  EXPECT_EQ(c.openFile(base("picture") + ".png"), 1);
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(c.paths.basePath, base("stay"));
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts().back().caption, "Unknown File Type ...");
  EXPECT_EQ(prompts.prompts().back().text, "Don't know how to handle file:\n\n" + base("picture") + ".png");
  EXPECT_EQ(host->stateHints.size(), hints) << "no hint that no collection is open";
  // Reading a station shows that the files behind the collection are still usable, which isOpen
  // alone would not.
  RStation st;
  EXPECT_EQ(c.readStation(1, &st, 0), 0);
}

TEST_F(OpenTest, HandOffsWithoutTheirReadersAreRefusedBeforeAnythingChanges) {
  makeCollection("kept");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("kept") + ".var"), 0);
  // None of these files exists and no reader or netCDF opener was set, so the refusal has to come
  // from the kind of name alone. The URL takes the same way as the local .nc file.
  for (const std::string& file : {base("sheet") + ".txt", base("list") + ".q4x", base("data") + ".nc",
                                 std::string("http://server/dods/data.nc")}) {
    EXPECT_EQ(c.openFile(file), 1) << file;
    EXPECT_NE(prompts.prompts().back().text.find("not available"), std::string::npos) << file;
    EXPECT_EQ(c.isOpen, 1);
    EXPECT_EQ(c.paths.basePath, base("kept"));
  }
  EXPECT_FALSE(fs::exists(base("sheet") + ".var"));
}

TEST_F(OpenTest, MissingDirectoryIsReported) {
  RCollection c(*host, host->currentStation());
  const std::string file = dir.path() + "/nowhere/x.var";
  EXPECT_EQ(c.openFile(file), 1);
  EXPECT_EQ(prompts.prompts().back().caption, "Opening " + file + " ...");
  EXPECT_EQ(prompts.prompts().back().text, "Collection-Directory\n\n" + dir.path() + "/nowhere/\n\ndoes not exist!");
  EXPECT_EQ(c.isOpen, 0);
  // An empty name is refused with the same result as a missing directory.
  EXPECT_EQ(c.openFile(""), 1);
}

// Files renamed without their contents (B10.* from A10.*): the variable file
// still names A10, whose station files are gone; the open says which file
// it looked for and why it was looked for under that name.
TEST_F(OpenTest, StationFilesThatDoNotMatchTheVariableFileAreNamed) {
  makeCollection("A10");
  // Only the names change; the text inside B10.var still says A10, which is what sends the open to
  // A10.dob.
  for (const char* ext : {".var", ".hob", ".dob"}) fs::rename(base("A10") + ext, base("B10") + ext);
  RCollection c(*host, host->currentStation());
  EXPECT_NE(c.openFile(base("B10") + ".var"), 0);
  EXPECT_EQ(c.isOpen, 0);
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts().back().caption, "Opening " + base("B10") + ".var ...");
  EXPECT_EQ(prompts.prompts().back().text,
            "Collection file\n\n" + base("A10") + ".dob\n\ncould not be opened: No such file or directory\n\n"
            "The variable file " + base("B10") + ".var names the collection \"A10\": its station files are "
            "looked for under that name.");
}

TEST_F(OpenTest, MissingVarFileCreatesTheCollection) {
  ScriptedDialogs dialogs;
  RCollection c(*host, host->currentStation());
  c.setDialogs(&dialogs);
  // The scripted source supplies a ready list of seven variables, whose last is the nitrate
  // checked below.
  ASSERT_EQ(c.openFile(base("fresh") + ".var"), 0);
  EXPECT_EQ(dialogs.captions.back(), "Create " + base("fresh"));
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(c.variables().storedVarCount, 7);
  EXPECT_STREQ(c.variables().vars[7].label, "Nitrate [~$m~#mol/l]");
  // A new collection has no stations, so the .hob file holds just the leading magic text and the
  // .dob file not a single byte.
  EXPECT_EQ(readFile(base("fresh") + ".hob"), host->stationFileMagic());
  EXPECT_EQ(fs::file_size(base("fresh") + ".dob"), 0u);
  EXPECT_NE(readFile(base("fresh") + ".log").find(" CREATE\n"), std::string::npos);
  EXPECT_NE(readFile(base("fresh") + ".var").find("     Nstat: 0\n"), std::string::npos);

  // Cancelled: nothing is made, and the open collection stays open.
  dialogs.source = -1;
  // The dialog must be answered before the open collection is closed or a file is made; otherwise
  // cancelling would cost the user the collection on screen.
  EXPECT_EQ(c.openFile(base("cancelled") + ".var"), 1);
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(c.paths.basePath, base("fresh"));
  EXPECT_EQ(c.variables().storedVarCount, 7);
  EXPECT_FALSE(fs::exists(base("cancelled") + ".var"));
  EXPECT_FALSE(fs::exists(base("cancelled") + ".hob"));
  // So does a new collection in a directory that does not exist.
  EXPECT_EQ(c.openFile(dir.path() + "/nowhere/x.var"), 1);
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(c.paths.basePath, base("fresh"));
  // Without the dialogs a collection cannot be created.
  RCollection plain(*host, host->currentStation());
  // No setDialogs() was called on this collection, so there is nobody to ask for the variables.
  EXPECT_EQ(plain.openFile(base("plain") + ".var"), 1);
  EXPECT_FALSE(fs::exists(base("plain") + ".var"));
}

TEST_F(OpenTest, FileNamesWithBlanksKeepTheirNames) {
  makeCollection("my data");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("my data") + ".var"), 0);
  EXPECT_EQ(c.paths.name, "my data");
  EXPECT_EQ(c.stationCount, 2);
  // Guards against a blank being turned into an underscore, which would make a second set of files
  // beside the real one.
  EXPECT_FALSE(fs::exists(base("my_data") + ".var"));
}

TEST_F(OpenTest, WoaFileCreatesAnEmptyHydrographicCollection) {
  writeFile(base("atlas") + ".ol", "not read here\n");
  RCollection c(*host, host->currentStation());
  // The file's text plays no part; its name gives the new collection its name, and the collection
  // starts with seven variables and no stations.
  ASSERT_EQ(c.openFile(base("atlas") + ".ol"), 0);
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(c.variables().storedVarCount, 7);
  EXPECT_EQ(c.type, "HYD");
  EXPECT_EQ(c.stationCount, 0);
  EXPECT_TRUE(fs::exists(base("atlas") + ".var"));
  // With the collection open, the same file imports nothing and changes nothing.
  ASSERT_EQ(c.openFile(base("other") + ".sum"), 0);
  EXPECT_EQ(c.paths.basePath, base("atlas"));
  EXPECT_FALSE(fs::exists(base("other") + ".var"));
}

TEST_F(OpenTest, ANewCollectionForAnImportDoesNotSilentlyReplaceOne) {
  makeCollection("atlas");
  const std::string hob = readFile(base("atlas") + ".hob");
  RCollection c(*host, host->currentStation());
  // Each answer is queued before the open that asks. After No the .hob file must be unchanged to
  // the byte; after Yes the two old stations are gone.
  prompts.answer("&No");
  EXPECT_EQ(c.openFile(base("atlas") + ".ol"), 1);
  EXPECT_NE(prompts.prompts().back().text.find("exists already"), std::string::npos);
  EXPECT_EQ(readFile(base("atlas") + ".hob"), hob);
  prompts.answer("&Yes");
  EXPECT_EQ(c.openFile(base("atlas") + ".ol"), 0);
  EXPECT_EQ(c.stationCount, 0);
}

TEST_F(OpenTest, FailingTemporaryListsLeaveNothingHalfOpen) {
  makeCollection("half");
  // The temporary directory does not exist, so the station lists cannot be made there, although
  // the collection's own files are sound. host2 is declared before the collection and thus
  // outlives it.
  auto host2 = std::make_unique<HeadlessCollectionHost>(dir.path() + "/no-temp-dir");
  RCollection c(*host2, host2->currentStation());
  EXPECT_EQ(c.openFile(base("half") + ".var"), 6);
  EXPECT_EQ(c.isOpen, 0);
  EXPECT_EQ(c.dataSource, 0);
  RStation st;
  EXPECT_NE(c.readStation(1, &st, 0), 0);
}

// Collections open side by side, as in instances that share the user's
// temporary folder, keep their station lists under names of their own, and
// each close removes its own lists only.
TEST_F(OpenTest, CollectionsOpenSideBySideKeepListsOfTheirOwn) {
  // The order of the two vectors matters: locals are destroyed in reverse, so the collections go
  // before the hosts they were built on. All three hosts share one temporary directory, which is
  // what could make names clash.
  std::vector<std::unique_ptr<HeadlessCollectionHost>> hosts;
  std::vector<std::unique_ptr<RCollection>> open;
  for (const char* name : {"first", "second", "third"}) {
    makeCollection(name);
    hosts.push_back(std::make_unique<HeadlessCollectionHost>(dir.path() + "/tmp"));
    open.push_back(std::make_unique<RCollection>(*hosts.back(), hosts.back()->currentStation()));
    ASSERT_EQ(open.back()->openFile(base(name) + ".var"), 0);
  }
  for (size_t i = 0; i < open.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(fs::exists(open[i]->selection.valPath));
    EXPECT_TRUE(fs::exists(open[i]->selection.selPath));
    // Compares each collection with those before it, which covers the pairs 1-0, 2-0 and 2-1.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(open[i]->paths.tempPrefix, open[j]->paths.tempPrefix);
  }
  // The paths are copied before the close, as they are needed afterwards to look for files the
  // closed collection need no longer name.
  const std::string firstVal = open[0]->selection.valPath, firstSel = open[0]->selection.selPath;
  open[0]->close(true);
  EXPECT_FALSE(fs::exists(firstVal));
  EXPECT_FALSE(fs::exists(firstSel));
  for (size_t i = 1; i < open.size(); ++i) {
    EXPECT_TRUE(fs::exists(open[i]->selection.valPath));
    EXPECT_TRUE(fs::exists(open[i]->selection.selPath));
  }
}

TEST_F(OpenTest, WriteProtectedCollectionOpensReadOnly) {
  makeCollection("locked");
  for (const char* ext : {".var", ".hob", ".dob"}) fs::permissions(base("locked") + ext, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Others may enter and read the directory but not create files in it. The tmp folder below is
  // opened to everyone, since the station lists have to be written even for a read-only
  // collection.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir.path() + "/tmp", fs::perms::all);
  // Permission bits do not hold back a superuser, hence the detour. The function reports by
  // number, one for each check, so that the result tells which of them failed; 0 means all held.
  const int result = runUnprivileged([&] {
    ScriptedPrompter childPrompts;
    RCollection c(*host, host->currentStation());
    if (c.openFile(base("locked") + ".var") != 0) return 1;
    if (c.writable != 0 || c.isOpen != 1 || c.stationCount != 2) return 2;
    if (childPrompts.prompts().empty() ||
        childPrompts.prompts()[0].text !=
            "Collection files and/or collection directory are write-protected!\n\nData may not be modified!")
      return 3;
    RStation st;
    if (c.readStation(2, &st, 0) != 0) return 4;
    // No inventory can be stored in the protected directory, yet the station count was right, so
    // the open must manage without the file.
    if (fs::exists(base("locked") + ".inv")) return 5;
    return 0;
  });
  EXPECT_EQ(result, 0);
}

// The probe an instance makes to see whether the folder takes new files
// leaves no file, and one that an instance ended between making and
// removing it left goes at the next open; one being made now stays.
TEST_F(OpenTest, AProbeAnEndedInstanceLeftGoesAtTheNextOpen) {
  makeCollection("probed");
  writeFile(dir.path() + "/.qelprobe123456.tmp", "");
  // Age is the only thing that tells the two probes apart: one is an hour old and must go, the
  // other was made just now and may belong to a running instance.
  fs::last_write_time(dir.path() + "/.qelprobe123456.tmp", fs::file_time_type::clock::now() - std::chrono::hours(1));
  writeFile(dir.path() + "/.qelprobe654321.tmp", "");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("probed") + ".var"), 0);
  EXPECT_EQ(c.writable, 1);
  c.close(true);
  std::vector<std::string> probes;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind(".qelprobe", 0) == 0) probes.push_back(e.path().filename());
  // The list must match exactly, so this also fails if the open left a probe of its own behind.
  EXPECT_EQ(probes, std::vector<std::string>{".qelprobe654321.tmp"});
}

TEST_F(OpenTest, SampleSelectionWarning) {
  makeCollection("warn");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(base("warn") + ".var"), 0);
  // 0 means no variable restricts the samples, so the question is not asked at all and the
  // scripted answers stay for later.
  c.selection.criteria.validateVar = 0;
  EXPECT_EQ(c.confirmSampleSelection("Export"), 0);
  EXPECT_TRUE(prompts.prompts().empty());
  c.selection.criteria.validateVar = 2;
  prompts.answer("&Yes");
  prompts.answer("&No");
  EXPECT_EQ(c.confirmSampleSelection("Export"), 0);
  EXPECT_EQ(c.confirmSampleSelection("Export"), 1);
  // The two queued answers are used up by now, so the third prompt gets none and counts as Escape.
  // The results are 0 to go on, 1 for No and 2 for cancel.
  EXPECT_EQ(c.confirmSampleSelection("Export"), 2) << "Escape cancels";
  EXPECT_EQ(prompts.prompts()[0].caption, "Sample selection warning ...");
  EXPECT_EQ(prompts.prompts()[0].text, "Sample selection criteria are currently in effect.\nExport\n\nContinue?");
  // The collection has only three variables, so a criterion on variable 9 cannot take effect and
  // no prompt appears.
  c.selection.criteria.validateVar = 9;
  EXPECT_EQ(c.confirmSampleSelection("Export"), 0) << "beyond the variables";
}

TEST_F(OpenTest, SampleCountsPerViewMode) {
  makeCollection("counts");
  RecordingViews views;
  // A number found nowhere in the data, so that a result of 17 can only have come from the views.
  views.sectionSamples = 17;
  RCollection c(*host, host->currentStation());
  c.setViews(&views);
  ASSERT_EQ(c.openFile(base("counts") + ".var"), 0);
  c.appendValidStation({1, 0, 0, 0, 0});
  c.appendValidStation({2, 0, 0, 0, 0});
  c.currentStation().picked().append({2, 2, 0.0f, 0});
  // Pairs of view mode and expected count. Mode 1 gives 3, the two samples of the first station
  // and the one of the second; mode 2 asks the views. The modes -1 and 7 count nothing.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {1, 3}, {2, 17}, {3, 2}, {7, 0}};
  for (auto [mode, samples] : cases) {
    host->runStatus().setViewMode(mode);
    EXPECT_EQ(c.countSamples(), samples) << "view mode " << mode;
  }
}

// A netCDF source of two made-up stations of three samples.
class MemorySource : public EmulatedStationSource {
 public:
  // Every station gets the same cruise name and date, so the inventory must gather them into one
  // cruise. valueCount is 6, two variables of three samples. The counts are filled from index 1,
  // and only when the caller passes an array for them.
  int readStationHeader(int n, StationHeader& h, int16_t* counts) override {
    h = StationHeader{};
    std::strcpy(h.cruise, "EMULATED");
    std::snprintf(h.station, sizeof h.station, "%d", n);
    std::strcpy(h.type, "B");
    h.year = 2001;
    h.month = 2;
    h.day = 3;
    h.valueCount = 6;
    if (counts) counts[1] = counts[2] = 3;
    return 0;
  }
  int readStationValues(int, RStation& st) override {
    // The values lie one variable after the other: variable 2 begins at index 3, so its sample 1
    // is values[4], which is 4.0, the number the test below expects.
    st.start[2] = 3;
    for (int i = 0; i < 6; ++i) st.values[i] = static_cast<float>(i);
    return 0;
  }
};

TEST_F(OpenTest, NetCdfFilesGoThroughTheirOpener) {
  RCollection c(*host, host->currentStation());
  std::string opened;
  // The opener is a pair of functions. The first returns a plain result; the second does the
  // opening and has to leave the collection complete: variable and station counts, the source of
  // the stations, isOpen and dataSource. It records the path to show that the URL arrives
  // unchanged.
  c.setNetCdfOpener({[](RCollection&, const std::string&, const std::string&) { return NetCdfOpenResult{0, 0, false, {}}; },
                     [&](RCollection& col, const std::string& path, const NetCdfOpenResult&, const std::string&) {
                       opened = path;
                       writableVariables(col).storedVarCount = writableVariables(col).varCount = 2;
                       col.stationCount = 2;
                       col.setEmulatedSource(std::make_unique<MemorySource>());
                       col.isOpen = 1;
                       col.dataSource = 2;
                       return 0;
                     }});
  ASSERT_EQ(c.openFile("http://server.org/dods/ctd.nc"), 0);
  EXPECT_EQ(opened, "http://server.org/dods/ctd.nc");
  EXPECT_EQ(c.paths.basePath, "http://server.org/dods/ctd");
  EXPECT_EQ(c.paths.directory, host->temporaryDirectory());
  EXPECT_EQ(c.writable, 0);
  // Both headers were read through the source to build this: one cruise ending at station 2, with
  // the date 3 February 2001 as the number 20010203.
  ASSERT_EQ(c.cruiseCount, 1);
  EXPECT_EQ(c.cruises[0].lastStation, 2);
  EXPECT_EQ(c.cruises[0].dateMin, 20010203.0);
  RStation st;
  ASSERT_EQ(c.readStation(2, &st, 0), 0);
  EXPECT_STREQ(st.header.station, "2");
  EXPECT_EQ(st.getValue(2, 1, kMiss), 4.0f);
  c.close(true);
  // Closing must also undo the dataSource of 2 set by the opener, or the collection would still
  // pass for an emulated one.
  EXPECT_EQ(c.dataSource, 0);
}

}  // namespace
}  // namespace qel::test
