// Sort and Condense chosen from the Collection menu of the real main window
// on the public P16C section with its stations scrambled. The file lists one
// cruise's bottle stations in ascending station number, which is the order
// the command restores: the header and data files come out as the import
// wrote them, byte for byte, the inventory the command writes holds what
// the public file gives for the section, and the screen shows the current
// station by its new number. A collection of some megabytes, scrambled the
// same way, comes back as its writer wrote it.
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kSortAndCondense = cmd::SortAndCondense;

// What the public file says of its section: every station's number (one
// per cast), the extremes of position and date.
struct SectionFacts {
  std::string cruise;          // the section, then the expedition code
  std::vector<int> stations;  // in the order of the file
  size_t samples = 0;         // the rows of data
  double lonMin = 1e9, lonMax = -1e9, latMin = 1e9, latMax = -1e9;
  long dateMin = 99999999, dateMax = 0;
};

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

SectionFacts readSection(const std::string& path) {
  SectionFacts facts;
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> names;
  int skipped = 0;
  std::string lastCast;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line.rfind("BOTTLE", 0) == 0 || line == "END_DATA") continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string f; std::getline(split, f, ',');) fields.push_back(trimmed(f));
    if (names.empty()) {
      names = fields;
      continue;
    }
    if (skipped++ == 0) continue;  // the units
    auto field = [&](const char* name) { return fields[std::find(names.begin(), names.end(), name) - names.begin()]; };
    facts.cruise = field("SECT_ID") + "_" + field("EXPOCODE");
    ++facts.samples;
    const int station = std::stoi(field("STNNBR"));
    const std::string cast = field("CASTNO");
    if (facts.stations.empty() || facts.stations.back() != station || cast != lastCast) facts.stations.push_back(station);
    lastCast = cast;
    const double lon = std::stod(field("LONGITUDE")) + (std::stod(field("LONGITUDE")) < 0 ? 360.0 : 0.0);
    const double lat = std::stod(field("LATITUDE"));
    const long date = std::stol(field("DATE"));
    facts.lonMin = std::min(facts.lonMin, lon);
    facts.lonMax = std::max(facts.lonMax, lon);
    facts.latMin = std::min(facts.latMin, lat);
    facts.latMax = std::max(facts.latMax, lat);
    facts.dateMin = std::min(facts.dateMin, date);
    facts.dateMax = std::max(facts.dateMax, date);
  }
  return facts;
}

std::string usDate(long yyyymmdd) {
  return platform::cformat("%02ld/%02ld/%04ld", yyyymmdd / 100 % 100, yyyymmdd % 100, yyyymmdd / 10000);
}

// The header file's records (after its 6 bytes of magic) in another order.
std::string scrambledRecords(const std::string& hob, size_t stations) {
  const size_t record = (hob.size() - 6) / stations;
  std::string scrambled = hob.substr(0, 6);
  for (size_t k = 0; k < stations; ++k) scrambled += hob.substr(6 + record * ((k * 37 + 11) % stations), record);
  return scrambled;
}

// The names in a folder, sorted.
std::vector<std::string> folderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> hiddenFiles(const std::filesystem::path& folder) {
  std::vector<std::string> hidden = folderListing(folder);
  std::erase_if(hidden, [](const std::string& name) { return name[0] != '.'; });
  return hidden;
}

class SortAndCondenseWindowTest : public UserWindowTest {};

TEST_F(SortAndCondenseWindowTest, ScrambledSectionComesBackAsTheFileOrdersIt) {
  const SectionFacts facts = readSection(sharedDataFile(kP16CFile));
  ASSERT_GT(facts.stations.size(), 100u);
  ASSERT_TRUE(std::is_sorted(facts.stations.begin(), facts.stations.end()))
      << "the file lists its stations in ascending number";

  const std::string var = copyP16C("scrambled");
  const std::string base = var.substr(0, var.size() - 4);
  const std::string importedHob = readFile(base + ".hob"), importedDob = readFile(base + ".dob");
  // The header records in another order: every station keeps its block,
  // which then lies elsewhere than the station's place. The two casts of
  // station 225 share their number: the heap sort of equal keys leaves them
  // in the file's order from this arrangement.
  const size_t stations = facts.stations.size();
  ASSERT_EQ(importedHob.size() % stations, 6u);
  const std::string scrambled = scrambledRecords(importedHob, stations);
  ASSERT_NE(scrambled, importedHob);
  writeFile(base + ".hob", scrambled);
  ASSERT_EQ(window->session().collection.openFile(var), 0);
  showWholeCanvas(*window);
  QTest::keyClick(window.data(), Qt::Key_Right);

  const size_t asked = prompter.prompts().size();
  ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Coll, {kSortAndCondense}));
  ASSERT_TRUE(pumpUntil([&] { return readFile(base + ".hob") != scrambled; }));
  for (size_t k = asked; k < prompter.prompts().size(); ++k)
    ADD_FAILURE() << "asked: " << prompter.prompts()[k].caption << ": " << prompter.prompts()[k].text;
  EXPECT_EQ(window->session().collection.isOpen, 1);
  EXPECT_EQ(window->session().collection.stationCount, static_cast<int>(stations));
  EXPECT_TRUE(readFile(base + ".hob") == importedHob) << "the header file as the import wrote it";
  EXPECT_TRUE(readFile(base + ".dob") == importedDob) << "the data file as the import wrote it";
  // The sort worked in the current station's buffer; the stations took
  // other numbers: the current station is the one the valid list names
  // now, and the screen shows it.
  StationListEntry listed;
  ASSERT_TRUE(window->session().collection.readValidStation(window->session().currentStation.cursor().index, listed));
  EXPECT_EQ(window->session().currentStation.station().number, listed.station);
  EXPECT_EQ(currentStationFaults(*window), "");

  // One record: the section's cruise, its bottle stations 1..n with the
  // file's station numbers, positions and dates, every row a sample.
  const std::string inventory = readFile(base + ".inv");
  const std::string expected =
      platform::cformat("INV1.05\n1 cruises %zu stations %zu samples\n", stations, facts.samples);
  EXPECT_EQ(inventory.substr(0, expected.size()), expected);
  const std::string line = facts.cruise + platform::cformat(
      "\tB\t(%d:%d)\t(%d:%d)\t(%d:%d)\t(%s:%s)\t(1:%zu)\t%zu\t", facts.stations.front(),
      facts.stations.back(), static_cast<int>(facts.lonMin), static_cast<int>(facts.lonMax),
      static_cast<int>(facts.latMin), static_cast<int>(facts.latMax), usDate(facts.dateMin).c_str(),
      usDate(facts.dateMax).c_str(), stations, stations);
  EXPECT_NE(inventory.find("\n" + line), std::string::npos) << inventory << "\nexpected\n" << line;
  EXPECT_EQ(readFile(base + ".cid"), std::string(4 * stations, '\0')) << "every station in record 0";
  ASSERT_EQ(window->session().collection.cruiseCount, 1);
  EXPECT_EQ(window->session().collection.cruises[0].lastStation, static_cast<int>(stations));
}

// Station files that are symbolic links to files in another folder (one
// link relative, one absolute) stay links: the sort writes the files they
// name, and leaves nothing else in either folder.
TEST_F(SortAndCondenseWindowTest, StationFilesThatAreLinksStayLinksToTheSortedFiles) {
  namespace fs = std::filesystem;
  const std::string var = copyP16C("linked");
  const std::string base = var.substr(0, var.size() - 4);
  const std::string importedHob = readFile(base + ".hob"), importedDob = readFile(base + ".dob");
  const size_t count = readSection(sharedDataFile(kP16CFile)).stations.size();
  ASSERT_GT(count, 100u);
  const fs::path elsewhere = fs::path(root.file("elsewhere"));
  fs::create_directories(elsewhere);
  writeFile((elsewhere / "stations.hob").string(), scrambledRecords(importedHob, count));
  fs::rename(base + ".dob", elsewhere / "stations.dob");
  fs::remove(base + ".hob");
  fs::create_symlink(elsewhere / "stations.hob", base + ".hob");
  fs::create_symlink("elsewhere/stations.dob", base + ".dob");
  ASSERT_EQ(window->session().collection.openFile(var), 0);
  const std::vector<std::string> hiddenBefore = hiddenFiles(fs::path(base).parent_path());

  ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Coll, {kSortAndCondense}));
  ASSERT_TRUE(pumpUntil([&] { return readFile((elsewhere / "stations.hob").string()) == importedHob; }))
      << "the linked header file holds the sorted records";
  EXPECT_TRUE(readFile((elsewhere / "stations.dob").string()) == importedDob) << "the linked data file is sorted";
  ASSERT_TRUE(fs::is_symlink(base + ".hob"));
  ASSERT_TRUE(fs::is_symlink(base + ".dob"));
  EXPECT_EQ(fs::read_symlink(base + ".hob"), elsewhere / "stations.hob");
  EXPECT_EQ(fs::read_symlink(base + ".dob"), fs::path("elsewhere/stations.dob"));
  EXPECT_EQ(folderListing(elsewhere), (std::vector<std::string>{"stations.dob", "stations.hob"}));
  EXPECT_EQ(hiddenFiles(fs::path(base).parent_path()), hiddenBefore) << "no temporary left beside the links";
  EXPECT_EQ(window->session().collection.stationCount, static_cast<int>(count));
}

// A collection of some megabytes, its header records scrambled: the sort
// writes its files back as the collection's own writer wrote them, while
// the new files are synced in the background as they grow, and they hold
// no more of the disk than their bytes need.
TEST_F(SortAndCondenseWindowTest, LargeScrambledCollectionComesBackAsWritten) {
  constexpr int kStations = 60000;
  const std::string base = root.file("large");
  makeCollection(temp, base, kStations, {}, [](int n) {
    return std::pair<float, float>(static_cast<float>(n % 360), static_cast<float>(n % 160) - 80.0f);
  });
  const std::string writtenHob = readFile(base + ".hob"), writtenDob = readFile(base + ".dob");
  ASSERT_GT(writtenHob.size(), size_t{4} << 20) << "enough records for a sync in the background";
  const std::string scrambled = scrambledRecords(writtenHob, kStations);
  writeFile(base + ".hob", scrambled);
  ASSERT_EQ(window->session().collection.openFile(base + ".var"), 0);

  const size_t asked = prompter.prompts().size();
  ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Coll, {kSortAndCondense}));
  ASSERT_TRUE(pumpUntil([&] { return readFile(base + ".hob") != scrambled; }));
  for (size_t k = asked; k < prompter.prompts().size(); ++k)
    ADD_FAILURE() << "asked: " << prompter.prompts()[k].caption << ": " << prompter.prompts()[k].text;
  EXPECT_EQ(window->session().collection.stationCount, kStations);
  EXPECT_TRUE(readFile(base + ".hob") == writtenHob) << "the header file as it was written";
  EXPECT_TRUE(readFile(base + ".dob") == writtenDob) << "the data file as it was written";
  for (const auto& [ext, bytes] : {std::pair{".hob", writtenHob.size()}, std::pair{".dob", writtenDob.size()}})
    EXPECT_LT(allocatedBytes(base + ext), static_cast<int64_t>(bytes) + (int64_t{1} << 20)) << ext;
}

}  // namespace
}  // namespace qel::test
