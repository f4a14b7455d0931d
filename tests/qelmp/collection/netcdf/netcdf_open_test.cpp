// Opening a netCDF file: its header listing, the description records, labels,
// the attributes kept for reading, the limits and the failures.
#include <cstdint>
#include <gtest/gtest.h>
#include <netcdf.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include <filesystem>

#include "bromlet/constants.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Opens small netCDF files made by ncgen, by the C API or as plain bytes, and compares what the
// collection makes of them: the description records, the header listing, the messages and the
// state left after a failure. Tests of the whole path call open of the fixture, which goes through
// the scripted dialogs and returns a status. The others call describe on a NetCdfCollection of
// their own and then look into its emulation() and the listing at infoPath(). Values are read back
// through readNetCdfSlab, which works from those same records.
class NetCdfOpenTest : public NetCdfTest {
 protected:
  // Opens path into a source of the collection named after it.
  bool describe(NetCdfCollection& source, const std::string& path) {
    // Set before the open, because the listing belongs beside the data file: ctd.nc gives the base
    // path ctd, and the listing is expected at ctd.info.
    collection->paths.setBasePath(path.substr(0, path.rfind('.')));
    return source.open(path);
  }
  // n values of the one-dimensional variable v from index first on.
  static std::vector<double> coordinates(const NetCdfEmulation& e, int v, size_t first, size_t n) {
    // One start, count and stride suffice because v has a single dimension. The indices count from
    // 0 in the file, and first + n may run past the end of the dimension.
    const size_t start[] = {first}, count[] = {n};
    const ptrdiff_t stride[] = {1};
    std::vector<double> out(n);
    readNetCdfSlab(e, v, start, count, stride, static_cast<int>(n), out.data());
    return out;
  }
  // The largest resident size of the process so far, in megabytes.
  static long peakMegabytes() {
    // Linux gives ru_maxrss in kilobytes. The peak never falls again, so a test takes one reading
    // before and one after the work and compares the difference.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
  }
};

// Compared character by character, so tabs, blank lines and the final line break count, and the
// text starts right after the opening parenthesis. Floating-point attributes show six significant
// digits with their trailing zeros (30.0000, 0.00100000), and bytes are listed unsigned (255b).
// The coordinates made up for station, record and namelen do not appear, as they are not in the
// file.
constexpr char kCtdListing[] = R"(netcdf ctd {
dimensions:
	station = 3 ;
	pressure = 4 ;
	record = UNLIMITED ; // (120 currently)
	namelen = 8 ;
variables:
	float pressure(pressure) ;
		pressure:long_name = "Pressure" ;
		pressure:units = "dbar" ;
	float temp(station, pressure) ;
		temp:long_name = "Temperature" ;
		temp:units = "degC" ;
		temp:_FillValue = -99.0000f ;
	short sal(station, pressure) ;
		sal:Missing_Value = -1s ;
		sal:scale_factor = 0.00100000 ;
		sal:add_offset = 30.0000 ;
	double lon(station) ;
		lon:units = "degrees_east" ;
	double lat(station) ;
		lat:title = "Latitude" ;
	double time(station) ;
		time:units = "days since 2000-01-01 00:00:00" ;
	int count(record) ;
	byte flags(station) ;
		flags:valid_range = 255b, 2b ;
	char name(station, namelen) ;
		name:missing_value = "none" ;

// global attributes:
		:title = "CTD test" ;
		:version = 2 ;
}
)";

// The wizard may show the listing; cancelled, it leaves nothing beside the file.
TEST_F(NetCdfOpenTest, HeaderListingIsWrittenBesideTheFileForTheWizardAndGoesWhenItIsCancelled) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  // dialogs.choice is still null, which makes the scripted wizard cancel; the open then returns 1,
  // the same value as for a file that cannot be opened.
  EXPECT_EQ(open(file), 1);
  EXPECT_EQ(dialogs.wizardRuns, 1);
  // The dialog kept this copy while the wizard ran, since the listing itself is gone by the time
  // open returns.
  EXPECT_EQ(dialogs.listingShown, kCtdListing);
  EXPECT_FALSE(fs::exists(dir.file("ctd.info")));
  // A cancelled wizard must leave the collection as if nothing had been opened.
  EXPECT_EQ(collection->isOpen, 0);
  EXPECT_EQ(collection->dataSource, 0);
  EXPECT_EQ(collection->emulatedSource(), nullptr);
}

TEST_F(NetCdfOpenTest, DimensionsVariablesAndTheirCoordinates) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  NetCdfCollection source(*collection);
  ASSERT_TRUE(describe(source, file));
  const NetCdfEmulation& e = source.emulation();
  EXPECT_EQ(e.openStatus, 0);
  EXPECT_EQ(e.filePath, file);
  EXPECT_EQ(source.infoPath(), dir.file("ctd.info"));
  EXPECT_EQ(e.ngatts, 2);
  // The index of record among the dimensions, which keep the order of the file: station 0,
  // pressure 1, record 2, namelen 3.
  EXPECT_EQ(e.unlimitedDim, 2);
  ASSERT_EQ(e.ndims(), 4);
  const EmulatedDimension& record = e.dimensions[2];
  EXPECT_EQ(record.name, "record");
  EXPECT_EQ(record.length, 120);
  EXPECT_EQ(record.start, 0);
  EXPECT_EQ(record.increment, 1);
  // The subset starts out as the whole dimension, and end is the last index included: 0 + (120 -
  // 1) * 1 = 119.
  EXPECT_EQ(record.end, 119);
  EXPECT_EQ(record.count, 120);
  EXPECT_EQ(record.selected, 0);

  // Nine variables of the file, then a made-up coordinate for each
  // dimension without a variable of its name.
  ASSERT_EQ(e.nvars(), 12);
  EXPECT_EQ(e.dimensions[1].coordVar, 0);  // pressure(pressure)
  struct MadeUp {
    int dim;
    int var;
    std::vector<double> values;
  };
  // The made-up variables follow those of the file in the order of the dimensions, hence 9, 10 and
  // 11. The empty list for record only skips the full comparison of its 120 values; the last two
  // are checked after the loop.
  for (const MadeUp& m : {MadeUp{0, 9, {0, 1, 2}}, MadeUp{2, 10, {}}, MadeUp{3, 11, {0, 1, 2, 3, 4, 5, 6, 7}}}) {
    SCOPED_TRACE(m.var);
    const EmulatedVariable& v = e.variables[m.var];
    EXPECT_EQ(e.dimensions[m.dim].coordVar, m.var);
    EXPECT_EQ(v.isDummy, 1);
    // The id continues the numbering of the file although the file has no such variable, so
    // isDummy is what tells the two kinds apart.
    EXPECT_EQ(v.varId, m.var);
    EXPECT_EQ(v.natts, 0);
    EXPECT_EQ(v.ncType, kNcDouble);
    EXPECT_EQ(v.dimIds, std::vector<int32_t>{m.dim});
    EXPECT_EQ(v.name, e.dimensions[m.dim].name);
    EXPECT_EQ(v.label, e.dimensions[m.dim].name);
    // Their values are their indices, counted when read, never stored.
    EXPECT_TRUE(v.coordValues.empty());
    if (!m.values.empty()) {
      EXPECT_EQ(coordinates(e, m.var, 0, m.values.size()), m.values);
    }
  }
  // Starting at 118 shows that the counting follows the index in the file and not the position in
  // the slab.
  EXPECT_EQ(coordinates(e, 10, 118, 2), (std::vector<double>{118, 119}));

  // Coordinate values of the file's one-dimensional variables, unscaled;
  // bytes unsigned; text not read.
  EXPECT_EQ(e.variables[0].coordValues, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(e.variables[3].coordValues, (std::vector<double>{-30.5, 10, 370}));
  EXPECT_EQ(e.variables[5].coordValues, (std::vector<double>{0.75, 1, 366}));
  // One value for each of the 120 records: the length in use counts for an unlimited dimension.
  EXPECT_EQ(e.variables[6].coordValues.size(), 120u);
  EXPECT_EQ(e.variables[7].coordValues, (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(e.variables[1].coordValues.empty());  // two dimensions
  EXPECT_TRUE(e.variables[8].coordValues.empty());  // text
}

// A header may declare dimensions far longer than its data: a small file
// with 2^28 entries along a dimension (without a variable, or with a
// netCDF-4 variable of which one value was written) opens without building
// 2 GB of coordinates, and the values are still there when read.
TEST_F(NetCdfOpenTest, DimensionsLongerThanTheirDataCostNoMemoryWhenOpened) {
  // 268435456 entries; as doubles they would take 8 bytes each, 2048 MB for a single dimension.
  constexpr size_t kLength = size_t{1} << 28;
  const std::string file = dir.file("long.nc");
  {
    int ncid = -1, along = -1, depth = -1, var = -1;
    NC_OK(nc_create(file.c_str(), NC_CLOBBER | NC_NETCDF4, &ncid));
    NC_OK(nc_def_dim(ncid, "along", kLength, &along));
    NC_OK(nc_def_dim(ncid, "depth", kLength, &depth));
    NC_OK(nc_def_var(ncid, "depth", NC_DOUBLE, 1, &depth, &var));
    // With chunks of 1024 doubles, the one value written costs a single chunk of 8192 bytes, which
    // keeps the file below the size checked further down.
    const size_t chunk = 1024, last = kLength - 1;
    NC_OK(nc_def_var_chunking(ncid, var, NC_CHUNKED, &chunk));
    const double deepest = 1234.5;
    // A netCDF-4 file leaves define mode by itself at the first write, so no nc_enddef is needed.
    NC_OK(nc_put_var1_double(ncid, var, &last, &deepest));
    NC_OK(nc_close(ncid));
  }
  // Makes sure that the file really is tiny, as the test is about declared lengths without data
  // behind them.
  ASSERT_LT(fs::file_size(file), 100000u);
  const long before = peakMegabytes();
  NetCdfCollection source(*collection);
  ASSERT_TRUE(describe(source, file));
  // The bound lies far below the 2048 MB of one full coordinate array, yet leaves room for what
  // the libraries need themselves.
  EXPECT_LT(peakMegabytes() - before, 256);
  const NetCdfEmulation& e = source.emulation();
  const int depth = variableIndex(e, "depth");
  ASSERT_EQ(e.nvars(), 2);
  ASSERT_GE(depth, 0);
  // There are just two variables, so the other one has index 1 - depth, whichever comes first.
  const int along = 1 - depth;
  EXPECT_EQ(e.variables[along].isDummy, 1);
  // Indices 268435454 and 268435455 are the last two of the dimension. The third value asked for
  // lies past the end and comes back as missing.
  EXPECT_EQ(coordinates(e, along, kLength - 2, 3), (std::vector<double>{kLength - 2.0, kLength - 1.0, bromlet::xmiss}));
  EXPECT_EQ(coordinates(e, depth, kLength - 1, 1), std::vector<double>{1234.5});
}

TEST_F(NetCdfOpenTest, LabelsAndTheAttributesKeptForReading) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  NetCdfCollection source(*collection);
  ASSERT_TRUE(describe(source, file));
  struct Row {
    const char* name;
    const char* label;
    int type;
    double missing, fill, scale, offset;
  };
  // The label is the long_name or else the title, falling back to the variable's name, with the
  // units in brackets when there are any. Without attributes of their own, missing and fill are
  // -1.0e10, the scale 1 and the offset 0. The missing value of sal stays -1 as stored; it is not
  // scaled to -1 * 0.001 + 30 = 29.999.
  const Row rows[] = {
      {"pressure", "Pressure [dbar]", kNcFloat, -1.0e10, -1.0e10, 1.0, 0.0},
      {"temp", "Temperature [degC]", kNcFloat, -1.0e10, -99.0, 1.0, 0.0},  // _FillValue
      {"sal", "sal", kNcShort, -1.0, -1.0e10, 0.001, 30.0},                // Missing_Value, any case
      {"lon", "lon [degrees_east]", kNcDouble, -1.0e10, -1.0e10, 1.0, 0.0},
      {"lat", "Latitude", kNcDouble, -1.0e10, -1.0e10, 1.0, 0.0},  // title
      {"flags", "flags", kNcByte, -1.0e10, -1.0e10, 1.0, 0.0},
      {"name", "name", kNcChar, -1.0e10, -1.0e10, 1.0, 0.0},  // a text missing_value changes nothing
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int v = variableIndex(source.emulation(), r.name);
    ASSERT_GE(v, 0);
    const EmulatedVariable& var = source.emulation().variables[v];
    EXPECT_EQ(var.label, r.label);
    EXPECT_EQ(var.ncType, r.type);
    EXPECT_EQ(var.missingValue, r.missing);
    EXPECT_EQ(var.fillValue, r.fill);
    EXPECT_EQ(var.scaleFactor, r.scale);
    EXPECT_EQ(var.addOffset, r.offset);
    EXPECT_EQ(var.used, 0);
    EXPECT_EQ(var.isDummy, 0);
  }
}

// Each is told with the netCDF library's reason.
TEST_F(NetCdfOpenTest, MissingOrForeignFilesAreReportedAndNothingStaysOpen) {
  writeFile(dir.file("text.nc"), "this is no netCDF file\n");
  // Nothing ever writes to this FIFO, so an ordinary open for reading would block; the test can
  // only finish if the path is turned down first.
  ASSERT_EQ(::mkfifo(dir.file("pipe.nc").c_str(), 0644), 0);
  const struct {
    std::string file;
    const char* reason;
  } cases[] = {
      {dir.file("nothing.nc"), "No such file or directory"},
      {dir.file("text.nc"), "NetCDF: Unknown file format"},
      {dir.file("pipe.nc"), "Is a FIFO (named pipe), not a regular file"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(open(file), 1);
    ASSERT_FALSE(prompts.prompts().empty());
    EXPECT_EQ(prompts.prompts().back().caption, "Opening .nc file ...");
    // The text names the file of this round, so a message left over from the round before cannot
    // satisfy the comparison.
    EXPECT_EQ(prompts.prompts().back().text, "Could not open file:\n  " + file + "\n\n" + reason + ".");
    EXPECT_EQ(collection->isOpen, 0);
    EXPECT_EQ(collection->dataSource, 0);
    EXPECT_EQ(collection->emulatedSource(), nullptr);
    // The failure has to come before any dialog: there is nothing to choose from.
    EXPECT_EQ(dialogs.wizardRuns, 0);
    EXPECT_TRUE(host->stateHints.empty()) << "the open changed nothing, the status bar's hint included";
  }
  EXPECT_FALSE(fs::exists(dir.file("nothing.info")));
}

// A file with n variables over one dimension x of length 2.
void writeManyVariables(const std::string& path, int n) {
  int ncid = -1, dim = -1;
  // NC_OK is an ASSERT and returns from this function only. A failed call marks the test as
  // failed, but the caller carries on.
  NC_OK(nc_create(path.c_str(), NC_CLOBBER, &ncid));
  NC_OK(nc_def_dim(ncid, "x", 2, &dim));
  for (int i = 0; i < n; ++i) {
    int var = -1;
    NC_OK(nc_def_var(ncid, std::string(1, 'v').append(std::to_string(i)).c_str(), NC_FLOAT, 1, &dim, &var));
  }
  // The file is still in define mode; closing it writes the header. No values are put, as the
  // tests look at the description only.
  NC_OK(nc_close(ncid));
}

TEST_F(NetCdfOpenTest, SixtyVariablesAreLimitedToFiftyWithoutMadeUpCoordinates) {
  const std::string file = dir.file("many.nc");
  writeManyVariables(file, 60);
  NetCdfCollection source(*collection);
  ASSERT_TRUE(describe(source, file));
  // Exactly one message: the limit is told once, and the open still succeeds with the first 50
  // variables.
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Opening .nc file ...");
  EXPECT_EQ(prompts.prompts()[0].text, "Number of variables (60) limited to 50 ...");
  ASSERT_EQ(source.emulation().nvars(), 50);
  EXPECT_EQ(source.emulation().variables[49].name, "v49");
  // No variable is called x, so x would normally get a made-up coordinate. With all 50 places
  // taken there is none, and -1 says so.
  EXPECT_EQ(source.emulation().dimensions[0].coordVar, -1);
  const std::string listing = readFile(source.infoPath());
  EXPECT_NE(listing.find("\tfloat v49(x) ;\n"), std::string::npos);
  // The listing stops at the same limit as the records: v49 is its last variable.
  EXPECT_EQ(listing.find("v50"), std::string::npos);
}

TEST_F(NetCdfOpenTest, AttributesOfAnySizeAreListedWhole) {
  const std::string file = dir.file("big.nc");
  const std::string longName(1000, 'T');
  std::vector<double> many(100000);
  // Each value is its index plus a half, so the first (0.5) and the last (99999.5) can be
  // recognised in the listing.
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i) + 0.5;
  {
    int ncid = -1, dim = -1, var = -1;
    NC_OK(nc_create(file.c_str(), NC_CLOBBER, &ncid));
    NC_OK(nc_def_dim(ncid, "x", 2, &dim));
    NC_OK(nc_def_var(ncid, "v", NC_DOUBLE, 1, &dim, &var));
    NC_OK(nc_put_att_text(ncid, var, "long_name", longName.size(), longName.c_str()));
    NC_OK(nc_put_att_text(ncid, var, "units", 4, "degC"));
    NC_OK(nc_put_att_double(ncid, var, "missing_value", NC_DOUBLE, many.size(), many.data()));
    // An attribute may have no values at all; the listing then shows nothing between the equals
    // sign and the semicolon.
    NC_OK(nc_put_att_double(ncid, var, "empty", NC_DOUBLE, 0, nullptr));
    NC_OK(nc_close(ncid));
  }
  NetCdfCollection source(*collection);
  ASSERT_TRUE(describe(source, file));
  const EmulatedVariable& v = source.emulation().variables[0];
  EXPECT_EQ(v.label, longName + " [degC]");
  // Of a missing_value with several numbers the first one counts.
  EXPECT_EQ(v.missingValue, 0.5);
  const std::string listing = readFile(source.infoPath());
  EXPECT_NE(listing.find("\t\tv:missing_value = 0.500000, 1.50000,"), std::string::npos);
  // The last of the 100000 values, followed by the end of the line, shows that the list was not
  // cut off.
  EXPECT_NE(listing.find(" 99999.5 ;\n"), std::string::npos);
  EXPECT_NE(listing.find("\t\tv:empty = ;\n"), std::string::npos);
  EXPECT_NE(listing.find("\t\tv:long_name = \"" + longName + "\" ;\n"), std::string::npos);
}

TEST_F(NetCdfOpenTest, NetCdf4TypesAreReadAsNumbersAndStringsAreSkippedWithANote) {
  const std::string file = dir.file("types.nc");
  {
    int ncid = -1, dim = -1, var = -1;
    NC_OK(nc_create(file.c_str(), NC_CLOBBER | NC_NETCDF4, &ncid));
    NC_OK(nc_def_dim(ncid, "x", 2, &dim));
    // A variable named like the dimension takes index 0 and keeps a made-up coordinate from being
    // added; ub to s then have the indices 1 to 6 used below.
    NC_OK(nc_def_var(ncid, "x", NC_DOUBLE, 1, &dim, &var));
    // The first value of each type lies outside the signed range of the same width, or outside 32
    // bits for the 64-bit types. Reading 200 as a signed byte, for example, would give -56.
    const unsigned char ub[] = {200, 255};
    const unsigned short us[] = {60000, 2};
    const unsigned int ui[] = {4000000000u, 3};
    const long long i64[] = {-5000000000LL, 4};
    const unsigned long long u64[] = {10000000000ULL, 5};
    NC_OK(nc_def_var(ncid, "ub", NC_UBYTE, 1, &dim, &var));
    // The second byte, 255, is at once data and fill value, which the slab read at the end relies
    // on.
    NC_OK(nc_put_att_uchar(ncid, var, "_FillValue", NC_UBYTE, 1, &ub[1]));
    NC_OK(nc_put_var_uchar(ncid, var, ub));
    NC_OK(nc_def_var(ncid, "us", NC_USHORT, 1, &dim, &var));
    NC_OK(nc_put_att_ushort(ncid, var, "valid", NC_USHORT, 2, us));
    NC_OK(nc_put_var_ushort(ncid, var, us));
    NC_OK(nc_def_var(ncid, "ui", NC_UINT, 1, &dim, &var));
    NC_OK(nc_put_att_uint(ncid, var, "valid", NC_UINT, 2, ui));
    NC_OK(nc_put_var_uint(ncid, var, ui));
    NC_OK(nc_def_var(ncid, "i64", NC_INT64, 1, &dim, &var));
    NC_OK(nc_put_att_longlong(ncid, var, "valid", NC_INT64, 2, i64));
    NC_OK(nc_put_var_longlong(ncid, var, i64));
    NC_OK(nc_def_var(ncid, "u64", NC_UINT64, 1, &dim, &var));
    NC_OK(nc_put_att_ulonglong(ncid, var, "valid", NC_UINT64, 2, u64));
    NC_OK(nc_put_var_ulonglong(ncid, var, u64));
    NC_OK(nc_def_var(ncid, "s", NC_STRING, 1, &dim, &var));
    const char* texts[] = {"one", "two"};
    // Only the first of the two texts goes into the attribute, hence the label "one".
    NC_OK(nc_put_att_string(ncid, var, "long_name", 1, texts));
    NC_OK(nc_put_var_string(ncid, var, texts));
    NC_OK(nc_close(ncid));
  }
  NetCdfCollection source(*collection);
  ASSERT_TRUE(describe(source, file));
  const std::string listing = readFile(source.infoPath());
  for (const char* line : {"\tubyte ub(x) ;\n", "\t\tub:_FillValue = 255UB ;\n", "\tushort us(x) ;\n",
                           "\t\tus:valid = 60000US, 2US ;\n", "\t\tui:valid = 4000000000U, 3U ;\n",
                           "\t\ti64:valid = -5000000000LL, 4LL ;\n", "\t\tu64:valid = 10000000000ULL, 5ULL ;\n",
                           "\tstring s(x) ; // not read: its values are no numbers\n",
                           "\t\ts:long_name = \"one\" ;\n"})
    EXPECT_NE(listing.find(line), std::string::npos) << line;
  const NetCdfEmulation& e = source.emulation();
  // Coordinates are kept as stored: 255 stays here although it is the fill value. Only
  // readNetCdfSlab turns it into missing.
  EXPECT_EQ(e.variables[1].coordValues, (std::vector<double>{200, 255}));
  EXPECT_EQ(e.variables[1].fillValue, 255.0);
  EXPECT_EQ(e.variables[4].coordValues, (std::vector<double>{-5000000000.0, 4}));
  EXPECT_EQ(e.variables[5].coordValues, (std::vector<double>{10000000000.0, 5}));
  EXPECT_TRUE(e.variables[6].coordValues.empty());
  EXPECT_EQ(e.variables[6].label, "one");

  // Slabs: the fill value of the unsigned bytes is missing; strings are.
  size_t start[1] = {0}, count[1] = {2};
  ptrdiff_t stride[1] = {1};
  double out[2];
  // The result counts the values that are not missing: 200 is one, 255 equals the fill value. For
  // the strings below it is 0, and the whole output is still filled with the missing value.
  EXPECT_EQ(readNetCdfSlab(e, 1, start, count, stride, 2, out), 1);
  EXPECT_EQ(out[0], 200.0);
  EXPECT_EQ(out[1], -1.0e10);
  EXPECT_EQ(readNetCdfSlab(e, 6, start, count, stride, 2, out), 0);
  EXPECT_EQ(out[0], -1.0e10);
  EXPECT_EQ(out[1], -1.0e10);
}

TEST_F(NetCdfOpenTest, VariableWithMoreThanFiftyDimensionsIsRefusedWithAMessage) {
  const std::string file = dir.file("deep.nc");
  {
    int ncid = -1, var = -1;
    int dims[51];
    NC_OK(nc_create(file.c_str(), NC_CLOBBER, &ncid));
    // Each dimension has length 1, so even 51 of them hold a single value and the file stays
    // small.
    for (int i = 0; i < 51; ++i) NC_OK(nc_def_dim(ncid, std::string(1, 'd').append(std::to_string(i)).c_str(), 1, &dims[i]));
    NC_OK(nc_def_var(ncid, "deep", NC_FLOAT, 51, dims, &var));
    NC_OK(nc_close(ncid));
  }
  NetCdfCollection source(*collection);
  EXPECT_FALSE(describe(source, file));
  ASSERT_EQ(prompts.prompts().size(), 2u);  // the dimension limit, then the refusal
  // Too many dimensions alone only bring this notice; the open goes on until it meets the variable
  // that needs all 51.
  EXPECT_EQ(prompts.prompts()[0].text, "Number of dimensions (51) limited to 50 ...");
  EXPECT_EQ(prompts.prompts()[1].text,
            "Could not read file:\n  " + file + "\n\nVariable deep has 51 dimensions; at most 50 can be read.");
  // After the refusal the description must hold no variables, so that nothing half read can be
  // used.
  EXPECT_EQ(source.emulation().openStatus, -1);
  EXPECT_EQ(source.emulation().nvars(), 0);
}

}  // namespace
}  // namespace qel::test
