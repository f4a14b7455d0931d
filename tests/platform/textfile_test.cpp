#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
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

// atEnd looks ahead without taking a line, also where the next line starts
// in the next block of a file read in blocks, and on a caller's stream.
TEST(TextFile, AtEndTellsWhetherALineFollows) {
  TempDir dir;
  const std::string longLine(70 * 1024, 'x');
  qel::test::writeFile(dir.file("t.txt"), "a\n" + longLine + "\nlast");
  qel::platform::LineReader reader(dir.file("t.txt"));
  std::string line;
  for (const std::string& expected : {std::string("a"), longLine, std::string("last")}) {
    EXPECT_FALSE(reader.atEnd());
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, expected);
  }
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.next(line));

  std::FILE* stream = std::fopen(dir.file("t.txt").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  {
    qel::platform::LineReader fromStream(stream);
    ASSERT_TRUE(fromStream.next(line));
    EXPECT_FALSE(fromStream.atEnd());
    ASSERT_TRUE(fromStream.next(line));
    ASSERT_TRUE(fromStream.next(line));
    EXPECT_TRUE(fromStream.atEnd());
  }
  std::fclose(stream);
  EXPECT_TRUE(qel::platform::LineReader(dir.file("none")).atEnd());
}

// Files are read in a small first block and then in large ones: a line end
// may fall on either side of each block boundary, a CR LF may be cut in two,
// and a line may span both kinds of block.
TEST(TextFile, LinesAcrossTheBlockBoundaries) {
  TempDir dir;
  const std::string f = dir.file("t.txt");
  for (const size_t boundary : {size_t{4096}, size_t{4096 + 65536}}) {
    for (const size_t crAt : {boundary - 2, boundary - 1, boundary, boundary + 1}) {
      for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::Message() << boundary << " " << crAt << " " << (end[1] ? "CRLF" : end));
        // Lines of 99 characters up to the line end at crAt, then its end,
        // then a few lines more.
        std::vector<std::string> lines;
        std::string text;
        while (text.size() + 100 <= crAt) {
          lines.push_back(std::string(99, static_cast<char>('a' + lines.size() % 26)));
          text += lines.back() + "\n";
        }
        lines.push_back(std::string(crAt - text.size(), 'z'));
        text += lines.back() + end;
        for (const char* more : {"after", "", "last"}) {
          lines.push_back(more);
          text += std::string(more) + "\n";
        }
        qel::test::writeFile(f, text);
        EXPECT_EQ(readTextLines(f), lines);
      }
    }
  }
}
