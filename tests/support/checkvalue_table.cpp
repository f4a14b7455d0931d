/*
 * Reads tables of published check values from comma-separated text and compares computed values
 * with them. The first line that is neither empty nor a comment names the columns; each later one
 * is kept both as numbers and as its original text under the same row index, so a failure can
 * quote it. Values are looked up by column name, and the comparison hands the function under test
 * one row at a time.
 */
#include "tests/support/checkvalue_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/cnumeric.h"

namespace qel::test {
namespace {

// An empty field between two commas is kept, but a comma at the end adds none: "1,,2" gives three
// fields and "1,2," gives two.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

}  // namespace

bool CheckTable::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = "cannot open " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so a Windows line end leaves a carriage return, which
    // would otherwise become part of the last column name or number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = splitFields(line);
    if (columns_.empty()) {
      columns_ = fields;
      continue;
    }
    if (fields.size() != columns_.size()) {
      error_ = path + ": row of another width: " + line;
      return false;
    }
    std::vector<double> row(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!qel::platform::parseDouble(fields[i], row[i])) {
        error_ = path + ": not a number in row: " + line;
        return false;
      }
    }
    rows_.push_back(std::move(row));
    texts_.push_back(line);
  }
  if (columns_.empty()) error_ = path + ": no header line";
  return !columns_.empty();
}

double CheckTable::value(size_t row, const std::string& column) const {
  const auto it = std::find(columns_.begin(), columns_.end(), column);
  if (it == columns_.end()) {
    ADD_FAILURE() << "check table has no column " << column;
    return 0.0;
  }
  // The row must be below rowCount(); only the column name is checked.
  return rows_[row][static_cast<size_t>(it - columns_.begin())];
}

void expectEveryRowNear(const CheckTable& table, const std::string& expectedColumn, double tolerance,
                        const std::function<double(const CheckRow&)>& compute) {
  for (size_t i = 0; i < table.rowCount(); ++i) {
    const CheckRow row(table, i);
    const double actual = compute(row);
    const double expected = row[expectedColumn];
    // The tolerance is absolute and its limit still passes. A NaN fails, since no comparison with
    // it is true, and the loop goes on so that every bad row is reported.
    EXPECT_LE(std::abs(actual - expected), tolerance)
        << std::setprecision(12) << "row " << i + 1 << " (" << table.rowText(i) << "): computed " << actual << ", published " << expected
        << ", difference " << actual - expected;
  }
}

std::vector<std::vector<double>> checkTableRows(const std::string& path) {
  CheckTable table;
  if (!table.read(path)) {
    ADD_FAILURE() << table.error();
    return {};
  }
  std::vector<std::vector<double>> rows;
  for (size_t i = 0; i < table.rowCount(); ++i) rows.push_back(table.row(i));
  return rows;
}

}  // namespace qel::test
