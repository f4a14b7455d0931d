/*
 * Makes the input files of the WOCE import tests by running ncgen, zip and tar, and checks the
 * stations read from them. CDL text is written to disk and compiled to netCDF, and the results are
 * then packed into archives, so these tools must be installed where the tests run. The series
 * functions derive the date, time and day number of a record from one start day and one step,
 * which keeps the three consistent. A failing tool marks the test as failed, but the path is still
 * returned.
 */
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bromlet/constants.h"
#include "platform/process.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "tests/support/test_paths.h"

namespace qel::test {

std::string netCdfFromCdl(const std::string& dir, const std::string& name, const std::string& cdl) {
  const std::string cdlPath = dir + "/" + name + ".cdl";
  const std::string ncPath = dir + "/" + name + ".nc";
  writeFile(cdlPath, cdl);
  const platform::ProcessResult r = platform::runProcess({"ncgen", "-o", ncPath, cdlPath}, dir, true);
  // The ASSERT macros of googletest need a function returning void, so this is an EXPECT and the
  // caller goes on with the path even after a failure.
  EXPECT_TRUE(r.started && !r.crashed && r.exitCode == 0) << "ncgen failed on " << cdlPath;
  return ncPath;
}

std::string zipFiles(const std::string& dir, const std::string& zipName, const std::vector<std::string>& files) {
  const std::string zipPath = dir + "/" + zipName;
  // -j stores the bare file names and -q keeps zip quiet. An existing archive of this name would
  // be added to, not replaced.
  std::vector<std::string> args{"zip", "-q", "-j", zipPath};
  args.insert(args.end(), files.begin(), files.end());
  const platform::ProcessResult r = platform::runProcess(args, dir, true);
  EXPECT_TRUE(r.started && !r.crashed && r.exitCode == 0) << "zip failed on " << zipPath;
  return zipPath;
}

namespace {
constexpr std::chrono::sys_days kSeriesStart{std::chrono::year{1998} / std::chrono::July / 1};
constexpr size_t kStepMinutes = 10;
}

std::string seriesDate(size_t i) {
  // Integer division gives whole days: record 143 is 1430 minutes in and still on 1 July, record
  // 144 is 1440 minutes in and on 2 July.
  const std::chrono::year_month_day d{kSeriesStart + std::chrono::days{static_cast<int>(i * kStepMinutes / 1440)}};
  return std::to_string(static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
                        static_cast<int>(static_cast<unsigned>(d.day())));
}

std::string seriesTime(size_t i) {
  // Minutes since midnight. Record 81 is at 810 minutes, 13:30, and gives "133000"; record 1 gives
  // "1000", 00:10:00 without its leading zeros.
  const size_t m = i * kStepMinutes % 1440;
  return std::to_string((m / 60) * 10000 + (m % 60) * 100);
}

double seriesDays1900(size_t i) {
  constexpr std::chrono::sys_days start1900{std::chrono::year{1900} / std::chrono::January / 1};
  // No remainder is taken here, so the value keeps growing over midnight: record 0 is day 35975
  // and record 144 is 35976.
  return static_cast<double>((kSeriesStart - start1900).count()) + static_cast<double>(i * kStepMinutes) / 1440.0;
}

std::string profileCdl(const NetCdfProfile& p) {
  // One more than the commas: "500, 5000, 10000" has two and gives three levels. An empty list
  // would still count as one.
  const size_t levels = static_cast<size_t>(std::count(p.levels.begin(), p.levels.end(), ',')) + 1;
  // The dimension and the variable share this name, which makes the levels a netCDF coordinate
  // variable.
  const std::string& z = p.levelName;
  std::string cdl = "netcdf p {\ndimensions:\n  " + z + " = " + std::to_string(levels) + " ;\n";
  if (p.dateAsText) cdl += "  date_len = 8 ;\n";
  cdl += "variables:\n";
  cdl += p.dateAsText ? "  char woce_date(date_len) ;\n" : "  int woce_date ;\n";
  cdl += "  int woce_time ;\n  float longitude ;\n  float latitude ;\n  float " + z + "(" + z + ") ;\n";
  if (!p.units.empty()) cdl += "    " + z + ":units = \"" + p.units + "\" ;\n";
  cdl += "  float temperature(" + z + ") ;\n";
  if (!p.tempQparm.empty()) cdl += "  short TEMP_qparm(" + z + ") ;\n";
  if (!p.salinity.empty()) cdl += "  float salinity(" + z + ") ;\n";
  cdl += p.globals + "data:\n  woce_date = " + (p.dateAsText ? "\"19980301\"" : "19980301") +
         " ;\n  woce_time = 134510 ;\n  longitude = " + p.lon + " ;\n  latitude = " + p.lat + " ;\n  " + z + " = " +
         p.levels + " ;\n  temperature = " + p.temperature + " ;\n";
  if (!p.tempQparm.empty()) cdl += "  TEMP_qparm = " + p.tempQparm + " ;\n";
  if (!p.salinity.empty()) cdl += "  salinity = " + p.salinity + " ;\n";
  return cdl + "}\n";
}

std::string profileArchive(const std::string& dir, const std::string& archive, const std::string& top,
                           const std::vector<NetCdfProfile>& profiles) {
  namespace fs = std::filesystem;
  const std::string source = dir + "/src_" + archive;
  fs::create_directories(source + "/" + top);
  for (const NetCdfProfile& p : profiles) {
    netCdfFromCdl(source + "/" + top, p.file, profileCdl(p));
    // Only the netCDF files should end up in the archive, so the CDL text is removed before tar
    // packs the folder.
    fs::remove(source + "/" + top + "/" + p.file + ".cdl");
  }
  const std::string path = dir + "/" + archive;
  // Run from the source folder, so that the paths inside the archive begin with top/ and not with
  // the test's own folder.
  const platform::ProcessResult r = platform::runProcess({"tar", "-czf", path, top}, source, true);
  EXPECT_TRUE(r.started && r.exitCode == 0) << "tar failed on " << path;
  return path;
}

void expectProfileHeader(const RStation& st) {
  const StationHeader& h = st.header;
  EXPECT_STREQ(h.type, "C");
  EXPECT_FLOAT_EQ(h.lon, 329.5f);
  EXPECT_FLOAT_EQ(h.lat, 30.0f);
  EXPECT_EQ(h.year, 1998);
  EXPECT_EQ(h.month, 3);
  EXPECT_EQ(h.day, 1);
  EXPECT_EQ(h.hour, 13);
  EXPECT_EQ(h.minute, 45) << "the seconds are dropped";
  EXPECT_FLOAT_EQ(h.bottomDepth, 0.0f);
}

void expectUnescoDepthsAt30N(const RStation& st) {
  // A failed ASSERT leaves this function but not the test that called it; the check keeps the
  // lines below from reading levels that are not there.
  ASSERT_EQ(st.count[1], 3);
  EXPECT_NEAR(st.getValue(1, 0, bromlet::xmiss), 496.00f, 0.01f);
  EXPECT_NEAR(st.getValue(1, 1, bromlet::xmiss), 4908.56f, 0.01f);
  EXPECT_NEAR(st.getValue(1, 2, bromlet::xmiss), 9712.65f, 0.01f);
  EXPECT_NEAR(st.header.deepestDepth, 9712.65f, 0.01f);
}

void eraseText(std::string& cdl, const std::string& text) {
  const size_t at = cdl.find(text);
  // Without this stop, erase() would throw std::out_of_range for a position of npos.
  ASSERT_NE(at, std::string::npos) << text;
  cdl.erase(at, text.size());
}

}  // namespace qel::test
