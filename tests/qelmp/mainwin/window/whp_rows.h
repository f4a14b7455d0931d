#pragma once
// The data rows of a WHP bottle exchange file read as plain text, each
// field by its column name: what the file says, for tests to hold the
// program's pictures and exports against.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qel::test {

class WhpRows {
 public:
  explicit WhpRows(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the file's stamp
    bool unitsSkipped = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("END_DATA", 0) == 0) break;
      if (names_.empty()) {
        names_ = fields(line);
      } else if (!unitsSkipped) {
        unitsSkipped = true;
      } else {
        rows_.push_back(fields(line));
      }
    }
  }

  size_t size() const { return rows_.size(); }
  // The field of the named column in row r, trimmed; "" when there is none.
  std::string text(size_t r, const std::string& name) const {
    const auto at = std::find(names_.begin(), names_.end(), name);
    const size_t c = static_cast<size_t>(at - names_.begin());
    return at == names_.end() || c >= rows_[r].size() ? std::string() : rows_[r][c];
  }
  // The number in the named column of row r; -999 (the file's missing
  // value) when the field is empty or no number.
  double value(size_t r, const std::string& name) const {
    std::istringstream field(text(r, name));
    double v = -999.0;
    return field >> v ? v : -999.0;
  }

 private:
  static std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) {
      const size_t first = field.find_first_not_of(' ');
      const size_t last = field.find_last_not_of(' ');
      out.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
    }
    return out;
  }

  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> rows_;
};

// Temperatures by station label, each station's in ascending order.
using StationTemperatures = std::map<std::string, std::vector<double>>;

// The file's: every CTDTMP it gives.
inline StationTemperatures fileTemperatures(const WhpRows& rows) {
  StationTemperatures t;
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows.value(r, "CTDTMP") != -999.0) t[rows.text(r, "STNNBR")].push_back(rows.value(r, "CTDTMP"));
  for (auto& [station, values] : t) std::sort(values.begin(), values.end());
  return t;
}

}  // namespace qel::test
