#pragma once
// Inputs of the importers that have no public sample here, written at test
// time from the formats' descriptions: JOA spreadsheets, foreign
// spreadsheets, and upper-ocean thermal archives (netCDF profiles from CDL
// through ncgen, packed with tar and gzip).
#include <string>
#include <vector>

namespace qel::test {

// A JOA spreadsheet line: the eight station columns, then the variables.
std::string joaLine(const std::string& ship, const std::string& station, const std::string& lat, const std::string& lon,
                    const std::string& date, const std::vector<std::string>& values);
// Header line with the variable columns PRES, TEMP, TEMP_FLAG_I and SALT.
std::string joaHeader();
// Two stations of the header's columns: "12" (3 rows at -20.5/-30.25, on
// 15 March 1994 12:30, a missing temperature, flags 2, 3, 4) and "13" (1 row).
std::string joaFixture();

// A comma-separated CTD export of two stations whose column names the
// import does not know: Station, Lat, Lon, Date (mm/dd/yyyy), Time,
// "Pressure [dbar]", Temp, Sal.
std::string foreignCsvFixture();

struct UotProfile {
  std::string file;   // name without ".nc"
  std::string depth;  // CDL data of the levels
  std::string depthUnits = "meters";
  std::string temperature;
  std::string tempQparm;  // empty: no quality variable
  std::string salinity;   // empty: no salinity variable
  std::string lon = "-30.5";
  std::string lat = "30";
  bool dateAsText = false;  // woce_date as text instead of int
};
std::string uotProfileCdl(const UotProfile& profile);

// dir/<archive> (a ".tgz") holding the directory top/ with the profiles.
std::string uotArchive(const std::string& dir, const std::string& archive, const std::string& top,
                       const std::vector<UotProfile>& profiles);

}  // namespace qel::test
