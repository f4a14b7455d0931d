// Splitting WHP exchange rows into their comma-separated fields: the rows
// are tested several characters at a time, so commas are placed at every
// offset of such a group, next to one another, at both ends of the row and
// beside characters that differ from a comma by one bit.
#include "qelmp/io/import/whp_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace qel::whp {
namespace {

// The fields as the plainest reading of the row gives them.
std::vector<std::string_view> fieldsOneByOne(std::string_view row) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] != ',') continue;
    fields.push_back(row.substr(from, i - from));
    from = i + 1;
  }
  fields.push_back(row.substr(from));
  return fields;
}

TEST(WhpFieldSplitting, GivesEveryFieldWhereverTheCommasFall) {
  std::vector<std::string> rows = {"", ",", ",,", "abc", "33RR20080204,I06S,1,1,20080211,2207,-33.2152,28.0528",
                                   "-999,-999,-999,-999,-999,-999,-999,-999,-999,", ",leading,and,trailing,",
                                   // 0x2d '-', 0x2e '.', 0xac and 0x0c: one bit from a comma.
                                   "a-b.c\xac" "d\x0c" "e,f-,-g,\xac,\x0c,.,"};
  // A comma at each offset of a long row, and two commas at each pair of offsets.
  for (size_t i = 0; i < 24; ++i) {
    std::string row(24, 'x');
    row[i] = ',';
    rows.push_back(row);
    for (size_t j = i + 1; j < 24; ++j) {
      std::string two = row;
      two[j] = ',';
      rows.push_back(two);
    }
  }
  std::vector<std::string_view> fields;
  for (const std::string& row : rows) {
    splitFields(row, fields);
    EXPECT_EQ(fields, fieldsOneByOne(row)) << "row \"" << row << "\"";
  }
  // The fields are views of the row itself.
  const std::string row = "12.5,,-999,2";
  splitFields(row, fields);
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[2].data(), row.data() + 6);
}

// TIME holds hhmm as a number: the published files drop its leading zeros
// (P16C's station 293 was taken at "19", 00:19; station 294 at "704", 07:04).
TEST(WhpTime, HoursAndMinutesOfHhmmWithOrWithoutLeadingZeros) {
  const struct {
    const char* field;
    int hour, minute;
  } cases[] = {{"0937", 9, 37}, {"19", 0, 19}, {"704", 7, 4}, {"2359", 23, 59}, {"0", 0, 0}, {" 1352", 13, 52}};
  for (const auto& c : cases) {
    int hour = -1, minute = -1;
    ASSERT_TRUE(readTime(c.field, hour, minute)) << c.field;
    EXPECT_EQ(hour, c.hour) << c.field;
    EXPECT_EQ(minute, c.minute) << c.field;
  }
  int hour = -1, minute = -1;
  EXPECT_FALSE(readTime("", hour, minute));
}

}  // namespace
}  // namespace qel::whp
