#pragma once
// Inputs of the WOCE netCDF import tests, made at test time: netCDF files
// from CDL text with ncgen, and their zip and tar wrappers.
#include <string>
#include <vector>

namespace qel::test {

// Writes dir/<name>.cdl and turns it into dir/<name>.nc; returns the .nc path
// (the test fails when ncgen does not succeed).
std::string netCdfFromCdl(const std::string& dir, const std::string& name, const std::string& cdl);

// Zips the files (without their folders) into dir/<zipName>; returns its path.
std::string zipFiles(const std::string& dir, const std::string& zipName, const std::vector<std::string>& files);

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
