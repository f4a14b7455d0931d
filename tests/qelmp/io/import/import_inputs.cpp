/*
 * Builds importer inputs as strings, without touching any file. The tab- and comma-separated texts
 * are joined from their fields, while the SD2 and WOA94 records depend on exact character columns.
 * The SD2 helpers all go through sd2, which places texts in a blank record, so a field that is
 * left out reads as blanks.
 */
#include "tests/qelmp/io/import/import_inputs.h"

#include "platform/cnumeric.h"

namespace qel::test {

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
  // The rows of station 12 differ in position and minute, while its expected position and time are
  // those of the first row. Station 13 has a two-digit year, an unpadded hour and an empty flag.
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

std::string sd2(std::initializer_list<std::pair<int, std::string>> fields, char type) {
  std::string r(80, ' ');
  // Columns count from 1 and string indexes from 0: a three-character label at column 18 fills
  // indexes 17 to 19.
  for (const auto& [column, text] : fields) r.replace(static_cast<size_t>(column - 1), text.size(), text);
  r[79] = type;
  return r + "\n";
}

std::string sd2Master(const std::string& position, const std::string& date) {
  // The time is in tenths of an hour: 123 is 12.3 hours, or 12:18.
  return sd2({{3, "31"}, {6, "1234"}, {27, position}, {41, date}, {47, "123"}, {50, "AB"}, {75, "4000"}}, '1');
}

std::string sd2Second(const std::string& label) { return sd2({{18, label}}, '2'); }

std::string sd2Level(const std::string& depth, const std::string& temperature, char temperatureDecimals,
                     const std::string& oxygen) {
  return sd2({{1, depth}, {8, temperature}, {13, std::string(1, temperatureDecimals)}, {33, oxygen}}, '3');
}

std::string woaHeader(const std::string& label, float lat, float lon, int levels, int kind,
                      std::initializer_list<int> codes) {
  std::string h = platform::cformat("%2s%5s%7.3f%8.3f%4d%2d%2d%6s%8s%4d%1d%2d", "US", "12345", lat, lon, 1994, 3,
                                    17, "", label.c_str(), levels, kind, static_cast<int>(codes.size()));
  for (int c : codes) h += platform::cformat("%2d ", c);
  return h + "\n";
}

std::string woaValues(std::initializer_list<std::pair<float, int>> fields) {
  std::string out;
  int i = 0;
  for (const auto& [value, digit] : fields) {
    std::string text = platform::cformat("%7.3f", value);
    // A value must not widen its field, or all later ones shift: 1000 would print as 1000.000,
    // eight characters, and becomes " 1000.0" instead.
    if (text.size() > 7) text = platform::cformat("%7.1f", value);
    out += text + platform::cformat("%1d", digit);
    if (++i % 10 == 0) out += "\n";
  }
  // Closes a partly filled line. Twelve values give lines of ten and two, ten give a single line,
  // and none give an empty string.
  if (i % 10 != 0) out += "\n";
  return out;
}

}  // namespace qel::test
