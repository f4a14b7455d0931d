// The key of an inventory record: two labels and types give one key
// exactly when their texts, up to their ends, are the same, whatever lies
// in the fields after the ends and wherever within the words an end falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/collection/inventory_builder.h"
#include "qelmp/collection/station_header.h"

namespace qel::test {
namespace {

// A header's label and type fields as a file may hold them: the text, its
// terminator, then leftovers of an older text.
struct Fields {
  char label[21];
  char type[2];
};
Fields fields(const std::string& label, const std::string& type, char leftover) {
  Fields f;
  std::memset(f.label, leftover, sizeof f.label);
  std::memset(f.type, leftover, sizeof f.type);
  std::memcpy(f.label, label.data(), std::min(label.size(), sizeof f.label - 1));
  f.label[std::min(label.size(), sizeof f.label - 1)] = '\0';
  f.label[sizeof f.label - 1] = '\0';
  std::memcpy(f.type, type.data(), std::min(type.size(), sizeof f.type - 1));
  f.type[std::min(type.size(), sizeof f.type - 1)] = '\0';
  return f;
}

TEST(CruiseKey, EqualExactlyForTheSameTextsUpToTheirEnds) {
  // Labels ending in each word of the key and at the field's last byte.
  const std::vector<std::string> labels{"", "A", "A24", "CRUISE1", "CRUISE12", "CRUISE123", "ABCDEFGHIJKLMNO",
                                        "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQRS",
                                        "ABCDEFGHIJKLMNOPQRST"};
  const std::vector<std::string> types{"", "B", "C"};
  std::vector<std::pair<std::string, std::string>> texts;
  for (const std::string& label : labels)
    for (const std::string& type : types) texts.emplace_back(label, type);
  for (const auto& [labelA, typeA] : texts) {
    for (const auto& [labelB, typeB] : texts) {
      const Fields a = fields(labelA, typeA, 'x');
      const Fields b = fields(labelB, typeB, '\x7f');
      const CruiseKey keyA = cruiseKey(a.label, a.type);
      const CruiseKey keyB = cruiseKey(b.label, b.type);
      const bool same = labelA == labelB && typeA == typeB;
      EXPECT_EQ(keyA == keyB, same) << "'" << labelA << "' '" << typeA << "' / '" << labelB << "' '" << typeB << "'";
      if (same) {
        EXPECT_EQ(CruiseKeyHash{}(keyA), CruiseKeyHash{}(keyB));
      }
    }
  }
}

}  // namespace
}  // namespace qel::test
