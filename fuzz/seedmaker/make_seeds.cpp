// Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/ with
// the program's own writers, so that every seed is a file the program itself
// would write (collections in both byte orders, inventories, cruise ids,
// emulation files), plus small hand-made cases and netCDF files from CDL
// text through ncgen, and archives made by zip, tar and gzip. Run by
// fuzz/make_seeds.sh.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/byteorder.h"
#include "fuzz/support/ctd_description.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/cnumeric.h"
#include "platform/process.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/emulation_file.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/configuration/gobject_block.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

// Each group function below builds its inputs in memory or as files in the scratch directory
// `work`, then hands the finished bytes to seed(), which stores them under `seedRoot`. main sets
// both strings before it calls the first group. Paths are made by plain concatenation, so main
// adds the slash to seedRoot, and work is used just as scratchDir() returns it. The groups do not
// use one another's results. A packing or netCDF tool that fails ends the whole run with exit code
// 1, and the seeds written until then stay.
std::string seedRoot;
std::string work;

// Binary mode keeps carriage returns and zero bytes as they are on disk. A file that cannot be
// opened gives an empty string, not an error, so the caller would store an empty part.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the target's directory when needed and replaces a seed of the same name, so names must
// be unique within one target. The temporary stream is closed at the end of its statement.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(seedRoot + target);
  std::ofstream(seedRoot + target + "/" + name, std::ios::binary) << bytes;
}

// Takes the bytes out by shifting, least significant first, so the result does not depend on the
// byte order of the machine: 360 (0x168) becomes 68 01 00 00.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}
std::string lef(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return le32(bits);
}

// Lays the columns one behind the other in the station's value array. Column v belongs to variable
// v + 1, as variables count from 1. There must be at least one column, and each must be at least
// as long as the first, whose length serves for all. Three columns of three samples give start 0,
// 3, 6 and a valueCount of 9.
void fill(RStation& st, const char* cruise, const char* label, float lon, float lat,
          const std::vector<std::vector<float>>& columns) {
  // The caller passes the same station object every time, so it is cleared before the new header
  // and values go in.
  st.clear();
  setHeaderText(st.header.cruise, sizeof st.header.cruise, cruise);
  setHeaderText(st.header.station, sizeof st.header.station, label);
  setHeaderText(st.header.type, sizeof st.header.type, "B");
  st.header.lon = lon;
  st.header.lat = lat;
  st.header.year = 1998;
  st.header.month = 3;
  st.header.day = 14;
  const int samples = static_cast<int>(columns[0].size());
  int at = 0;
  for (size_t v = 0; v < columns.size(); ++v) {
    st.start[v + 1] = at;
    st.count[v + 1] = static_cast<int16_t>(samples);
    for (int i = 0; i < samples; ++i) {
      st.values[at + i] = columns[v][i];
      // The flags cycle through 0, 1, 2 by sample, so a column of three samples carries three
      // different flags and a single sample has flag 0.
      st.flags[at + i] = static_cast<uint8_t>(i % 3);
    }
    at += samples;
  }
  st.header.valueCount = at;
}

// A collection written through the collection in the byte order of magic;
// its files as the station-file target takes them, and the inventory and
// cruise ids it gets.
void collectionSeeds(const std::string& magic, const std::string& tag, int stations) {
  // Each tag has a folder of its own, because the collection's files are called st.* in every
  // call.
  const std::string dir = work + tag + "/";
  fs::create_directories(dir + "tmp");
  HeadlessCollectionHost host(dir + "tmp");
  // The magic decides the byte order of the files, so it is set before the collection is created
  // and anything is written.
  host.setStationFileMagic(magic);
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(dir + "st");
  c.writable = 1;
  // Entry 0 stays unused: variables are numbered from 1, which is why four entries go with a count
  // of 3 in the call that creates the collection.
  VariableDef list[4];
  setVariableLabel(list[1], "Depth [m]", 6, 0);
  // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
  // and C is one; unsplit, it would be read as the single escape \xB0C.
  setVariableLabel(list[2], "Temperature [\xB0" "C]", 7, 3);
  setVariableLabel(list[3], "Salinity [psu]", 7, 3);
  c.createCollectionWithVariables(list, 3);
  c.openStationFiles("", 1);
  RStation st;
  // All stations are written between beginChange and commitChange. The files are read back only
  // after close, further down.
  c.beginChange();
  for (int i = 0; i < stations; ++i) {
    const char* cruise = i % 2 ? "AB12" : "MT18";
    const std::string label = std::to_string(i + 1);
    std::vector<std::vector<float>> columns = {{5.0f, 50.0f, 500.0f}, {12.5f, 8.0f, -1.0e10f}, {35.0f, 34.9f, 34.8f}};
    // The third station has one sample instead of three, so the files hold stations of different
    // lengths and the start of a station's data is not a plain multiple of its number.
    if (i == 2) columns = {{10.0f}, {4.0f}, {-1.0e10f}};
    fill(st, cruise, label.c_str(), -30.0f + 7 * i, 45.0f - 3 * i, columns);
    c.writeStation(0, &st, 0);
  }
  c.commitChange("");
  c.checkInventory(1);
  c.close(true);
  // The variable, header and data files travel as one input, joined in this order. With no
  // stations this seed and the variable file are the only ones made.
  seed("station_files", tag, fuzz::joinFiles({readAll(dir + "st.var"), readAll(dir + "st.hob"), readAll(dir + "st.dob")}));
  seed("variable_file", tag + ".var", readAll(dir + "st.var"));
  if (stations > 0) {
    // Two bytes precede the inventory: the number of stations and the number of variables, 3. The
    // braces select the initializer-list constructor, which makes a string of these two
    // characters; parentheses would mean a repeat count and a character.
    seed("inventory", tag, std::string{static_cast<char>(stations), 3} + readAll(dir + "st.inv"));
    // One byte precedes the cruise ids: the station count in the low seven bits and the byte order
    // in the top bit. Four stations written with QELsol give 0x84, the same four in the other
    // order 0x04. The count must therefore stay below 128.
    seed("cruise_ids", tag, std::string{static_cast<char>(stations | (magic == "QELsol" ? 0x80 : 0))} +
                                readAll(dir + "st.cid"));
  }
}

// Encodes one description in both byte orders, then changes that same object for the third seed.
// The changes must stay behind the loop, or the first two seeds would carry them too.
void emulationSeeds() {
  NetCdfEmulation e = fuzz::ctdDescription();
  for (auto [order, tag] : {std::pair{bromlet::ByteOrder::Little, "win"}, std::pair{bromlet::ByteOrder::Big, "sol"}}) {
    const std::vector<unsigned char> bytes = encodeEmulationFile(e, fuzz::kCtdPath, order);
    seed("emulation_file", std::string(tag) + ".nce", std::string(bytes.begin(), bytes.end()));
  }
  // Restricts the first dimension to the indices 1 to 2. Both ends are included, so count must be
  // 2 to agree with them.
  e.dimensions[0].start = 1;
  e.dimensions[0].end = 2;
  e.dimensions[0].count = 2;
  e.primaryCoordinate = kPrimaryDecimalTime;
  const std::vector<unsigned char> bytes = encodeEmulationFile(e, fuzz::kCtdPath, bromlet::ByteOrder::Little);
  seed("emulation_file", "subset.nce", std::string(bytes.begin(), bytes.end()));
}

void netCdfSeeds() {
  // The CTD file of the netCDF tests, with its text variable and records.
  const std::string cdl = work + "ctd.cdl";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file. A named stream would still be open, perhaps with unwritten text, when ncgen reads it.
  std::ofstream(cdl) << test::ctdCdl(true);
  // Classic, 64-bit offset and 64-bit data formats: the header layouts of
  // netCDF-3 that the collection opener reads.
  for (auto [kind, tag] : {std::pair{"1", "classic"}, std::pair{"2", "offset64"}, std::pair{"5", "data64"}}) {
    const std::string out = work + tag + ".nc";
    const platform::ProcessResult run = platform::runProcess({"ncgen", "-k", kind, "-o", out, cdl}, "", true);
    // Covers both a tool that could not be started and one that reported an error. Ending the run
    // here keeps an incomplete set of seeds from passing for a complete one.
    if (!run.started || run.exitCode != 0) {
      std::fprintf(stderr, "ncgen failed for the %s seed\n", tag);
      std::exit(1);
    }
    seed("netcdf_header", std::string(tag) + ".nc", readAll(out));
  }
}

// A netCDF file from CDL text through ncgen.
std::string ncgenBytes(const std::string& name, const std::string& cdlText) {
  // The name is used for both scratch files, so it must be usable as a plain file name. Without -k
  // the choice of format is left to ncgen.
  const std::string cdl = work + name + ".cdl";
  const std::string out = work + name + ".nc";
  std::ofstream(cdl) << cdlText;
  const platform::ProcessResult run = platform::runProcess({"ncgen", "-o", out, cdl}, "", true);
  if (!run.started || run.exitCode != 0) {
    std::fprintf(stderr, "ncgen failed for the %s seed\n", name.c_str());
    std::exit(1);
  }
  return readAll(out);
}

// Inputs of the JOA, version-3 listing and upper-ocean thermal imports.
void importSeeds() {
  // The first two rows share station 12 and cast 1 but differ in position and minute; the third
  // starts station 13, with a two-digit year and an empty flag field. One time has decimal
  // minutes, 12:30.7.
  const std::string joa =
      "Section\tShip\tStation\tCast\tLatitude\tLongitude\tDate\tBottom\tPRES\tTEMP\tTEMP_FLAG_I\tSALT\n"
      "S04\t3\t12\t1\t-20.5\t-30.25\t15-3-1994 12:30.7\t4500\t10\t5.5\t2\t35.1\n"
      "S04\t3\t12\t1\t-21\t-31\t15-3-1994 12:31\t4500\t20\t-99\t3\t35.0\n"
      "S04\t3\t13\t1\t-22\t10\t16-3-94 1:05\t4500\t15\t6\t\t34.5\n";
  seed("joa_spreadsheet", "ab12.jos", joa);
  // Keeps the rows above and adds one whose date is written year first, 1994-3-16, where the
  // others have day, month, year.
  seed("joa_spreadsheet", "baddate.jos", joa + "S04\t3\t14\t1\t-22\t10\t1994-3-16 1:05\t4500\t15\t6\t4\t34.5\n");

  const std::string companion =
      "Collection: list.q3x  Type: HYD  Nvar:   3  Nstat:     0\n"
      "------------........--------...--------...---------.....\n"
      "No.  Variable                 Min     Max     Start   Tic     Ltic    Form\n"
      ".+---.-----------------------+.------+.------+.------+.------+.------+-.+-+\n"
      " 1   Depth [m]                     0.0     1.0     0.0    1.00    1.00  8.2\n"
      " 2   Temperature [\xB0"
      "C]              0.0     1.0     0.0    1.00    1.00  8.2\n"
      " 3   Salinity [psu]                0.0     1.0     0.0    1.00    1.00  8.3\n";
  // Makes a station's header line with fixed column widths. The precision in %-10.10s cuts long
  // cruise names as well as padding short ones: ABCDEFGHIJKLMNO becomes ABCDEFGHIJ. With the
  // arguments used here a line has 74 characters, well inside the buffer.
  auto station = [](const char* cruise, int year, int levels, int columns) {
    char line[160];
    std::snprintf(line, sizeof line, "# %-10.10s %10.10s %1s %2d/%2d/%4d %7.3f %7.3f %5d %5d %4d %3d\n", cruise, "7",
                  "B", 7, 14, year, 350.5, -10.25, 4000, 30, levels, columns);
    return std::string(line);
  };
  // After each station header comes a line of variable numbers, then one line per level. The first
  // station has three levels of variables 1 to 3; the second has one level and leaves out variable
  // 2, so its columns cannot be taken by position.
  const std::string listing = station("CR1", 1998, 3, 3) + "            1            2            3\n" +
                              "           10          5.5           35\n" +
                              "           20       -1e+10         34.5\n" +
                              "           30         3.25        34.25\n" + station("ABCDEFGHIJKLMNO", 1998, 1, 2) +
                              "            1            3\n           5           36\n";
  seed("q3x_listing", "export", fuzz::joinFiles({companion, listing}));
  // The same listing with one more station at its end, dated 1899, so the valid stations come
  // before it.
  seed("q3x_listing", "before1900",
       fuzz::joinFiles({companion, listing + station("OLD", 1899, 1, 1) + "            1\n           5\n"}));

  // This variant has an integer date, depths in meters and a flag for each temperature. The
  // temperature 99.9 and the salinity 1000 stand at the middle level, between ordinary values.
  const std::string profile =
      "netcdf p {\ndimensions:\n  depth = 3 ;\nvariables:\n  int woce_date ;\n  int woce_time ;\n"
      "  float longitude ;\n  float latitude ;\n  float depth(depth) ;\n    depth:units = \"meters\" ;\n"
      "  float temperature(depth) ;\n  short TEMP_qparm(depth) ;\n  float salinity(depth) ;\n"
      "data:\n  woce_date = 19980301 ;\n  woce_time = 134510 ;\n  longitude = -30.5 ;\n  latitude = 30 ;\n"
      "  depth = 5, 50, 500 ;\n  temperature = 12.5, 99.9, 2.25 ;\n  TEMP_qparm = 1, 3, 4 ;\n"
      "  salinity = 35.1, 1000, 34.9 ;\n}\n";
  seed("woce_uot_netcdf", "metres.nc", ncgenBytes("uot_metres", profile));
  // The counterpart to the profile in metres: the date is a character array, the depth variable is
  // given in decibar, and there are neither flags nor salinity.
  const std::string pressure =
      "netcdf p {\ndimensions:\n  depth = 2 ;\n  date_len = 8 ;\nvariables:\n  char woce_date(date_len) ;\n"
      "  int woce_time ;\n  float longitude ;\n  float latitude ;\n  float depth(depth) ;\n"
      "    depth:units = \"decibar\" ;\n  float temperature(depth) ;\n"
      "data:\n  woce_date = \"19980301\" ;\n  woce_time = 1200 ;\n  longitude = 120 ;\n  latitude = -60 ;\n"
      "  depth = 500, 5000 ;\n  temperature = 10, 9 ;\n}\n";
  seed("woce_uot_netcdf", "pressure.nc", ncgenBytes("uot_pressure", pressure));
}

// The WOCE netCDF products besides the upper-ocean thermal profiles, as
// the import tests write them.
void woceNetCdfSeeds() {
  // The numeric attributes, such as latitude and instrument depth, are given as text, and the
  // mooring name has blanks on both sides. The declared missing value -9999 turns up in speed, u
  // and salinity, not always in the same record.
  seed("woce_current_meter_netcdf", "record.nc",
       ncgenBytes("cm", "netcdf cm {\ndimensions:\n  time = 3 ;\nvariables:\n  double time(time) ;\n"
                        "  int woce_date(time) ;\n  float woce_time(time) ;\n  float speed(time) ;\n"
                        "  float direction(time) ;\n  float u(time) ;\n  float v(time) ;\n  float pressure(time) ;\n"
                        "  float temperature(time) ;\n  float salinity(time) ;\n"
                        "  :experiment_name = \"ACM1\" ;\n  :mooring_name = \"  M7  \" ;\n"
                        "  :latitude = \"-45.5\" ;\n  :longitude = \"-30.5\" ;\n  :instrument_depth = \"1500.7\" ;\n"
                        "  :seafloor_depth = \"4000\" ;\n  :comment = \"a remark\" ;\n  :missing_value = -9999. ;\n"
                        "data:\n  time = 0, 1, 2 ;\n  woce_date = 19980301, 19980301, 19980302 ;\n"
                        "  woce_time = 0, 120000, 0 ;\n  speed = 0.5, -9999, 0.25 ;\n  direction = 0, 90, 180 ;\n"
                        "  u = 0, 0.5, -9999 ;\n  v = 0.5, 0, 0 ;\n  pressure = 1500, 1500, 1501 ;\n"
                        "  temperature = 2, 2.1, 2 ;\n  salinity = 34.7, 34.7, -9999 ;\n}\n"));
  const std::string gauge =
      "netcdf sl {\ndimensions:\n  time = 4 ;\nvariables:\n  int woce_date(time) ;\n  float woce_time(time) ;\n"
      "  float LEVEL(time) ;\n  float latitude ;\n  float longitude ;\n  char sea_level_quality_flag_1(time) ;\n"
      "  :station = \"Station : Nowhere\" ;\n  :gloss = \"GLOSS number: 123\" ;\n"
      "data:\n  woce_date = 19980701, 19980701, 19980701, 19980702 ;\n  woce_time = 0, 10000, 20000, 0 ;\n"
      "  LEVEL = 1.25, -99, 0.5, 0.75 ;\n  latitude = 21.3 ;\n  longitude = -157.87 ;\n"
      "  sea_level_quality_flag_1 = \"AKLA\" ;\n}\n";
  // Odd sizes are read as delayed-mode records, even ones as fast ones: a
  // byte behind the file, which the library does not read, makes the size.
  for (const std::string level : {"sea_level", "sea_level_1"}) {
    // A fresh copy for each name, since the loop below rewrites the placeholder in it.
    std::string cdl = gauge;
    // Replaces the placeholder in the declaration and in the data section. The search heeds case
    // and the new names are in lower case, so no replacement is found again and the loop ends; the
    // quality flag's name is left alone for the same reason.
    for (size_t at; (at = cdl.find("LEVEL")) != std::string::npos;) cdl.replace(at, 5, level);
    std::string bytes = ncgenBytes(level, cdl);
    // sea_level_1 needs an odd size and sea_level an even one. A file of 600 bytes would stay as
    // it is for sea_level and grow to 601 for sea_level_1.
    if (bytes.size() % 2 != (level == "sea_level_1" ? 1u : 0u)) bytes += '\0';
    seed("woce_sea_level_netcdf", level + ".nc", bytes);
  }
  // Two profiles of three depths. The last dimension varies fastest, so the first three numbers of
  // u and v are the first profile, whose deepest level holds the fill value in both; the second
  // profile is complete.
  seed("woce_adcp_netcdf", "profiles.nc",
       ncgenBytes("adcp", "netcdf adcp {\ndimensions:\n  dtg = 2 ;\n  depth = 3 ;\nvariables:\n  int depth(depth) ;\n"
                          "  int woce_date(dtg) ;\n  float woce_time(dtg) ;\n  float latitude(dtg) ;\n"
                          "  float longitude(dtg) ;\n  float u(dtg, depth) ;\n    u:_FillValue = -1.e38f ;\n"
                          "  float v(dtg, depth) ;\n    v:_FillValue = -1.e38f ;\n"
                          "  :CRUISE_NAME = \"CRUISE_NAME: KN138\" ;\n"
                          "data:\n  depth = 20, 30, 40 ;\n  woce_date = 19930305, 19930305 ;\n"
                          "  woce_time = 123000, 130000 ;\n  latitude = 10, 11 ;\n  longitude = -120.5, -120.5 ;\n"
                          "  u = 0.1, 0.2, -1.e38, 0.3, 0.4, 0.5 ;\n  v = 0, -0.1, -1.e38, 0.2, 0.1, 0 ;\n}\n"));
  // The platform number runs 7, 7, 0, 8, 8 while the experiment number changes only once, from 3
  // to 4, so the two do not change at the same records. The temperatures include 899.9 and 900,
  // just below and exactly at that number.
  seed("woce_svp_netcdf", "drifter.nc",
       ncgenBytes("svp", "netcdf svp {\ndimensions:\n  time = 5 ;\n  plat_num = 2 ;\n  depth = 1 ;\nvariables:\n"
                         "  int plat_num(time) ;\n  int exp_num(time) ;\n  int woce_date(time) ;\n"
                         "  float woce_time(time) ;\n  float latitude(time) ;\n  float longitude(time) ;\n"
                         "  float u(time) ;\n  float v(time) ;\n  float temperature(time) ;\n  float drogue(time) ;\n"
                         "data:\n  plat_num = 7, 7, 0, 8, 8 ;\n  exp_num = 3, 3, 3, 4, 4 ;\n"
                         "  woce_date = 19000102, 19000102, 19000103, 19000103, 19000104 ;\n"
                         "  woce_time = 120000, 0, 0, 63000, 0 ;\n  latitude = 1, 2, 3, 4, 5 ;\n"
                         "  longitude = -45, 0, 0, 20, 0 ;\n  u = 0.25, 0, 0, 999.999, 0 ;\n  v = 0.5, 0, 0, -0.5, 0 ;\n"
                         "  temperature = 899.9, 0, 12, 900, 0 ;\n  drogue = 1, 1, 0, 1, 1 ;\n}\n"));
  // Like the thermal profile in metres, but pressure is the dimension and its variable, and the
  // station number is a text attribute padded with blanks.
  seed("woce_profiling_float_netcdf", "profile.nc",
       ncgenBytes("pf", "netcdf p {\ndimensions:\n  pressure = 3 ;\nvariables:\n  int woce_date ;\n  int woce_time ;\n"
                        "  float longitude ;\n  float latitude ;\n  float pressure(pressure) ;\n"
                        "  float temperature(pressure) ;\n  short TEMP_qparm(pressure) ;\n  float salinity(pressure) ;\n"
                        "  :station_number = \"  17  \" ;\n"
                        "data:\n  woce_date = 19980301 ;\n  woce_time = 134510 ;\n  longitude = -30.5 ;\n"
                        "  latitude = 30 ;\n  pressure = 500, 5000, 10000 ;\n  temperature = 12.5, 99.9, 2.25 ;\n"
                        "  TEMP_qparm = 1, 3, 4 ;\n  salinity = 35.1, 1000, 34.9 ;\n}\n"));
}

// Archives made by the system's zip, tar and gzip from a few small files, a
// symbolic link among them where the format keeps one.
void archiveSeeds() {
  // The files are packed under names relative to this folder, which is why run() passes it along
  // with each command.
  const std::string folder = work + "archive/";
  fs::create_directories(folder + "casts");
  std::ofstream(folder + "casts/00101_ct1.csv") << "CTD,20000101X\nCTDPRS,CTDTMP\nDBAR,ITS-90\n10,5.5\nEND_DATA\n";
  std::ofstream(folder + "casts/00102_ct1.csv") << "CTD,20000101X\nCTDPRS,CTDTMP\nDBAR,ITS-90\n20,4.5\nEND_DATA\n";
  // A link's relative target is resolved from the folder the link is in, so it is named without
  // casts/. This call throws if the link already exists, as does the copy below for its target, so
  // the folder must start without them.
  fs::create_symlink("00101_ct1.csv", folder + "casts/link.csv");
  // The name is 6 + 120 + 4 = 130 characters long. The name field of a tar header has 100 bytes,
  // so the GNU and pax archives must each use their own extension for long names.
  const std::string longName = "casts/" + std::string(120, 'n') + ".csv";
  fs::copy_file(folder + "casts/00102_ct1.csv", folder + longName);
  auto run = [&](const std::vector<std::string>& command, const std::string& name) {
    const platform::ProcessResult r = platform::runProcess(command, folder, true);
    if (!r.started || r.exitCode != 0) {
      std::fprintf(stderr, "%s failed for the %s seed\n", command[0].c_str(), name.c_str());
      std::exit(1);
    }
  };
  // tool and its options, the archive, then the files packed.
  auto made = [&](const std::string& target, const std::string& name, std::vector<std::string> tool,
                  const std::vector<std::string>& files) {
    // zip adds to an archive that exists already, so an old file of this name would leave its
    // entries in the seed.
    fs::remove(work + name);
    // The archive's name comes straight after the options because tar's -cf takes the next
    // argument as the file to write. For that reason -cf must be the last option in the lists
    // below.
    tool.push_back(work + name);
    tool.insert(tool.end(), files.begin(), files.end());
    run(tool, name);
    seed(target, name, readAll(work + name));
  };
  const std::string plain = "casts/00101_ct1.csv", other = "casts/00102_ct1.csv", link = "casts/link.csv";
  made("staged_zip", "casts.zip", {"zip", "-q"}, {plain, other});
  // With -y zip stores the link itself; without it, the contents of the file it points to.
  made("staged_zip", "link.zip", {"zip", "-q", "-y"}, {plain, link});
  made("staged_zip", "encrypted.zip", {"zip", "-q", "-P", "secret"}, {plain});
  // -fz makes zip write its zip64 fields even though files this small do not need them.
  made("staged_zip", "zip64.zip", {"zip", "-q", "-fz"}, {plain, other});
  made("staged_tar", "casts.tar", {"tar", "-cf"}, {plain, other});
  made("staged_tar", "gnu.tar", {"tar", "--format=gnu", "-cf"}, {longName, link});
  made("staged_tar", "pax.tar", {"tar", "--format=pax", "-cf"}, {longName, plain});
  // Packs a character device beside an ordinary file. -P keeps the leading slash, which tar would
  // otherwise strip from the name.
  made("staged_tar", "device.tar", {"tar", "-P", "-cf"}, {"/dev/null", plain});
  // gzip keeps the file's name in the header unless told not to.
  for (const bool named : {true, false}) {
    const std::string copy = named ? "named.csv" : "plain.csv";
    // gzip replaces its input by the .gz file, so each pass works on a copy and the original in
    // casts stays. The -f below lets it overwrite a .gz that is there already.
    fs::copy_file(folder + plain, folder + copy, fs::copy_options::overwrite_existing);
    run({"gzip", "-f", named ? "-N" : "-n", copy}, copy);
    seed("staged_gzip", copy + ".gz", readAll(folder + copy + ".gz"));
  }
}

// WHP bottle and CTD exchange files naming more parameters than an import
// has source variables for, the last ones left out; each target gets both,
// as every WHP seed.
void whpSeeds() {
  // The bottle file gets 14 + 55 = 69 columns, the CTD file 6 + 55 = 61. The names line, the units
  // line and each data row run through the same count, so a change here keeps them aligned.
  const int extra = 55;
  auto numbered = [](const char* stem, int i) { return platform::cformat("%s%02d", stem, i); };
  std::string names = "EXPOCODE,SECT_ID,STNNBR,CASTNO,SAMPNO,DATE,TIME,LATITUDE,LONGITUDE,DEPTH,CTDPRS,CTDTMP,CTDSAL,"
                      "CTDSAL_FLAG_W";
  // One field for each name above: nine empty ones up to LONGITUDE, then METERS for DEPTH, and at
  // the end an empty one for the salinity flag.
  std::string units = ",,,,,,,,,METERS,DBAR,ITS-90,PSS-78,";
  for (int i = 1; i <= extra; ++i) {
    names += "," + numbered("TRACER", i);
    units += ",PMOL/KG";
  }
  std::string bottle = "BOTTLE,20261213QEL\n" + names + "\n" + units + "\n";
  // Rows 0 and 1 are samples 1 and 2 of station 7, rows 2 and 3 those of station 8. In each
  // station the pressures are 10 and 110.
  for (int row = 0; row < 4; ++row) {
    bottle += platform::cformat("33QL20261213,Q1,%d,1,%d,20261213,1200,-30.5,10.25,4000,%d,%.1f,34.9,2", 7 + row / 2,
                                row % 2 + 1, 10 + 100 * (row % 2), 12.0 - row);
    // Each value tells its column and row, so a shifted column shows at once: TRACER03 in row 2 is
    // 3 + 0.25 x 2 = 3.50.
    for (int i = 1; i <= extra; ++i) bottle += platform::cformat(",%.2f", i + 0.25 * row);
    bottle += "\n";
  }
  bottle += "END_DATA\n";

  // The 9 of NUMBER_HEADERS counts its own line and the eight that follow it, up to LONGITUDE.
  // Adding or removing one of these lines means changing the number.
  std::string ctd =
      "CTD,20261213QEL\nNUMBER_HEADERS = 9\nEXPOCODE = 33QL20261213\nSECT_ID = Q1\nSTNNBR = 7\nCASTNO = 1\n"
      "DATE = 20261213\nTIME = 1200\nLATITUDE = -30.5\nLONGITUDE = 10.25\n"
      "CTDPRS,CTDPRS_FLAG_W,CTDTMP,CTDTMP_FLAG_W,CTDSAL,CTDSAL_FLAG_W";
  std::string ctdUnits = "DBAR,,ITS-90,,PSS-78,";
  for (int i = 1; i <= extra; ++i) {
    ctd += "," + numbered("SENSOR", i);
    ctdUnits += ",VOLTS";
  }
  ctd += "\n" + ctdUnits + "\n";
  for (int row = 0; row < 3; ++row) {
    ctd += platform::cformat("%d,2,%.1f,2,34.9,2", 2 * row, 12.0 - row);
    for (int i = 1; i <= extra; ++i) ctd += platform::cformat(",%.2f", i + 0.25 * row);
    ctd += "\n";
  }
  ctd += "END_DATA\n";
  for (const char* target : {"whp_bottle", "whp_ctd"}) {
    seed(target, "wide_hy1.csv", bottle);
    seed(target, "wide_ct1.csv", ctd);
  }
}

// `source` is the root of the source tree; the files taken from it are read from data/include
// below it. The other seeds here are written out as literals.
void textSeeds(const std::string& source) {
  const std::string include = source + "/data/include/";
  for (const char* his : {"atmcfc11.his", "atmch4.his"}) seed("atm_history", his, readAll(include + "atmhist/" + his));
  // Has carriage returns at the line ends, a nan, and 1e40, which is beyond the range of a float.
  seed("atm_history", "crlf.his", "CFC-11 [ppt] year north south\r\n1990.5 260.1 250.2\r\n1991.5 nan 1e40\r\nend\r\n");
  for (const char* mac : {"po.mac", "nstar.mac"})
    seed("macro_file", mac,
         fuzz::joinFiles({readAll(include + "macros/" + mac), "Phosphate [umol/kg]=4\nOxygen [umol/kg]=3\n"}));
  const std::string ruler = ">|--->----------------------------------------------------------|>--|\n";
  // Like the macros above, this one is joined with a list of label=number lines that covers the
  // labels it uses. It mixes both line endings and indents some tokens, and its last line strings
  // together operators and functions.
  seed("macro_file", "sum.mac",
       fuzz::joinFiles({"QEL4.0 Macro\r\nsum of two\r\n" + ruler +
                            "     Sum [units]                                                  8.3\n"
                            "#1   Temperature [\xB0" "C]\n#2   Salinity [psu]   \n\r\n#1\r\n   #2   \r\n\r\n+ 2\r\n*\r\n"
                            "%t %d %x %y min max sqrt ln exp sin cos / - ** 0 /\n",
                        "Temperature [\xB0" "C]=2\nSalinity [psu]=3\n"}));
  // Three good lines, then one without an equals sign, one with nothing before it and one whose
  // value is not a number.
  seed("variable_ids", "roles.idv", "Depth [m]=1\nTemperature [\xB0" "C]=2\r\nSalinity [psu]=3\nno equals sign\n=5\nOxygen=x\n");
  seed("variable_ids", "empty.idv", "");
  // Group A occurs twice with B between, so its keys x and z are not next to each other.
  seed("settings_file", "groups.cfg",
       "[General]\nDirectory = /data/coll\nCount = 12\n[Paths]\nHelp=xdg-open\n[A]\nx = 1\n[B]\ny=2\n[A]\nz = 3\n");
  // Has a key before the first group, a group line without its closing bracket, an empty group
  // name and a line that is only an equals sign.
  seed("settings_file", "malformed.cfg", "x = 1\r\n[G]\r\ngarbage\r\n\r\ny = 2\n[Windows\nk = = v\n[]\n=\n");
  // The leading zero byte is built separately because a literal starting with \0 would end there
  // when turned into a string, and the commands would be lost.
  seed("batch_commands", "all.cmd",
       std::string(1, '\0') +
           "# a command file\nopen_collection /data/a b.var   # the test\nload_cfg /cfg/ts.cfg\n"
           "export_graphics map.png,0,150\nexport_graphics layout.png,-1,\nexport_data /out/sel.txt\n\tquit\n");
  seed("batch_commands", "failing.cmd", std::string(1, '\x0f') + "open_collection x.var\nexport_graphics a,b,c\nquit\n");
  // Besides ordinary entries it has a value that contains an equals sign itself, an unclosed key
  // line and a name without a value.
  seed("registry", "keys.ini",
       "[HKEY_LOCAL_MACHINE\\Software\\Quelmar\\QEL\\4.0]\nInstallDir=/opt/qel\n@=default\n"
       "[HKEY_CURRENT_USER\\Software\\Quelmar\\QEL\\4.0\\Settings]\nFuzz=0\nOther=a=b\n\n[broken\nname-only\n");
  // After the first line the journal names files in pairs, the rebuilt one and then the final one.
  // The second part lists file names, here all four that the pairs mention.
  seed("rebuild_journal", "complete",
       fuzz::joinFiles({"QELSWAP1\n@DIR@.j.rebuild17.hob\n@DIR@j.hob\n@DIR@.j.rebuild17.dob\n@DIR@j.dob\n",
                        ".j.rebuild17.hob\n.j.rebuild17.dob\nj.hob\nj.dob\n"}));
  // Here one pair starts from a file in the parent folder and another leads to /tmp, while the
  // second part lists only two names.
  seed("rebuild_journal", "foreign",
       fuzz::joinFiles({"QELSWAP1\n@DIR@../outside.hob\n@DIR@j.hob\n@DIR@.j.rebuild1.var\n/tmp/x.var\n@DIR@.j.rebuild1.var\n@DIR@j.var\n", "j.hob\n.j.rebuild1.var\n"}));
}

void tableAndGridSeeds() {
  // Neutral density: options, position, then changes (offset, 4 bytes).
  seed("neutral_density_tables", "as_installed", std::string(1, '\0') + lef(187.3f) + lef(-30.0f));
  // Three changes of eight bytes each: 1.0 at offset 0, the integer 1000 at 360 + 4 x 90 = 720,
  // and a NaN at 33072 + 5000 = 38072.
  seed("neutral_density_tables", "changed",
       std::string(1, '\0') + lef(20.0f) + lef(-60.0f) + le32(0) + lef(1.0f) + le32(360 + 4 * 90) + le32(1000) +
           le32(33072 + 5000) + lef(NAN));
  seed("neutral_density_tables", "short", std::string(1, '\x03') + lef(0.0f) + lef(0.0f));
  // ETOPO01 grids: positions, then header and cells.
  std::string header = "ETOPO01" + std::string(1, '\0') + lef(1.0f) + lef(1.0f) + le32(360) + lef(0.0f) + lef(1.0f) + le32(0);
  std::string cells;
  // Makes 1080 cells of two bytes, three times the 360 in the header. The first byte is the low
  // byte of the index, the second a small value from 0 down to -6: cell 300 gives 44 and -6.
  for (int i = 0; i < 360 * 3; ++i) cells += std::string{static_cast<char>(i), static_cast<char>(-(i % 7))};
  const std::string positions = lef(10.5f) + lef(-89.5f) + lef(-20.0f) + lef(-88.0f);
  seed("etopo_grid", "etopo01", positions + header + cells);
  // Without the header, the first cells stand where it would begin.
  seed("etopo_grid", "headless", positions + cells);
  std::string arctic;
  // 4096 floats from -1000 down to -5095, all different, so a value shows which cell it came from.
  for (int i = 0; i < 4096; ++i) arctic += lef(-1000.0f - i);
  seed("arctic_grid", "cells", lef(0.0f) + lef(89.9f) + lef(-120.0f) + lef(85.0f) + arctic);
}

// Configurations written by the writer in both byte orders, in a mode with
// picked stations and one without, with one graphics object of each kind.
void viewSeeds() {
  HeadlessCollectionHost host(work);
  RCollection c(host, host.currentStation());
  c.paths.name = "Atlantic";
  // The variable counts are set by hand, as this collection is never read from files. They are in
  // place before the station lists are opened and the default view is built.
  writableVariables(c).storedVarCount = writableVariables(c).varCount = 6;
  writableVariables(c).isoVarCount = 6;
  // If the lists cannot be opened, no seed of this function is made, but the run goes on. Once
  // open, they are closed at the end of the function.
  if (!c.openStationLists()) return;
  // Only the settings are written out.
  static_cast<void>(setDefaultMap(viewModel(), c, c.currentStation().picked(), kViewStation, 1, work));
  c.currentStation().picked().append({1, 2, 0.0f, 3});
  // The table is reached by reference and filled before either loop runs, so the configurations
  // and the object blocks below are written with the same objects in it. The legend sets are
  // rebuilt after the last object is created.
  GObjectTable& table = gobjectTable();
  table.create(GO_ANNOTATION, -1, 0, 0, 1, 0, 0, {});
  table.create(GO_SYMBOL, 0, 1, 1, 0, 0, 1, {});
  table.create(GO_POLYGON, 0, 1, 1, 0, 0, 3, {});
  table.create(GO_SYMBOLSET, 0, 2, 2, 0, 0, 2, {});
  table.create(GO_UNITARROW, 0, 2, 2, 1, 0, 1, {});
  table.rebuildLegendSets();
  const struct {
    const char* name;
    int mode;
    bromlet::ByteOrder order;
  } files[] = {{"station_little", kViewStation, bromlet::ByteOrder::Little},
               {"station_big", kViewStation, bromlet::ByteOrder::Big},
               {"scatter_little", kViewScatter, bromlet::ByteOrder::Little}};
  for (const auto& f : files) {
    // Each pass writes the same scratch file, seed.cfg, so it has to be read before the next pass
    // replaces it. A result other than 0 skips this seed instead of storing what an earlier pass
    // left behind.
    if (saveConfiguration(work + "seed", viewModel(), c, c.currentStation().picked(), ViewFlags{f.mode, false}, 0,
                          f.order) != 0)
      continue;
    seed("configuration_file", f.name, readAll(work + "seed.cfg"));
  }
  for (int big = 0; big < 2; ++big) {
    ByteSink out(big ? bromlet::ByteOrder::Big : bromlet::ByteOrder::Little);
    writeGObjectsBinary(out, table, 0);
    // The second byte tells the byte order of the block that follows, 1 for big and 0 for little,
    // and so must match the order given to the sink.
    seed("gobject_block", big ? "big" : "little", std::string{'\x05', static_cast<char>(big)} + out.data());
  }
  c.closeStationLists();
}

}  // namespace

int main(int argc, char** argv) {
  // Both directories are required. A wrong call returns 2, which sets it apart from the 1 of a
  // tool that failed.
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source directory> <seed directory>\n", argv[0]);
    return 2;
  }
  seedRoot = std::string(argv[2]) + "/";
  work = fuzz::scratchDir();
  collectionSeeds("QEL4.0", "little", 5);
  collectionSeeds("QELsol", "big", 4);
  // With no stations this adds only a station-file and a variable-file seed.
  collectionSeeds("QEL4.0", "empty", 0);
  emulationSeeds();
  netCdfSeeds();
  importSeeds();
  whpSeeds();
  woceNetCdfSeeds();
  archiveSeeds();
  textSeeds(argv[1]);
  tableAndGridSeeds();
  viewSeeds();
  return 0;
}
