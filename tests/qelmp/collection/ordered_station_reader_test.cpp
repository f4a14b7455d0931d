// Stations read in a sorted order in batches, each batch read in file
// order: the same stations, values, flags
// and refusals as one readStation each, whatever the order, the batch size
// and the byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "qelmp/collection/ordered_station_reader.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kOrderedStations = 1200;
// A block of this many samples of three variables is larger than the
// stretch of the temporary file the reader holds at once.
constexpr int kBigStationSamples = 20000;

class OrderedStationReaderTest : public CollectionTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Stations of 1 to 7 samples and as many more as extraSamples, some
  // variables all missing, some flagged; station bigStation (none: 0) with
  // kBigStationSamples more.
  void makeStations(const std::string& name, int extraSamples = 0, int bigStation = 0) {
    RCollection c(*host, host->currentStation());
    create(c, name, {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]"});
    RStation st;
    ASSERT_TRUE(c.beginChange());
    for (int n = 1; n <= kOrderedStations; ++n) {
      const int samples = 1 + n % 7 + extraSamples + (n == bigStation ? kBigStationSamples : 0);
      std::vector<std::vector<float>> columns(3);
      std::vector<std::vector<uint8_t>> flags(3);
      for (int i = 0; i < samples; ++i) {
        columns[0].push_back(10.0f * (i + 1));
        columns[1].push_back(n % 5 == 0 ? kMiss : 4.0f + 0.01f * n + i);
        columns[2].push_back(n % 11 == 0 ? kMiss : 34.0f + 0.001f * n);
        for (auto& f : flags) f.push_back(static_cast<uint8_t>((n + i) % 3 == 0 ? kFlagQuestionable : kFlagGood));
      }
      fillStation(st, n % 3 ? "A24" : "P16", std::to_string(n).c_str(), "B", 0.1f * n, -60.0f + 0.05f * n, columns,
                  flags);
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    ASSERT_TRUE(c.commitChange(""));
  }
  // The blocks of collection name written anew in the reverse order of
  // their stations, after whatever precedes the first one, as changes that
  // append a station's new block leave them.
  void reverseBlocks(const std::string& name) {
    const std::string hob = base(name) + ".hob";
    const std::string dob = base(name) + ".dob";
    const size_t recordSize = 80 + 2 * 3;
    std::string headers = readFile(hob);
    const std::string data = readFile(dob);
    auto field = [&](int n, size_t at) -> char* { return headers.data() + 6 + recordSize * (n - 1) + at; };
    int32_t first = 0;
    std::memcpy(&first, field(1, 72), 4);
    std::string reversed = data.substr(0, static_cast<size_t>(first));
    for (int n = kOrderedStations; n >= 1; --n) {
      int32_t offset = 0, values = 0;
      std::memcpy(&offset, field(n, 72), 4);
      std::memcpy(&values, field(n, 76), 4);
      const auto moved = static_cast<int32_t>(reversed.size());
      reversed += data.substr(static_cast<size_t>(offset), 5 * static_cast<size_t>(values));
      std::memcpy(field(n, 72), &moved, 4);
    }
    ASSERT_EQ(reversed.size(), data.size());
    writeFile(hob, headers);
    writeFile(dob, reversed);
  }
  // Every station once and some twice, shuffled, with their blocks.
  static std::vector<StoredStation> shuffledOrder(RCollection& c) {
    std::vector<StoredStation> order;
    StationHeader h;
    for (int n = 1; n <= c.stationCount; ++n) {
      EXPECT_EQ(c.readStationHeader(n, &h, nullptr), 0);
      order.push_back({n, h.dataOffset, h.valueCount});
      if (n % 97 == 0) order.push_back(order.back());
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    return order;
  }
  // The stations of order sorted by number, each with its place in order.
  static std::vector<NumberedStation> byNumber(const std::vector<StoredStation>& order) {
    std::vector<NumberedStation> numbered;
    for (size_t i = 0; i < order.size(); ++i) numbered.push_back({order[i], static_cast<uint32_t>(i)});
    std::ranges::stable_sort(numbered, {}, [](const NumberedStation& s) { return s.station.number; });
    return numbered;
  }
  // Every station of order, read in batches of batchBytes, as readStation
  // gives it; then the order is done. The order given as it is, and by
  // number.
  static void expectStationsAsReadStationGives(RCollection& c, const std::vector<StoredStation>& order,
                                               size_t batchBytes) {
    for (const bool givenByNumber : {false, true}) {
      OrderedStationReader reader = givenByNumber ? OrderedStationReader(c, byNumber(order), batchBytes)
                                                  : OrderedStationReader(c, order, batchBytes);
      RStation got, expected;
      for (const StoredStation& s : order) {
        ASSERT_EQ(reader.next(got), 0) << "station " << s.number << ", batch " << batchBytes << ", by number "
                                       << givenByNumber;
        ASSERT_EQ(c.readStation(s.number, &expected, 0), 0);
        ASSERT_NO_FATAL_FAILURE(expectSameStation(got, expected));
      }
      EXPECT_EQ(reader.next(got), -1) << "the order is done";
    }
  }
  // Every station of order, read in batches of batchBytes, refused with
  // the code codeOf(number) gives (0: not refused), as readStation refuses
  // it; those not refused as readStation gives them. How many were refused.
  static int expectRefusalsAsReadStationGives(RCollection& c, const std::vector<StoredStation>& order,
                                              size_t batchBytes, const std::function<int(int)>& codeOf) {
    OrderedStationReader reader(c, order, batchBytes);
    RStation got, expected;
    int refused = 0;
    for (const StoredStation& s : order) {
      const int code = reader.next(got);
      EXPECT_EQ(code, c.readStation(s.number, &expected, 0)) << "station " << s.number;
      EXPECT_EQ(code, codeOf(s.number)) << "station " << s.number;
      if (code == 0) expectSameStation(got, expected);
      refused += code != 0;
    }
    return refused;
  }
  // The station as the reader gave it equals the one readStation gives.
  static void expectSameStation(const RStation& got, const RStation& expected) {
    ASSERT_EQ(got.number, expected.number);
    ASSERT_EQ(std::memcmp(&got.header, &expected.header, sizeof got.header), 0) << "station " << got.number;
    for (int v = 1; v < kStationVarSlots; ++v) {
      ASSERT_EQ(got.count[v], expected.count[v]) << "station " << got.number << " variable " << v;
      ASSERT_EQ(got.start[v], expected.start[v]) << "station " << got.number << " variable " << v;
    }
    const int values = expected.header.valueCount;
    ASSERT_TRUE(std::equal(got.values.begin(), got.values.begin() + values, expected.values.begin()));
    ASSERT_TRUE(std::equal(got.flags.begin(), got.flags.begin() + values, expected.flags.begin()));
  }
};

INSTANTIATE_TEST_SUITE_P(BothByteOrders, OrderedStationReaderTest, ::testing::Values("QEL4.0", "QELsol"));

TEST_P(OrderedStationReaderTest, GivesWhatReadStationGivesInAnyOrderAndBatchSize) {
  host->setStationFileMagic(GetParam());
  makeStations("ordered");
  host->setStationFileMagic("QEL4.0");
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "ordered", false), 0);
  const std::vector<StoredStation> order = shuffledOrder(c);
  // One station per batch (the bound below one block), a few per batch, as the data file decides.
  for (const size_t batchBytes : {size_t{1}, size_t{700}, size_t{16384}, size_t{0}})
    ASSERT_NO_FATAL_FAILURE(expectStationsAsReadStationGives(c, order, batchBytes));
}

// Batches whose parts of the temporary file are read back in stretches,
// each part starting within a page, one station's block larger than a
// stretch; and one batch of them all, taken where the system holds the
// files.
TEST_F(OrderedStationReaderTest, LargeBatchesGiveWhatReadStationGives) {
  makeStations("large", 60, kOrderedStations / 2);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "large", false), 0);
  constexpr size_t kBatchBytes = size_t{384} << 10;
  ASSERT_GT(std::filesystem::file_size(c.paths.basePath + ".dob"), 2 * kBatchBytes);
  for (const size_t batchBytes : {kBatchBytes, size_t{16} << 20})
    ASSERT_NO_FATAL_FAILURE(expectStationsAsReadStationGives(c, shuffledOrder(c), batchBytes));
}

// A data file cut short by another program while the reader takes the
// stations of one batch where the system holds the file: nothing ends the
// process, the reader says that the files were cut short (within a page
// too, whose end reads as zeros), and once a page went, the stations whose
// blocks went with it come refused as readStation refuses them.
TEST_F(OrderedStationReaderTest, FilesCutShortWhileReadAreNoticed) {
  // Within a page, whose end then reads as zeros, and whole pages off.
  for (const bool withinAPage : {true, false}) {
    const std::string name = withinAPage ? "shortened" : "halved";
    makeStations(name, 60);
    const std::string dob = base(name) + ".dob";
    const auto whole = std::filesystem::file_size(dob);
    const auto kept = withinAPage ? whole - 100 : whole / 3;
    SCOPED_TRACE(name);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(reopen(c, name, false), 0);
    const std::vector<StoredStation> order = shuffledOrder(c);
    OrderedStationReader reader(c, order, size_t{16} << 20);
    std::filesystem::resize_file(dob, kept);
    RStation got, expected;
    int refused = 0;
    for (const StoredStation& s : order) {
      const int code = reader.next(got);
      if (code != 0) {
        EXPECT_EQ(code, c.readStation(s.number, &expected, 0)) << "station " << s.number;
      }
      refused += code != 0;
    }
    EXPECT_TRUE(reader.filesCutShort());
    if (!withinAPage) {
      EXPECT_GT(refused, 0);
    }
  }
}

TEST_F(OrderedStationReaderTest, RefusesTheStationsReadStationRefuses) {
  makeStations("damaged");
  const std::string hob = base("damaged") + ".hob";
  const std::string dob = base("damaged") + ".dob";
  const size_t recordSize = 80 + 2 * 3;
  std::string headers = readFile(hob);
  std::string data = readFile(dob);
  // Station 10's first flag is out of range; the last station's block runs
  // past the end of the data file.
  int32_t offset10 = 0;
  std::memcpy(&offset10, headers.data() + 6 + recordSize * 9 + 72, 4);
  int32_t values10 = 0;
  std::memcpy(&values10, headers.data() + 6 + recordSize * 9 + 76, 4);
  data[static_cast<size_t>(offset10) + 4 * static_cast<size_t>(values10)] = 99;
  data.resize(data.size() - 2);
  writeFile(dob, data);

  // Read in small batches, and in the default one that holds them all.
  for (const size_t batchBytes : {size_t{4096}, size_t{0}}) {
    SCOPED_TRACE(batchBytes);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(reopen(c, "damaged", false), 0);
    const int refused = expectRefusalsAsReadStationGives(c, shuffledOrder(c), batchBytes, [](int number) {
      return number == 10 || number == kOrderedStations ? 5 : 0;
    });
    EXPECT_EQ(refused, 2);
    ASSERT_FALSE(prompts.prompts().empty());
    EXPECT_NE(prompts.prompts().front().text.find("cannot be read"), std::string::npos);
  }
}

// A header file cut short after the order was made (another program
// shortened it): the stations whose records are gone are refused as
// readStation refuses them; those around them in each batch keep their
// records and blocks, also where the blocks of the refused stations come
// first in the data file, ahead of theirs.
TEST_F(OrderedStationReaderTest, RecordsCutOffAfterTheOrderWasMadeAreRefused) {
  const size_t recordSize = 80 + 2 * 3;
  constexpr int kept = kOrderedStations - 150;
  for (const bool blocksReversed : {false, true}) {
    const std::string name = blocksReversed ? "cutreversed" : "cut";
    makeStations(name);
    if (blocksReversed) {
      ASSERT_NO_FATAL_FAILURE(reverseBlocks(name));
    }
    for (const size_t batchBytes : {size_t{4096}, size_t{0}}) {
      SCOPED_TRACE(name + ", batch " + std::to_string(batchBytes));
      RCollection c(*host, host->currentStation());
      ASSERT_EQ(reopen(c, name, false), 0);
      const std::vector<StoredStation> order = shuffledOrder(c);
      const std::string hob = base(name) + ".hob";
      const auto whole = std::filesystem::file_size(hob);
      std::filesystem::resize_file(hob, 6 + recordSize * kept);
      const int refused = expectRefusalsAsReadStationGives(c, order, batchBytes,
                                                           [](int number) { return number > kept ? 3 : 0; });
      EXPECT_GE(refused, kOrderedStations - kept);
      std::filesystem::resize_file(hob, whole);
    }
  }
}

// A data file whose blocks lie in another order than their records, as
// changes that append a station's new block leave it: the blocks are found
// in the data file's order, not the records'.
TEST_F(OrderedStationReaderTest, BlocksStoredInAnotherOrderThanTheirRecordsAreFound) {
  makeStations("reversed");
  ASSERT_NO_FATAL_FAILURE(reverseBlocks("reversed"));

  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "reversed", false), 0);
  const std::vector<StoredStation> order = shuffledOrder(c);
  for (const size_t batchBytes : {size_t{700}, size_t{16384}, size_t{0}})
    ASSERT_NO_FATAL_FAILURE(expectStationsAsReadStationGives(c, order, batchBytes));
  EXPECT_TRUE(prompts.prompts().empty()) << "no damage to report";
}

TEST_F(OrderedStationReaderTest, StationsWithoutValuesComeAsReadStationGivesThem) {
  makeStations("empty");
  const std::string hob = base("empty") + ".hob";
  const size_t recordSize = 80 + 2 * 3;
  std::string headers = readFile(hob);
  // Stations 1 to 5 hold no value: no samples, no blocks.
  for (size_t k = 0; k < 5; ++k) {
    char* record = headers.data() + 6 + recordSize * k;
    const int32_t none = 0;
    std::memcpy(record + 76, &none, 4);
    std::memset(record + 80, 0, 2 * 3);
  }
  writeFile(hob, headers);

  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "empty", false), 0);
  std::vector<StoredStation> order = shuffledOrder(c);
  std::erase_if(order, [](const StoredStation& s) { return s.number > 5; });
  // One batch of them alone, and each beside stations with values.
  for (const bool alone : {true, false}) {
    if (!alone) order = shuffledOrder(c);
    ASSERT_NO_FATAL_FAILURE(expectStationsAsReadStationGives(c, order, 4096));
  }
  EXPECT_TRUE(prompts.prompts().empty()) << "no damage to report";
}

}  // namespace
}  // namespace qel::test
