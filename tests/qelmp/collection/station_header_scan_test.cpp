// Station headers read in blocks: the same headers, counts and refusals as
// one read per station, across block boundaries and in both byte orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/read_calls.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kScanStations = 9000;  // more than two blocks
constexpr int kBlockStations = 4096;  // records a scan reads at once

class StationHeaderScanTest : public CollectionTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Stations with distinct positions, labels and sample counts.
  void makeStations(const std::string& name, int count = kScanStations) {
    RCollection c(*host, host->currentStation());
    create(c, name, {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]"});
    RStation st;
    ASSERT_TRUE(c.beginChange());
    for (int n = 1; n <= count; ++n) {
      const int samples = 1 + n % 3;
      std::vector<std::vector<float>> columns(3);
      for (int i = 0; i < samples; ++i) {
        columns[0].push_back(10.0f * (i + 1));
        columns[1].push_back(n % 5 == 0 ? kMiss : 4.0f + i);
        columns[2].push_back(35.0f);
      }
      fillStation(st, n % 2 ? "A24" : "P16", std::to_string(n).c_str(), "B", 0.04f * n, -60.0f + 0.013f * n,
                  columns);
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    ASSERT_TRUE(c.commitChange(""));
  }
};

INSTANTIATE_TEST_SUITE_P(BothByteOrders, StationHeaderScanTest, ::testing::Values("QEL4.0", "QELsol"));

TEST_P(StationHeaderScanTest, GivesWhatSingleReadsGive) {
  host->setStationFileMagic(GetParam());
  makeStations("scan");
  // Station 4097 (first of the second block) claims more values than its
  // samples hold: both ways refuse it.
  {
    const std::string hob = base("scan") + ".hob";
    std::string bytes = readFile(hob);
    const size_t record = 6 + size_t{80 + 2 * 3} * 4096;
    bytes[record + 76] = bytes[record + 79] = 0x7f;
    writeFile(hob, bytes);
  }
  host->setStationFileMagic("QEL4.0");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "scan", false), 0);
  StationHeaderScan scan(c);
  for (int n = 1; n <= kScanStations; ++n) {
    StationHeader single, scanned;
    int16_t singleCounts[51] = {}, scannedCounts[51] = {};
    const int expected = c.readStationHeader(n, &single, singleCounts);
    ASSERT_EQ(scan.read(n, scanned, scannedCounts), expected) << "station " << n;
    EXPECT_EQ(expected, n == 4097 ? 1 : 0);
    if (expected != 0) continue;
    ASSERT_STREQ(scanned.station, std::to_string(n).c_str());
    ASSERT_STREQ(scanned.cruise, single.cruise);
    ASSERT_EQ(scanned.lon, single.lon);
    ASSERT_EQ(scanned.lat, single.lat);
    ASSERT_EQ(scanned.day, single.day);
    ASSERT_EQ(scanned.year, single.year);
    ASSERT_EQ(scanned.dataOffset, single.dataOffset);
    ASSERT_EQ(scanned.valueCount, single.valueCount);
    for (int v = 1; v <= 3; ++v) ASSERT_EQ(scannedCounts[v], singleCounts[v]) << "station " << n;
    ASSERT_EQ(scannedCounts[1], 1 + n % 3);
  }
}

TEST_F(StationHeaderScanTest, OutOfOrderAndOutsideReadsWork) {
  makeStations("jump");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "jump", false), 0);
  StationHeaderScan scan(c);
  StationHeader h;
  for (const int n : {8999, 3, 4200, 4096, 1}) {
    ASSERT_EQ(scan.read(n, h, nullptr), 0);
    EXPECT_STREQ(h.station, std::to_string(n).c_str());
  }
  EXPECT_EQ(scan.read(0, h, nullptr), 1);
  EXPECT_EQ(scan.read(kScanStations + 1, h, nullptr), 1);
  EXPECT_EQ(scan.read(kScanStations, h, nullptr), 0);
}

// A collection smaller than a block is scanned in a block of its own size:
// every station, in and out of order, as single reads give it, and nothing
// beyond its last one.
TEST_F(StationHeaderScanTest, SmallCollectionsScanWhatTheyHold) {
  for (const int count : {1, 5}) {
    SCOPED_TRACE(count);
    const std::string name = "small" + std::to_string(count);
    makeStations(name, count);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(reopen(c, name, false), 0);
    StationHeaderScan scan(c);
    for (const int n : {1, count, count / 2 + 1, 1}) {
      StationHeader single, scanned;
      int16_t singleCounts[51] = {}, scannedCounts[51] = {};
      ASSERT_EQ(c.readStationHeader(n, &single, singleCounts), 0);
      ASSERT_EQ(scan.read(n, scanned, scannedCounts), 0) << "station " << n;
      EXPECT_STREQ(scanned.station, std::to_string(n).c_str());
      EXPECT_EQ(scanned.dataOffset, single.dataOffset);
      for (int v = 1; v <= 3; ++v) EXPECT_EQ(scannedCounts[v], singleCounts[v]) << "station " << n;
    }
    StationHeader h;
    EXPECT_EQ(scan.read(count + 1, h, nullptr), 1);
    EXPECT_EQ(scan.read(0, h, nullptr), 1);
  }
}

// What reading headers asks of the system. Single reads go through the
// header file's buffer; a scan reads a block where the stations asked for
// lie close together, a station far from the ones before alone, and nothing
// past the last station it was given.
struct ReadCostCase {
  const char* what;
  bool scan;
  int last;  // the scan's last station, 0 the collection's
  std::vector<int> stations;
  int64_t mostCalls;
  int64_t mostRecords;  // bytes read, in records
};

std::vector<int> stationsFrom(int first, int last, int step = 1) {
  std::vector<int> stations;
  for (int n = first; n <= last; n += step) stations.push_back(n);
  return stations;
}

const ReadCostCase kReadCostCases[] = {
    {"single reads in order", false, 0, stationsFrom(1, kScanStations), kScanStations / 100, kScanStations + 1000},
    {"a scan in order", true, 0, stationsFrom(1, kScanStations), 3, kScanStations},
    // A block at the first station, then every station on its own.
    {"a scan of stations far apart", true, 0, stationsFrom(1, kScanStations, 500), 1 + kScanStations / 500,
     kBlockStations + kScanStations / 500},
    {"a scan of a range", true, 20, stationsFrom(1, 20), 1, 20},
};

class StationHeaderReadCostTest : public StationHeaderScanTest {};

TEST_F(StationHeaderReadCostTest, ReadsAsLittleAsThePassNeeds) {
  makeStations("cost");
  for (const ReadCostCase& r : kReadCostCases) {
    SCOPED_TRACE(r.what);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(reopen(c, "cost", false), 0);
    StationHeaderScan scan(c, r.last);
    const ReadCalls before = ReadCalls::now();
    if (!before.known()) GTEST_SKIP() << "the kernel keeps no read counts";
    for (const int n : r.stations) {
      StationHeader h;
      int16_t counts[kStationVarSlots] = {};
      ASSERT_EQ(r.scan ? scan.read(n, h, counts) : c.readStationHeader(n, &h, counts), 0) << "station " << n;
      ASSERT_STREQ(h.station, std::to_string(n).c_str());
      ASSERT_EQ(counts[1], 1 + n % 3);
    }
    const ReadCalls reads = ReadCalls::now().since(before);
    constexpr int64_t kRecord = 80 + 2 * 3;
    // Reading the counts themselves costs two calls and a few hundred bytes.
    EXPECT_LE(reads.calls, r.mostCalls + 2);
    EXPECT_LE(reads.bytes, r.mostRecords * kRecord + 1024) << reads.bytes / kRecord << " records";
  }
}

// Damaged value counts and header fields, each in the last record of a
// block and in the last record of the file (nothing stored after it), for
// numbers of variables around the widths the counts are compared in. The
// scan must refuse exactly what single reads refuse, give the same counts,
// and write nothing past the collection's variables.
struct RecordCase {
  const char* what;
  int expected;  // readStationHeader's verdict
  // Changes a sound record: 3 samples and 3 values of every variable.
  void (*damage)(std::vector<int16_t>& counts, int32_t& valueCount, int32_t& dataOffset);
};

constexpr int kSamples = 3;
const RecordCase kRecordCases[] = {
    {"sound", 0, [](std::vector<int16_t>&, int32_t&, int32_t&) {}},
    {"negative value count", 1, [](std::vector<int16_t>&, int32_t& vc, int32_t&) { vc = -1; }},
    {"value count above the capacity", 1, [](std::vector<int16_t>&, int32_t& vc, int32_t&) { vc = kStationCapacity + 1; }},
    {"negative data offset", 1, [](std::vector<int16_t>&, int32_t&, int32_t& off) { off = -1; }},
    {"negative samples", 1, [](std::vector<int16_t>& c, int32_t&, int32_t&) { c[0] = -1; }},
    {"last count above the samples", 1, [](std::vector<int16_t>& c, int32_t&, int32_t&) { c.back() = kSamples + 1; }},
    {"last count negative", 1, [](std::vector<int16_t>& c, int32_t&, int32_t&) { c.back() = -1; }},
    {"last count the lowest int16", 1, [](std::vector<int16_t>& c, int32_t&, int32_t&) { c.back() = INT16_MIN; }},
    {"middle count negative", 1, [](std::vector<int16_t>& c, int32_t&, int32_t&) { c[c.size() / 2] = -2; }},
    {"last variable without values", 0,
     [](std::vector<int16_t>& c, int32_t& vc, int32_t&) {
       c.back() = 0;
       vc -= kSamples;
     }},
    {"last variable with fewer values", 0, [](std::vector<int16_t>& c, int32_t&, int32_t&) { c.back() = kSamples - 1; }},
    {"one block too many", 1, [](std::vector<int16_t>&, int32_t& vc, int32_t&) { vc += kSamples; }},
    {"no samples, no values", 0,
     [](std::vector<int16_t>& c, int32_t& vc, int32_t&) {
       std::fill(c.begin(), c.end(), int16_t{0});
       vc = 0;
     }},
    {"no samples but a last count", 1,
     [](std::vector<int16_t>& c, int32_t& vc, int32_t&) {
       std::fill(c.begin(), c.end(), int16_t{0});
       c.back() = 1;
       vc = 0;
     }},
    {"the most samples in the first variable only", 0,
     [](std::vector<int16_t>& c, int32_t& vc, int32_t&) {
       std::fill(c.begin(), c.end(), int16_t{0});
       c[0] = INT16_MAX;
       vc = INT16_MAX;
     }},
    {"the most samples in two variables", 0,
     [](std::vector<int16_t>& c, int32_t& vc, int32_t&) {
       std::fill(c.begin(), c.end(), int16_t{0});
       c.front() = c.back() = INT16_MAX;
       vc = 2 * INT16_MAX;
     }},
};
constexpr int kCaseCount = static_cast<int>(std::size(kRecordCases));
constexpr int kDamagedStations = kBlockStations + kCaseCount;

class StationHeaderScanCountsTest : public CollectionTest, public ::testing::WithParamInterface<int> {
 protected:
  int variables() const { return GetParam(); }
  // Stations whose every variable holds kSamples values.
  void makeStations(const std::string& name) {
    RCollection c(*host, host->currentStation());
    std::vector<std::string> labels{"Depth [m]"};
    for (int v = 2; v <= variables(); ++v) labels.push_back("Var" + std::to_string(v));
    create(c, name, labels);
    RStation st;
    ASSERT_TRUE(c.beginChange());
    const std::vector<std::vector<float>> columns(static_cast<size_t>(variables()), std::vector<float>(kSamples, 1.0f));
    for (int n = 1; n <= kDamagedStations; ++n) {
      fillStation(st, "C", std::to_string(n).c_str(), "B", 0.01f * n, 10.0f, columns);
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    ASSERT_TRUE(c.commitChange(""));
  }
  // Case i in each station where(i) lists.
  template <typename Where>
  void damage(const std::string& name, Where where) {
    const std::string hob = base(name) + ".hob";
    std::string bytes = readFile(hob);
    const size_t recordSize = 80 + 2 * static_cast<size_t>(variables());
    for (int i = 0; i < kCaseCount; ++i) {
      for (const int n : where(i)) {
        char* record = bytes.data() + 6 + recordSize * static_cast<size_t>(n - 1);
        std::vector<int16_t> counts(static_cast<size_t>(variables()), int16_t{kSamples});
        int32_t valueCount = kSamples * variables(), dataOffset = 0;
        std::memcpy(&dataOffset, record + 72, 4);
        kRecordCases[i].damage(counts, valueCount, dataOffset);
        std::memcpy(record + 72, &dataOffset, 4);
        std::memcpy(record + 76, &valueCount, 4);
        std::memcpy(record + 80, counts.data(), 2 * counts.size());
      }
    }
    writeFile(hob, bytes);
  }
  // Case i in the stations that end the first block and the file.
  void damage(const std::string& name) {
    damage(name, [](int i) {
      return std::array{kBlockStations - kCaseCount + 1 + i, kDamagedStations - kCaseCount + 1 + i};
    });
  }
  static int caseOf(int n) {
    if (n > kDamagedStations - kCaseCount) return n - (kDamagedStations - kCaseCount + 1);
    if (n > kBlockStations - kCaseCount && n <= kBlockStations) return n - (kBlockStations - kCaseCount + 1);
    return -1;
  }
};

INSTANTIATE_TEST_SUITE_P(Variables, StationHeaderScanCountsTest, ::testing::Values(2, 4, 7, 8, 9, 13, 16, 48, 50));

TEST_P(StationHeaderScanCountsTest, RefusesWhatSingleReadsRefuse) {
  makeStations("counts");
  damage("counts");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "counts", false), 0);
  StationHeaderScan scan(c);
  constexpr int16_t kUntouched = 0x5a5a;
  for (int n = 1; n <= kDamagedStations; ++n) {
    StationHeader single, scanned;
    std::vector<int16_t> singleCounts(51, kUntouched), scannedCounts(51, kUntouched);
    const int expected = c.readStationHeader(n, &single, singleCounts.data());
    const int k = caseOf(n);
    const std::string where = "station " + std::to_string(n) + (k < 0 ? "" : std::string(": ") + kRecordCases[k].what);
    EXPECT_EQ(expected, k < 0 ? 0 : kRecordCases[k].expected) << where;
    ASSERT_EQ(scan.read(n, scanned, scannedCounts.data()), expected) << where;
    // The counts of the variables as a single read gives them; the entries
    // after them may change up to the next multiple of eight, the rest not.
    const auto used = static_cast<size_t>(variables()) + 1;
    const auto kept = std::min(scannedCounts.size(), 1 + static_cast<size_t>((variables() + 7) / 8 * 8));
    EXPECT_TRUE(std::equal(singleCounts.begin(), singleCounts.begin() + used, scannedCounts.begin())) << where;
    EXPECT_TRUE(std::all_of(scannedCounts.begin() + kept, scannedCounts.end(), [](int16_t v) { return v == kUntouched; }))
        << where;
    StationHeader headerOnly;
    EXPECT_EQ(scan.read(n, headerOnly, nullptr), c.readStationHeader(n, nullptr, nullptr)) << where;
    if (expected == 0) {
      EXPECT_STREQ(scanned.station, std::to_string(n).c_str()) << where;
    }
  }
}

// Each damaged record inside a block, its neighbours sound: every record
// gets its own verdict, none carried over from the one before.
TEST_P(StationHeaderScanCountsTest, JudgesEachRecordInsideABlock) {
  constexpr int kFirst = 1000;
  makeStations("apart");
  // Case i in station kFirst + 2 i: each damaged record between sound ones.
  damage("apart", [](int i) { return std::array{kFirst + 2 * i}; });
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "apart", false), 0);
  StationHeaderScan scan(c);
  for (int n = kFirst - 1; n < kFirst + 2 * kCaseCount; ++n) {
    const int k = (n - kFirst) % 2 == 0 ? (n - kFirst) / 2 : -1;
    const std::string where = "station " + std::to_string(n) + (k < 0 ? "" : std::string(": ") + kRecordCases[k].what);
    StationHeader single, scanned;
    std::vector<int16_t> singleCounts(51, 0), scannedCounts(51, 0);
    const int expected = c.readStationHeader(n, &single, singleCounts.data());
    EXPECT_EQ(expected, k < 0 ? 0 : kRecordCases[k].expected) << where;
    EXPECT_EQ(scan.read(n, scanned, scannedCounts.data()), expected) << where;
    EXPECT_EQ(scannedCounts, singleCounts) << where;
  }
}

}  // namespace
}  // namespace qel::test
