// The emulation file: layout, round trips in both byte orders, a file of a
// big-endian writer read here, and the files that are refused.
#include "bromlet/byteorder.h"
#include "qelmp/collection/emulation_file.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"
#include "tests/support/test_paths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"

namespace qel::test {
namespace {

using bromlet::ByteOrder;

// Holds an opened source whose emulation differs from the freshly opened state in many fields, so
// that a field lost or misplaced on the way through the file shows up in a comparison.
class EmulationFileTest : public NetCdfTest {
 protected:
  void SetUp() override {
    file = ncgen("ctd.nc", ctdCdl());
    collection->paths.setBasePath(dir.file("ctd"));
    ASSERT_TRUE(source.open(file));
    EmulationChoice choice;
    choice.dimensions = {"station", "pressure"};
    choice.primary = "pressure";
    choice.header = {{kMetaDate, "time"}, {kMetaLon, "lon"}, {kMetaLat, "lat"}};
    choice.conversions = {{"time", 31}};
    // Start 1, increment 1, end 2, with the end included: (2 - 1) / 1 + 1 = 2 stations.
    choice.subsets = {{"station", {1, 1, 2}}};
    std::strcpy(choice.defaultHeader.cruise, "CRUISE");
    choice.defaultHeader.lon = -12.5f;
    choice.defaultHeader.year = 2001;
    choice.defaultHeader.month = 2;
    choice.defaultHeader.day = 3;
    choice.defaultHeader.hour = 4;
    choice.defaultHeader.minute = 5;
    // The choice goes in first, and the lines below then set further fields directly on its
    // result.
    applyChoice(source.emulation(), choice);
    NetCdfEmulation& e = source.emulation();
    e.dummyLabel = "Dummy [m]";
    e.dummyValue = 2.5f;
    EmulatedVariable& time = e.variables[variableIndex(e, "time")];
    time.referenceDate.year = 2000;
    time.referenceDate.month = 1;
    time.referenceDate.day = 1;
    time.referenceDate.hour = 6;
    // The fraction .25 is the 6 hours set above, as 6 / 24 of a day.
    time.referenceDate.instant = 730120.25;
    e.variables[variableIndex(e, "lon")].factor = -1.0;
    e.variables[variableIndex(e, "lon")].offset = 360.0;
    // One odd value in a different slot of each table reveals tables that are swapped or shifted.
    e.metaTable2[3] = 31;
    e.metaTable3[7] = -4;
    // Set here so that the writing test can see it cleared.
    e.isNewEmulation = 1;
  }

  // The description as it is right after opening, before any choice.
  NetCdfEmulation fresh() {
    // A copy keeps what belongs to the data file, such as names, lengths and coordinate values.
    // The code below resets the choices, so that equal values after decoding must have come from
    // the file.
    NetCdfEmulation e = source.emulation();
    for (EmulatedDimension& d : e.dimensions) {
      d.selected = d.isProfileDim = 0;
      d.start = 0;
      d.increment = 1;
      // The whole dimension is the starting subset: the end is the last index, included, so a
      // length of 3 gives end 2 and count 3.
      d.end = d.length - 1;
      d.count = d.length;
    }
    for (EmulatedVariable& v : e.variables) {
      v.used = 0;
      v.conversionCode = 0;
      v.factor = 1.0;
      v.offset = 0.0;
      v.referenceDate = ReferenceDate{};
    }
    e.primaryCoordinate = 0;
    e.samplesPerStation = 0;
    e.dummyLabel.clear();
    e.dummyValue = 0.0f;
    // No association is -1, because 0 is a valid variable index. The other two tables start at 0.
    std::fill(std::begin(e.metaAssociations), std::end(e.metaAssociations), -1);
    std::fill(std::begin(e.metaTable2), std::end(e.metaTable2), 0);
    std::fill(std::begin(e.metaTable3), std::end(e.metaTable3), 0);
    e.defaultHeader = StationHeader{};
    return e;
  }

  void expectSameChoices(const NetCdfEmulation& a, const NetCdfEmulation& b) {
    // The sizes are asserted first because the loops index b by the counts of a. A failed
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(a.ndims(), b.ndims());
    for (int d = 0; d < a.ndims(); ++d) {
      SCOPED_TRACE(a.dimensions[d].name);
      EXPECT_EQ(a.dimensions[d].selected, b.dimensions[d].selected);
      EXPECT_EQ(a.dimensions[d].isProfileDim, b.dimensions[d].isProfileDim);
      EXPECT_EQ(a.dimensions[d].start, b.dimensions[d].start);
      EXPECT_EQ(a.dimensions[d].increment, b.dimensions[d].increment);
      EXPECT_EQ(a.dimensions[d].end, b.dimensions[d].end);
      EXPECT_EQ(a.dimensions[d].count, b.dimensions[d].count);
    }
    ASSERT_EQ(a.nvars(), b.nvars());
    for (int v = 0; v < a.nvars(); ++v) {
      SCOPED_TRACE(a.variables[v].name);
      const EmulatedVariable &x = a.variables[v], &y = b.variables[v];
      EXPECT_EQ(x.used, y.used);
      EXPECT_EQ(x.conversionCode, y.conversionCode);
      EXPECT_EQ(x.missingValue, y.missingValue);
      // Exact comparison is right for the floating-point fields too: the file stores their binary
      // form, so nothing is rounded.
      EXPECT_EQ(x.factor, y.factor);
      EXPECT_EQ(x.offset, y.offset);
      EXPECT_EQ(x.referenceDate.year, y.referenceDate.year);
      EXPECT_EQ(x.referenceDate.hour, y.referenceDate.hour);
      EXPECT_EQ(x.referenceDate.instant, y.referenceDate.instant);
    }
    EXPECT_EQ(a.primaryCoordinate, b.primaryCoordinate);
    EXPECT_EQ(a.samplesPerStation, b.samplesPerStation);
    EXPECT_EQ(a.dummyValue, b.dummyValue);
    EXPECT_EQ(a.dummyLabel, b.dummyLabel);
    EXPECT_TRUE(std::equal(std::begin(a.metaAssociations), std::end(a.metaAssociations), b.metaAssociations));
    EXPECT_TRUE(std::equal(std::begin(a.metaTable2), std::end(a.metaTable2), b.metaTable2));
    EXPECT_TRUE(std::equal(std::begin(a.metaTable3), std::end(a.metaTable3), b.metaTable3));
    EXPECT_STREQ(a.defaultHeader.cruise, b.defaultHeader.cruise);
    EXPECT_EQ(a.defaultHeader.lon, b.defaultHeader.lon);
    EXPECT_EQ(a.defaultHeader.year, b.defaultHeader.year);
    EXPECT_EQ(a.defaultHeader.day, b.defaultHeader.day);
    EXPECT_EQ(a.defaultHeader.minute, b.defaultHeader.minute);
  }

  std::string file;
  // Built together with the fixture, before SetUp runs, so the base class must already have its
  // collection when its constructor ends.
  NetCdfCollection source{*collection};
};

TEST_F(EmulationFileTest, FieldsLieAtTheirOffsetsInTheWritersByteOrder) {
  const NetCdfEmulation& e = source.emulation();
  const int d = e.ndims(), v = e.nvars();
  // The 56 bytes are the version tag (8), the file name (40) and the two counts (4 each). A
  // dimension takes six 32-bit integers, and the 96 at the end are three tables of eight. With 2
  // dimensions and 5 variables that makes 56 + 48 + 280 + 249 = 633.
  EXPECT_EQ(emulationFileSize(d, v), 56u + 24u * d + 56u * v + 4 + 4 + 4 + 61 + 80 + 96);
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    const std::vector<unsigned char> bytes = encodeEmulationFile(e, file, order);
    ASSERT_EQ(bytes.size(), emulationFileSize(d, v));
    bromlet::RecordReader r(bytes.data(), bytes.size(), order);
    // The tag names the byte order of everything after it. It is plain text, so it reads the same
    // in either order.
    EXPECT_EQ(r.text(0, 8), order == ByteOrder::Big ? "sol1.00" : "win1.00");
    EXPECT_EQ(bytes[7], 0);
    EXPECT_EQ(r.text(8, 40), "ctd.nc");
    EXPECT_EQ(r.i32(48), d);
    // Dimension 0 (station): selected, profile flag, start, increment, end, count.
    EXPECT_EQ(r.i32(52), 1);
    EXPECT_EQ(r.i32(56), 0);
    EXPECT_EQ(r.i32(60), 1);
    EXPECT_EQ(r.i32(64), 1);
    EXPECT_EQ(r.i32(68), 2);
    EXPECT_EQ(r.i32(72), 2);
    const size_t vars = 52 + 24u * d;
    EXPECT_EQ(r.i32(vars), v);
    // Records have a fixed size, so a variable is found by its index alone. With 2 dimensions the
    // variable count lies at 100 and the records start at 104.
    const size_t time = vars + 4 + 56u * variableIndex(e, "time");
    EXPECT_EQ(r.i32(time), 1);
    EXPECT_EQ(r.i32(time + 4), 31);
    EXPECT_EQ(r.f64(time + 8), -1.0e10);
    EXPECT_EQ(r.i16(time + 32), 2000);
    EXPECT_EQ(r.i16(time + 38), 6);
    EXPECT_EQ(r.f64(time + 48), 730120.25);
    const size_t trailer = vars + 4 + 56u * v;
    EXPECT_EQ(r.i32(trailer), 0);      // primary coordinate: pressure
    EXPECT_EQ(r.i32(trailer + 4), 4);  // samples per station
    EXPECT_EQ(r.f32(trailer + 8), 2.5f);
    EXPECT_EQ(r.text(trailer + 12, 61), "Dummy [m]");
    // The label takes 61 bytes, which puts the header and the tables at odd offsets. The fields
    // are therefore read by offset and can't be overlaid with an aligned struct.
    const size_t header = trailer + 12 + 61;
    EXPECT_EQ(r.text(header, 21), "CRUISE");
    EXPECT_EQ(r.f32(header + 44), -12.5f);
    EXPECT_EQ(r.i16(header + 60), 3);  // day, in the order of the station files
    EXPECT_EQ(r.i16(header + 68), 2001);
    // Each table takes 32 bytes, so the three start at 0, 32 and 64. Slot 3 of the second lies at
    // 32 + 12, and slot 7 of the third, at 64 + 28, is the last integer of the file.
    const size_t tables = header + 80;
    EXPECT_EQ(r.i32(tables + 4 * kMetaDate), variableIndex(e, "time"));
    EXPECT_EQ(r.i32(tables + 4 * kMetaCruise), -1);
    EXPECT_EQ(r.i32(tables + 32 + 12), 31);
    EXPECT_EQ(r.i32(tables + 64 + 28), -4);
  }
}

TEST_F(EmulationFileTest, RoundTripsInBothByteOrders) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(order == ByteOrder::Big ? "big" : "little");
    const std::vector<unsigned char> bytes = encodeEmulationFile(source.emulation(), file, order);
    NetCdfEmulation read = fresh();
    // The decoder isn't told the order and has to find it from the tag.
    ASSERT_TRUE(decodeEmulationFile(bytes.data(), bytes.size(), file, read));
    expectSameChoices(source.emulation(), read);
    // The file has no room for coordinate values, so decoding must leave those already in the
    // description.
    EXPECT_EQ(read.variables[0].coordValues, source.emulation().variables[0].coordValues);
  }
}

TEST_F(EmulationFileTest, ABigEndianWritersFileIsReadOnThisHost) {
  const std::vector<unsigned char> bytes = encodeEmulationFile(source.emulation(), file, ByteOrder::Big);
  writeFile(dir.file("sol.nce"), std::string(bytes.begin(), bytes.end()));
  // The length of 8 takes in the terminating zero, which is part of the tag.
  ASSERT_EQ(readFile(dir.file("sol.nce")).substr(0, 8), std::string("sol1.00", 8));
  EXPECT_TRUE(isEmulationFileOf(dir.file("sol.nce"), file));
  NetCdfEmulation read = fresh();
  // Reading and writing take the path without its extension and add ".nce", while
  // isEmulationFileOf takes the full file name.
  ASSERT_EQ(readEmulationFile(read, file, dir.file("sol")), 1);
  expectSameChoices(source.emulation(), read);
}

TEST_F(EmulationFileTest, WritingKeepsTheHostOrderAndEndsTheNewState) {
  NetCdfEmulation& e = source.emulation();
  ASSERT_EQ(writeEmulationFile(e, file, dir.file("saved")), 1);
  EXPECT_EQ(e.isNewEmulation, 0);
  const std::string bytes = readFile(dir.file("saved.nce"));
  EXPECT_EQ(bytes.substr(0, 8), std::string(bromlet::hostByteOrder() == ByteOrder::Big ? "sol1.00" : "win1.00", 8));
  NetCdfEmulation read = fresh();
  ASSERT_EQ(readEmulationFile(read, file, dir.file("saved")), 1);
  expectSameChoices(e, read);
  // A missing file, like a directory that can't be written to, is reported by a result of 0 and
  // not by an exception.
  EXPECT_EQ(readEmulationFile(read, file, dir.file("absent")), 0);
  EXPECT_EQ(writeEmulationFile(e, file, dir.file("no/such/dir/x")), 0);
}

TEST_F(EmulationFileTest, FilesOfOtherVersionsOrFilesOrDamagedAreRefusedWithoutChange) {
  const std::vector<unsigned char> good = encodeEmulationFile(source.emulation(), file, ByteOrder::Little);
  const size_t vars = 52 + 24u * source.emulation().ndims();
  const size_t trailer = vars + 4 + 56u * source.emulation().nvars();
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
  };
  // Writes in little-endian order to match the good file, so that the damage is the value itself
  // and not its byte order.
  auto putI32 = [](std::vector<unsigned char>& b, size_t at, int32_t value) {
    bromlet::RecordWriter(b.data(), b.size(), ByteOrder::Little).i32(at, value);
  };
  const Case cases[] = {
      {"version", [](auto& b) { b[6] = '1'; }},
      {"writer", [](auto& b) { b[0] = 'x'; }},
      {"other file", [](auto& b) { b[8] = 'C'; }},
      {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
      {"header only", [](auto& b) { b.resize(48); }},
      {"dimension count", [&](auto& b) { putI32(b, 48, 5); }},
      {"variable count", [&](auto& b) { putI32(b, vars, 40); }},
      {"subset past the end", [&](auto& b) {
         // End and count change together: 1 to 3 by 1 is 3 stations, so the subset agrees with
         // itself and only the length of the dimension can refuse it.
         putI32(b, 52 + 16, 3);
         putI32(b, 52 + 20, 3);
       }},
      {"increment 0", [&](auto& b) { putI32(b, 52 + 12, 0); }},
      {"count that does not fit the subset", [&](auto& b) { putI32(b, 52 + 20, 7); }},
      {"primary coordinate", [&](auto& b) { putI32(b, trailer, 99); }},
      {"header association", [&](auto& b) { putI32(b, trailer + 12 + 61 + 80, 99); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the good bytes, so damage doesn't add up and each refusal has a
    // single cause.
    std::vector<unsigned char> bytes = good;
    c.damage(bytes);
    NetCdfEmulation read = fresh();
    EXPECT_FALSE(decodeEmulationFile(bytes.data(), bytes.size(), file, read));
    // A refused file must leave the description as it was. The last case is damaged only in the
    // tables at the end, so the decoder has to check everything before it stores anything.
    EXPECT_EQ(read.dimensions[0].selected, 0);
    EXPECT_EQ(read.primaryCoordinate, 0);
    EXPECT_EQ(read.metaAssociations[kMetaDate], -1);
  }
}

TEST_F(EmulationFileTest, LongFileNamesAreKeptBoundedAndComparedTheSameWay) {
  const std::string name = std::string(60, 'n') + ".nc";
  const std::string longFile = ncgen(name, ctdCdl());
  // The name has 63 characters, but its field has 40 bytes including the terminator, so the key
  // keeps 39.
  EXPECT_EQ(emulationFileKey(longFile), std::string(39, 'n'));
  EXPECT_EQ(emulationFileKey("http://server/dods/ctd.nc"), "ctd.nc");
  const std::vector<unsigned char> bytes = encodeEmulationFile(source.emulation(), longFile, ByteOrder::Little);
  EXPECT_EQ(bytes[8 + 39], 0);  // the field keeps its terminator
  // This is the low byte of the dimension count, right behind the name field, and a name written
  // past its field would change it.
  EXPECT_EQ(bytes[48], source.emulation().ndims());
  NetCdfEmulation read = fresh();
  // The name is cut the same way for writing and for comparing, so the long name still matches its
  // own file.
  EXPECT_TRUE(decodeEmulationFile(bytes.data(), bytes.size(), longFile, read));
  EXPECT_FALSE(decodeEmulationFile(bytes.data(), bytes.size(), file, read));
  writeFile(dir.file("long.nce"), std::string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(isEmulationFileOf(dir.file("long.nce"), longFile));
  EXPECT_FALSE(isEmulationFileOf(dir.file("long.nce"), file));
}

}  // namespace
}  // namespace qel::test
