#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/support/test_paths.h"

using qel::platform::readTextLines;
using qel::test::TempDir;

TEST(TextFile, EveryLineEndAndAnUnterminatedLastLine) {
  TempDir dir;
  const std::string f = dir.file("t.txt");
  using V = std::vector<std::string>;
  const std::vector<std::pair<std::string, V>> cases = {
      {"a\r\nb\r\n", V{"a", "b"}}, {"a\nb", V{"a", "b"}},  {"a\rb\r", V{"a", "b"}},
      {"a\n\nb\n", V{"a", "", "b"}}, {"", V{}},           {"\r\n", V{""}},
      {"x\r\r\ny", V{"x", "", "y"}},
  };
  for (const auto& [text, lines] : cases) {
    qel::test::writeFile(f, text);
    EXPECT_EQ(readTextLines(f), lines);
  }
  EXPECT_TRUE(readTextLines(dir.file("missing")).empty());
}

TEST(TextFile, LineNumbers) {
  TempDir dir;
  qel::test::writeFile(dir.file("t.txt"), "1\n2\n3");
  qel::platform::LineReader reader(dir.file("t.txt"));
  ASSERT_TRUE(reader.good());
  std::string line;
  while (reader.next(line)) {
  }
  EXPECT_EQ(reader.lineNumber(), 3);
  EXPECT_FALSE(qel::platform::LineReader(dir.file("none")).good());
}
