// Station headers read in blocks: the same headers, counts and refusals as
// one read per station, across block boundaries and in both byte orders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qelmp/collection/station_header_scan.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {
namespace {

constexpr int kScanStations = 9000;  // more than two blocks

class StationHeaderScanTest : public CollectionTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Stations with distinct positions, labels and sample counts.
  void makeStations(const std::string& name) {
    RCollection c(*host);
    create(c, name, {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]"});
    RStation st;
    ASSERT_TRUE(c.beginChange());
    for (int n = 1; n <= kScanStations; ++n) {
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
  RCollection c(*host);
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
  RCollection c(*host);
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

}  // namespace
}  // namespace qel::test
