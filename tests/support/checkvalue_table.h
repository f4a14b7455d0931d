#pragma once
// Published check-value tables (CSV: '#' comment lines, a header line with
// the column names, then rows of numbers) and a row-by-row comparison that
// reports row, inputs, computed and published value and their difference.
#include <functional>
#include <string>
#include <vector>

namespace qel::test {

class CheckTable {
 public:
  // Reads the table; false (with the reason in error()) when the file cannot
  // be read or a row is not all numbers of the header's width.
  bool read(const std::string& path);
  const std::string& error() const { return error_; }
  size_t rowCount() const { return rows_.size(); }
  // Value of a named column in row i; fails the test when there is no such column.
  double value(size_t row, const std::string& column) const;
  const std::string& rowText(size_t row) const { return texts_[row]; }
  // All values of row i, in column order.
  const std::vector<double>& row(size_t i) const { return rows_[i]; }

 private:
  std::vector<std::string> columns_;
  std::vector<std::vector<double>> rows_;
  std::vector<std::string> texts_;
  std::string error_;
};

// The rows of a table in column order; fails the calling test (and gives no
// rows) when the table cannot be read.
std::vector<std::vector<double>> checkTableRows(const std::string& path);

// One row of a table, handed to the function under test.
class CheckRow {
 public:
  CheckRow(const CheckTable& table, size_t row) : table_(table), row_(row) {}
  double operator[](const std::string& column) const { return table_.value(row_, column); }

 private:
  const CheckTable& table_;
  size_t row_;
};

// Every row: |compute(row) - row[expectedColumn]| <= tolerance.
void expectEveryRowNear(const CheckTable& table, const std::string& expectedColumn, double tolerance,
                        const std::function<double(const CheckRow&)>& compute);

}  // namespace qel::test
