#pragma once
// The casts of a public WHP bottle file, read on their own: what tests of
// the views compare the drawn or found stations with.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/qelmp/mainwin/window/collection_maker.h"

namespace qel::test {

struct CastPosition {
  float lon;
  float lat;
};

// The position of every cast (station and cast number) of a WHP bottle
// file, in the order of station and cast labels.
inline std::vector<CastPosition> castPositions(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> columns;
  std::map<std::pair<std::string, std::string>, CastPosition> casts;
  const auto fields = [](const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string f; std::getline(s, f, ',');) {
      const size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(" \r");
      out.push_back(a == std::string::npos ? std::string() : f.substr(a, b - a + 1));
    }
    return out;
  };
  bool units = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("BOTTLE", 0) == 0) continue;
    if (line.rfind("END_DATA", 0) == 0) break;
    if (columns.empty()) {
      columns = fields(line);
      units = true;
      continue;
    }
    if (std::exchange(units, false)) continue;
    std::map<std::string, std::string> row;
    const std::vector<std::string> values = fields(line);
    for (size_t i = 0; i < columns.size() && i < values.size(); ++i) row[columns[i]] = values[i];
    casts[{row["STNNBR"], row["CASTNO"]}] = {std::stof(row["LONGITUDE"]), std::stof(row["LATITUDE"])};
  }
  std::vector<CastPosition> out;
  for (const auto& [cast, position] : casts) out.push_back(position);
  return out;
}

}  // namespace qel::test
