#pragma once
// Inputs of the WOCE netCDF import tests, made at test time: netCDF files
// from CDL text with ncgen, and their zip and tar wrappers.
#include <string>
#include <vector>

namespace qel {
class RStation;
}

namespace qel::test {

// Writes dir/<name>.cdl and turns it into dir/<name>.nc; returns the .nc path
// (the test fails when ncgen does not succeed).
std::string netCdfFromCdl(const std::string& dir, const std::string& name, const std::string& cdl);

// Zips the files (without their folders) into dir/<zipName>; returns its path.
std::string zipFiles(const std::string& dir, const std::string& zipName, const std::vector<std::string>& files);

// One netCDF profile of the profiling-float and upper-ocean thermal
// archives: levels along one dimension, temperature and salinity with
// quality codes, woce_date 19980301, woce_time 134510 and a position.
struct NetCdfProfile {
  std::string file;    // name without ".nc"
  std::string levels;  // CDL data of the levels
  std::string units = "meters";  // the levels' units attribute; empty: none
  std::string temperature;
  std::string tempQparm;  // empty: no quality variable
  std::string salinity;   // empty: no salinity variable
  std::string lon = "-30.5";
  std::string lat = "30";
  bool dateAsText = false;  // woce_date as text instead of int
  std::string levelName = "depth";  // the profiling floats': "pressure"
  std::string globals{};            // CDL lines of global attributes
};
std::string profileCdl(const NetCdfProfile& profile);

// dir/<archive> (a tar.gz) holding the directory top/ with the profiles.
std::string profileArchive(const std::string& dir, const std::string& archive, const std::string& top,
                           const std::vector<NetCdfProfile>& profiles);

// The header of a station read from a profile of the default date and
// position: type "C", 329.5 E 30 N, 1 March 1998 13:45 (the seconds
// dropped), bottom depth 0.
void expectProfileHeader(const RStation& station);
// Variable 1 of a station whose levels were the pressures 500, 5000 and
// 10000 dbar at 30 N: the published UNESCO (1983) depths, the deepest
// sample depth the last.
void expectUnescoDepthsAt30N(const RStation& station);

// Removes the first occurrence of text (the test fails when there is none).
void eraseText(std::string& cdl, const std::string& text);

// Record i of a series at ten-minute steps from 1998-07-01 00:00 (steps that
// stay apart as float days since 1900): its date (yyyymmdd), its time
// (hhmmss) and its days since 1900-01-01 00:00.
std::string seriesDate(size_t i);
std::string seriesTime(size_t i);
double seriesDays1900(size_t i);

// "a, b, c" of count numbers made by value(i).
template <typename F>
std::string cdlList(size_t count, F value) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += ", ";
    text += value(i);
  }
  return text;
}

}  // namespace qel::test
