#pragma once
// Inputs of the importers that have no public sample here, written at test
// time from the formats' descriptions: JOA spreadsheets, foreign
// spreadsheets, NODC SD2 records and WOA94 stations.
#include <initializer_list>
#include <string>
#include <utility>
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

// An 80-column SD2 record: the texts at their columns (from 1), the type in column 80.
std::string sd2(std::initializer_list<std::pair<int, std::string>> fields, char type);
// A master record (cruise "31AB1234", position "S12305W045150" for 12 deg
// 30.5 min S, 45 deg 15.0 min W, date yymmdd, 12:18, bottom 4000 m), the
// second record with the station label, and a level record.
std::string sd2Master(const std::string& position = "S12305W045150", const std::string& date = "850612");
std::string sd2Second(const std::string& label);
std::string sd2Level(const std::string& depth, const std::string& temperature = "", char temperatureDecimals = ' ',
                     const std::string& oxygen = "");

// A WOA94 station header (cruise "US_12345", 17 March 1994): label,
// position, number of levels, level kind (0 observed depths) and codes.
std::string woaHeader(const std::string& label, float lat, float lon, int levels, int kind,
                      std::initializer_list<int> codes);
// Value lines: 8-character fields (value %7.3f and its quality digit), ten a line.
std::string woaValues(std::initializer_list<std::pair<float, int>> fields);

}  // namespace qel::test
