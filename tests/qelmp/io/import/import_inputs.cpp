#include "tests/qelmp/io/import/import_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/process.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"

namespace qel::test {

namespace fs = std::filesystem;

std::string joaLine(const std::string& ship, const std::string& station, const std::string& lat, const std::string& lon,
                    const std::string& date, const std::vector<std::string>& values) {
  std::string line = "S04\t" + ship + "\t" + station + "\t1\t" + lat + "\t" + lon + "\t" + date + "\t4500";
  for (const std::string& v : values) line += "\t" + v;
  return line + "\n";
}

std::string joaHeader() {
  return "Section\tShip\tStation\tCast\tLatitude\tLongitude\tDate\tBottom\tPRES\tTEMP\tTEMP_FLAG_I\tSALT\n";
}

std::string joaFixture() {
  return joaHeader() + joaLine("3", "12", "-20.5", "-30.25", "15-3-1994 12:30.7", {"10", "5.5", "2", "35.1"}) +
         joaLine("3", "12", "-21", "-31", "15-3-1994 12:31", {"20", "-99", "3", "35.0"}) +
         joaLine("3", "12", "-21", "-31", "15-3-1994 12:31", {"30", "4.25", "4", "-99.5"}) +
         joaLine("3", "13", "-22", "10", "16-3-94 1:05", {"15", "6", "", "34.5"});
}

std::string foreignCsvFixture() {
  return "Station,Lat,Lon,Date,Time,Pressure [dbar],Temp,Sal\n"
         "7,-10.25,-30.5,07/14/1998,09:30,10,5.5,35.1\n"
         "7,-10.25,-30.5,07/14/1998,09:31,20,4.5,35.0\n"
         "8,-11,-31,07/15/1998,11:00,5,6.25,34.8\n";
}

std::string uotProfileCdl(const UotProfile& p) {
  const size_t levels = static_cast<size_t>(std::count(p.depth.begin(), p.depth.end(), ',')) + 1;
  std::string cdl = "netcdf p {\ndimensions:\n  depth = " + std::to_string(levels) + " ;\n";
  if (p.dateAsText) cdl += "  date_len = 8 ;\n";
  cdl += "variables:\n";
  cdl += p.dateAsText ? "  char woce_date(date_len) ;\n" : "  int woce_date ;\n";
  cdl +=
      "  int woce_time ;\n  float longitude ;\n  float latitude ;\n  float depth(depth) ;\n"
      "    depth:units = \"" +
      p.depthUnits + "\" ;\n  float temperature(depth) ;\n";
  if (!p.tempQparm.empty()) cdl += "  short TEMP_qparm(depth) ;\n";
  if (!p.salinity.empty()) cdl += "  float salinity(depth) ;\n";
  cdl += std::string("data:\n  woce_date = ") + (p.dateAsText ? "\"19980301\"" : "19980301") +
         " ;\n  woce_time = 134510 ;\n  longitude = " + p.lon + " ;\n  latitude = " + p.lat +
         " ;\n  depth = " + p.depth + " ;\n  temperature = " + p.temperature + " ;\n";
  if (!p.tempQparm.empty()) cdl += "  TEMP_qparm = " + p.tempQparm + " ;\n";
  if (!p.salinity.empty()) cdl += "  salinity = " + p.salinity + " ;\n";
  return cdl + "}\n";
}

std::string uotArchive(const std::string& dir, const std::string& archive, const std::string& top,
                       const std::vector<UotProfile>& profiles) {
  const std::string source = dir + "/src_" + archive;
  fs::create_directories(source + "/" + top);
  for (const UotProfile& p : profiles) {
    netCdfFromCdl(source + "/" + top, p.file, uotProfileCdl(p));
    fs::remove(source + "/" + top + "/" + p.file + ".cdl");
  }
  const std::string path = dir + "/" + archive;
  const platform::ProcessResult r = platform::runProcess({"tar", "-czf", path, top}, source, true);
  EXPECT_TRUE(r.started && r.exitCode == 0) << "tar failed on " << path;
  return path;
}

}  // namespace qel::test
