// Configuration files: whole-file round trips in both byte orders, files of
// older versions built byte by byte, and refusal of damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "bromlet/byteorder.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

using bromlet::ByteOrder;

// Offset of the first differing byte, -1 when equal (file dumps are too long
// to compare in a message).
long firstDifference(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  // When one text is the beginning of the other, they differ where the shorter one ends: "abc" and
  // "abcd" give 3.
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Saves and reloads one configuration file, view.cfg in a temporary directory. What a
// configuration covers is spread over the global view model, the global object table, the
// collection and the host's picked stations, so a test that wants to prove a value came from the
// file must clear all of these between save() and load(). The globals are reset on both sides of
// each test.
class ConfigurationFileTest : public ::testing::Test {
 protected:
  ConfigurationFileTest() {
    resetViewModel();
    resetGObjectTable();
    host = std::make_unique<HeadlessCollectionHost>(dir.path());
    // The collection is built on the host and its current station, so the host comes first here
    // and also in the member order, which destroys the collection before it.
    c = std::make_unique<RCollection>(*host, host->currentStation());
    c->paths.name = "Atlantic";
    writableVariables(*c).storedVarCount = writableVariables(*c).varCount = 6;
    // Entries 0 to 6 are filled, one more than the count of 6, because variable numbers start at 1
    // and entry 0 is kept besides them.
    for (int v = 0; v <= 6; ++v) {
      std::snprintf(writableVariables(*c).vars[v].label, sizeof writableVariables(*c).vars[v].label, "Var %d [u]", v);
      writableVariables(*c).vars[v].position = v;
    }
    writableVariables(*c).isoVarCount = 6;
    writableVariables(*c).isoVars[0].variable = kLongitudeVar;  // loading always points the first two there
    writableVariables(*c).isoVars[1].variable = kLatitudeVar;
    EXPECT_TRUE(c->openStationLists());
    parseStationLabelRange(c->selection.criteria);  // as every load leaves the label bounds
    EXPECT_TRUE(setDefaultMap(viewModel(), *c, picked(), kViewStation, 1, dir.path() + "/").map);
  }
  ~ConfigurationFileTest() override {
    resetViewModel();
    resetGObjectTable();
  }

  // A view state that touches every block.
  void fillState() {
    ViewModel& v = viewModel();
    v.window(kViewScatter, 2).zVar = 5;
    v.window(kViewScatter, 2).palette[0] = 'X';
    v.griddingOf(kViewSection, 3).levelCount = 2;
    // The second of two levels, so a reader that stops after the first is noticed.
    v.levelsOf(kViewSection, 3)[1].level = 12.5f;
    v.map.layerCount[5] = 1;
    std::strcpy(v.layerSets.layers[5][0].fileName, "Alps.cdt");
    // An absolute path below the configuration's own directory, which is what lets the save turn
    // it into a relative one.
    std::snprintf(v.section.path, sizeof v.section.path, "%s/sections/line1", dir.path().c_str());
    std::strcpy(v.gazetteer.gazetteerName, "World.gzt");
    v.gazetteer.markerSize = 1.5f;
    picked().append({3, 17, 4.0f, 0.0f});
    picked().append({5, 21, 2.0f, 0.0f});
    c->selection.criteria.usePolygon = 1;
    c->selection.polygon.count = 3;
    c->selection.polygon.lon[2] = -20.0f;
    c->selection.polygon.lat[2] = 60.0f;
    // Must not survive a load: the round trip expects 0 afterwards.
    c->selection.criteria.stationCriteriaChanged = 1;
    writableVariables(*c).vars[3].rangeMin = -2.0f;
    // Two variables beyond the six stored ones: 7 is computed from patches, 8 from the macro text
    // below. A load has to bring the count back from 6 to 8.
    writableVariables(*c).varCount = 8;
    writableVariables(*c).vars[7].kind = 17;
    writableVariables(*c).vars[7].param = 2;
    std::strcpy(writableVariables(*c).vars[7].label, "Patches");
    std::strcpy(writableVariables(*c).vars[8].label, "Expr");
    writableVariables(*c).macroVarCount = 1;
    std::strcpy(writableVariables(*c).derived.macroTexts[0].data(), "a b +");
    std::strcpy(writableVariables(*c).isoVars[5].label, "Oxygen at 100 m");
    // The patch count is not set here, yet the round trip expects 2 patches after loading.
    std::strcpy(c->patches.entries[1].fileName, "p2.ptc");
    c->patches.entries[1].x[19] = 7.0f;
    c->coverage.gapMax = 650.0f;
    // std::get throws if the created object holds another kind of body, so a wrong type ends the
    // test here.
    auto& a = std::get<GOAnnotation>(gobjectTable().create(GO_ANNOTATION, -1, -1, -1, 1, 0, 0, {})->body);
    std::strcpy(a.Text, "note");
  }

  // Each call overwrites the same view.cfg, and load() reads whichever was saved last. The
  // returned bytes let two states be compared as whole files.
  std::string save(ByteOrder order, int mode = kViewStation) {
    ViewFlags flags{mode, true};
    EXPECT_EQ(0, saveConfiguration(base(), viewModel(), *c, picked(), flags, 0, order));
    return qel::test::readFile(base() + ".cfg");
  }
  int load(ViewFlags& flags) { return loadConfiguration(base(), viewModel(), *c, picked(), flags, {dir.path() + "/"}); }
  std::string base() const { return dir.path() + "/view"; }
  PickedStations& picked() { return host->currentStation().picked(); }

  qel::test::TempDir dir;
  std::unique_ptr<HeadlessCollectionHost> host;
  std::unique_ptr<RCollection> c;
};

TEST_F(ConfigurationFileTest, HeadAndBlockPlacement) {
  const std::string scatter = save(bromlet::hostByteOrder(), kViewScatter);
  EXPECT_EQ(0, std::memcmp(scatter.data(), "CFG1.31\0", 8));
  EXPECT_STREQ("Atlantic", scatter.data() + 8);
  // No picked-station block in the SCATTER mode: the map record follows the head.
  bromlet::RecordReader r(scatter.data(), scatter.size(), bromlet::hostByteOrder());
  // The head is 8 bytes of version and 31 of collection name, so the view mode stands at 39 and
  // the next block at 43.
  EXPECT_EQ(1, r.i32(39));
  EXPECT_EQ(1, r.i32(43));  // the map's valid flag
  const std::string station = save(bromlet::hostByteOrder(), kViewStation);
  bromlet::RecordReader s(station.data(), station.size(), bromlet::hostByteOrder());
  EXPECT_EQ(0, s.i32(43));  // no picked stations
  // The STATION file differs in length only by the 4-byte count of picked stations, which moves
  // its map record from 43 to 47.
  EXPECT_EQ(station.size(), scatter.size() + 4);
}

TEST_F(ConfigurationFileTest, WholeFileRoundTripsInBothByteOrders) {
  fillState();
  // Kept in host order; each pass saves again in host order after loading, so one reference serves
  // for both file orders.
  const std::string reference = save(bromlet::hostByteOrder());
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(order == ByteOrder::Little ? "little" : "big");
    save(order);
    // Everything is wiped or set to other values, so what is checked below can only come from the
    // file. The second pass then saves the state that the first one loaded.
    resetViewModel();
    resetGObjectTable();
    writableVariables(*c).varCount = writableVariables(*c).storedVarCount;
    picked().clear();
    ViewFlags flags{kViewSurface, false};
    ASSERT_EQ(kConfigLoaded, load(flags));
    EXPECT_EQ(kViewStation, flags.viewMode);
    EXPECT_FALSE(flags.showGazetteer);  // the shown flag is not restored
    EXPECT_EQ(2, picked().count());
    EXPECT_EQ(8, c->variables().varCount);
    EXPECT_EQ(2, c->patches.count);
    EXPECT_FLOAT_EQ(12.5f, viewModel().levelsOf(kViewSection, 3)[1].level);
    EXPECT_STREQ("Alps.cdt", viewModel().layerSets.layers[5][0].fileName);
    EXPECT_EQ(1, gobjectTable().count());
    EXPECT_EQ(0, c->selection.criteria.stationCriteriaChanged);
    // The reference was saved with the criteria flag at 1 and this file with 0, so equal bytes
    // also show that the flag leaves no trace in the file.
    EXPECT_EQ(-1, firstDifference(reference, save(bromlet::hostByteOrder())));
  }
}

// A configuration saved over one name of a hard-linked file is what every
// name holds; one saved where a FIFO stands is refused and the FIFO stays.
TEST_F(ConfigurationFileTest, ASaveGivesEveryNameTheConfigurationAndRefusesAFifo) {
  const std::string file = base() + ".cfg", other = dir.path() + "/other.cfg";
  qel::test::writeFile(file, "the old configuration");
  // Both names now stand for one file. A save that put a new file in place of view.cfg would leave
  // the old text under the other name.
  std::filesystem::create_hard_link(file, other);
  const std::string saved = save(bromlet::hostByteOrder());
  EXPECT_EQ(saved.rfind("the old", 0), std::string::npos);
  EXPECT_EQ(qel::test::readFile(other), saved);

  // mkfifo fails when the name already exists.
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
  ViewFlags flags{kViewStation, true};
  // Opening a FIFO for writing normally waits for a reader, so a save that did not refuse it could
  // hang here instead of returning 1.
  EXPECT_EQ(1, saveConfiguration(base(), viewModel(), *c, picked(), flags, 0, bromlet::hostByteOrder()));
  struct stat there {};
  // lstat looks at the name itself without opening it, so the check cannot block on the FIFO.
  ASSERT_EQ(::lstat(file.c_str(), &there), 0);
  EXPECT_TRUE(S_ISFIFO(there.st_mode));
}

// View mode 0 and no picked stations read alike in both orders: the map
// record's first word tells the order.
TEST_F(ConfigurationFileTest, ForeignOrderIsFoundByTheMapRecordAlone) {
  // fillState() is left out on purpose, as picked stations would give a nonzero count before the
  // map record. The record starts with its valid flag 1, which reads as 16777216 in the wrong
  // order.
  const std::string reference = save(bromlet::hostByteOrder());
  save(otherOrder(bromlet::hostByteOrder()));
  resetViewModel();
  ViewFlags flags{kViewSurface, false};
  ASSERT_EQ(kConfigLoaded, load(flags));
  EXPECT_EQ(kViewStation, flags.viewMode);
  // The six windows of the default STATION layout, which the reset had removed.
  EXPECT_EQ(6, viewModel().windowCounts[kViewStation]);
  EXPECT_EQ(-1, firstDifference(reference, save(bromlet::hostByteOrder())));
}

TEST_F(ConfigurationFileTest, SectionPathIsStoredRelativeToTheConfiguration) {
  fillState();
  const std::string bytes = save(bromlet::hostByteOrder(), kViewScatter);
  // Length 15 takes in the terminating zero after the 14 characters, so the stored path must end
  // there.
  EXPECT_NE(std::string::npos, bytes.find(std::string("sections/line1\0", 15)));
  EXPECT_EQ(std::string::npos, bytes.find(dir.path() + "/sections"));
}

TEST_F(ConfigurationFileTest, VersionAndCollectionChecks) {
  save(bromlet::hostByteOrder());
  const std::string good = qel::test::readFile(base() + ".cfg");
  struct Case {
    const char* magic;
    const char* name;
    int code;
  };
  // The head is checked before the body. A version that is no number counts as outdated, and
  // version 24 is accepted far enough to reach the name check. Names are compared without regard
  // to case, so "ATLANTIC" passes that check and fails only in the body.
  const Case cases[] = {{"CFG1.18", "Atlantic", kConfigOutdated},  {"CFG1.32", "Atlantic", kConfigTooNew},
                        {"CFG1.xy", "Atlantic", kConfigOutdated},  {"CFG1.24", "Pacific", kConfigOtherCollection},
                        {"CFG1.19", "ATLANTIC", kConfigUnreadable}};  // same name; the body of 31 is not a 19 one
  for (const Case& k : cases) {
    std::string bytes = good;
    std::memcpy(bytes.data(), k.magic, 7);
    // Clears the whole name field first; otherwise "Pacific" would keep the last letter of
    // "Atlantic".
    std::memset(bytes.data() + 8, 0, 31);
    std::memcpy(bytes.data() + 8, k.name, std::strlen(k.name));
    ViewFlags flags;
    EXPECT_EQ(k.code, loadConfigurationBytes(bytes, base() + ".cfg", viewModel(), *c, picked(), flags, {}))
        << k.magic << k.name;
  }
  ViewFlags flags;
  EXPECT_EQ(kConfigUnreadable, loadConfiguration(dir.path() + "/missing", viewModel(), *c, picked(), flags, {}));
  EXPECT_STREQ("belongs to different collection!", configurationLoadReason(3));
}

TEST_F(ConfigurationFileTest, TruncatedFilesAreRefused) {
  fillState();
  const std::string bytes = save(bromlet::hostByteOrder());
  // Steps of 97 bytes, starting with no bytes at all. As 97 is not a multiple of 4, the cuts fall
  // inside words as well as between them.
  for (size_t cut = 0; cut < bytes.size(); cut += 97) {
    ViewFlags flags;
    EXPECT_EQ(kConfigUnreadable,
              loadConfigurationBytes(bytes.substr(0, cut), "x.cfg", viewModel(), *c, picked(), flags, {}))
        << cut;
  }
}

TEST_F(ConfigurationFileTest, CheckedLoadingReportsAndSetsDirectories) {
  qel::test::ScriptedPrompter prompts;
  c->paths.setBasePath(dir.path() + "/Atlantic.var");
  c->paths.name = "Atlantic";
  ViewFlags flags;
  RedrawRequest changed;
  // A collection without stations is told nothing.
  EXPECT_EQ(-kConfigUnreadable,
            loadConfigurationChecked(base(), viewModel(), *c, picked(), flags, {}, "Loading Configuration ...", true,
                                     changed));
  EXPECT_TRUE(prompts.prompts().empty());
  // With stations present the same failure gives the positive code and a message; before, the code
  // was negated and nothing was shown.
  c->stationCount = 3;
  EXPECT_EQ(kConfigUnreadable,
            loadConfigurationChecked(base(), viewModel(), *c, picked(), flags, {}, "Loading Configuration ...", true,
                                     changed));
  ASSERT_EQ(1u, prompts.prompts().size());
  EXPECT_EQ("Loading Configuration ...", prompts.prompts()[0].caption);
  EXPECT_EQ("Configuration file  " + base() + "  not found!", prompts.prompts()[0].text);
  // The false argument silences the message but keeps the positive code, so the prompt count stays
  // at 1.
  EXPECT_EQ(kConfigUnreadable,
            loadConfigurationChecked(base(), viewModel(), *c, picked(), flags, {}, "", false, changed));
  EXPECT_EQ(1u, prompts.prompts().size());
  EXPECT_FALSE(changed.map) << "nothing loaded, nothing to draw";

  save(bromlet::hostByteOrder());
  // Set so that the load can be seen to clear it: what is shown then equals the file.
  viewModel().configChange = ConfigChange::Unsaved;
  EXPECT_EQ(kConfigLoaded, loadConfigurationChecked(base(), viewModel(), *c, picked(), flags, {}, "", true, changed));
  EXPECT_TRUE(changed.map) << "a loaded configuration owes the map a full pass";
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);
  EXPECT_EQ(dir.path() + "/", c->paths.configDir);
  EXPECT_EQ(c->paths.directory, c->paths.sectionDir);  // no section file
}

// A version-19 file written field by field: no picked stations, the 868-byte
// map record, 148-byte windows, gridding of SECTION and SURFACE only, a
// 31-byte section name, 400 criteria bytes and display entries with their
// 12 empty bytes.
std::string version19File(ByteOrder order, int mode) {
  // Only fields that a test reads back or the reader needs are given values. Where a loaded value
  // differs from what is written here, the reader has converted it or filled in a default.
  ByteSink out(order);
  out.text("CFG1.19", 8);
  out.text("Atlantic", 31);
  out.i32(mode);
  unsigned char* map = out.reserve(868);
  bromlet::RecordWriter m(map, 868, order);
  m.i32(0, 1);
  m.i32(28, 2);              // projection
  m.f32(36 + 4 * 30, -40);   // lonMin (word 43)
  m.i32(264, 0);             // grid off
  m.i32(272, 12);            // annotation font size
  // Loading is expected to replace this with "GlobLR/".
  m.text(776, "GlobHR/", 81);
  // The names lie 31 bytes apart, so the second layer starts at 280 + 31 = 311.
  m.i32(276, 2);             // two bathymetry layers
  m.text(280, "Backgrd.cdt", 31);
  m.text(311, "1000m.cdt", 31);
  m.text(745, "World.cdt", 31);
  const int counts[4] = {1, 1, 1, 1};
  for (int n : counts) out.i32(n);
  for (int w = 0; w < 4; ++w) {
    bromlet::RecordWriter rec(out.reserve(148), 148, order);
    rec.i32(0, 1);
    // A different X variable in each record shows which window a record went to: the SCATTER
    // window must come back with 3, from the second record.
    rec.i32(28, w + 2);  // xVar
    rec.i32(124, 2);     // plotMode
  }
  for (int w = 0; w < 2; ++w) {  // SECTION and SURFACE gridding, no levels
    bromlet::RecordWriter g(out.reserve(48), 48, order);
    // Told apart from the 2.5 that SCATTER must get, for which the file holds no gridding record.
    g.f32(32, 9.0f);
  }
  out.text("sec", 31);
  bromlet::RecordWriter crit(out.reserve(400), 400, order);
  crit.text(0, "*", 21);
  crit.i32(84, 1950);
  // One entry for each variable from 0 to 6: its position and the bounds 1 and 2 of its range.
  for (int v = 0; v <= 6; ++v) {
    out.i32(v);
    out.f32(1.0f);
    out.f32(2.0f);
    out.reserve(12);
  }
  out.i32(0);  // derived
  out.i32(0);  // expressions
  out.i32(1);  // one old iso-surface record
  bromlet::RecordWriter iso(out.reserve(216), 216, order);
  iso.i32(0, 4);
  iso.i32(16, 1);
  iso.f32(212, 33.0f);
  iso.text(24, "Old label", 61);
  return out.data();
}

TEST_F(ConfigurationFileTest, Version19FilesReadInBothByteOrders) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    for (int mode : {kViewStation, kViewScatter}) {
      SCOPED_TRACE(mode);
      ViewFlags flags;
      // The state is not reset between the four loads, so each has to replace what the one before
      // left.
      ASSERT_EQ(kConfigLoaded, loadConfigurationBytes(version19File(order, mode), base() + ".cfg", viewModel(), *c,
                                                      picked(), flags, {dir.path() + "/"}));
      EXPECT_EQ(mode, flags.viewMode);
      const ViewModel& v = viewModel();
      EXPECT_EQ(2, v.map.projection);
      EXPECT_FLOAT_EQ(-40.0f, v.map.lonMin);
      EXPECT_EQ(12, v.map.annotationFontSize);
      EXPECT_STREQ("Qel.pal", v.map.palette);
      EXPECT_STREQ("GlobLR/", v.map.coastlineSet);  // versions up to 25
      EXPECT_EQ(2, v.map.layerCount[1]);
      EXPECT_STREQ("1000m.cdt", v.layerSets.layers[1][1].fileName);
      // The file holds no fill colour, so -2 is supplied by the loader.
      EXPECT_EQ(-2, v.layerSets.layers[1][1].fillColor);
      EXPECT_EQ(0, v.layerSets.layers[3][0].lineColor);
      const WindowSettings& w = v.window(kViewScatter, 1);
      EXPECT_EQ(3, w.xVar);
      EXPECT_EQ(0, w.plotMode);  // reset for old configurations
      EXPECT_STREQ("Qel.pal", w.palette);
      EXPECT_EQ(8, w.isopycnalColor);
      EXPECT_FLOAT_EQ(2.5f, const_cast<ViewModel&>(v).griddingOf(kViewScatter, 1).errorLimit);
      EXPECT_FLOAT_EQ(9.0f, const_cast<ViewModel&>(v).griddingOf(kViewSection, 1).errorLimit);
      EXPECT_EQ(1950, c->selection.criteria.yearMin);
      EXPECT_EQ(0, c->selection.criteria.usePolygon);
      EXPECT_FLOAT_EQ(2.0f, c->variables().vars[4].rangeMax);
      // The one record in the file replaces the six iso-surface variables set up by the fixture.
      EXPECT_EQ(1, c->variables().isoVarCount);
      EXPECT_STREQ("Old label", c->variables().isoVars[0].label);
      EXPECT_FLOAT_EQ(33.0f, c->variables().isoVars[0].rangeMax);
      EXPECT_EQ(0, gobjectTable().count());
    }
  }
}

}  // namespace
}  // namespace qel
