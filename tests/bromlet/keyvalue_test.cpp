/*
 * Checks how ExtractRHS cuts the value out of a key=value line, both into a separate buffer and in
 * place.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "bromlet/keyvalue.h"

using namespace bromlet;

TEST(ExtractRHS, TextAfterTheFirstEqualsSignWithoutTheLineBreak) {
  struct Case {
    const char* line;
    const char* want;
  };
  const Case cases[] = {
      {"Palette = default.pal\n", " default.pal"},  // the blank after "=" stays
      {"a=b=c\r\n", "b=c"},
      {"key=  value  ", "  value  "},
      {"key=\n", ""},
      {"no assignment here\n", ""},
      {"=", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    // With no zero byte left in the buffer, even an empty result has to come with its own
    // terminator.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ExtractRHS(out, c.line), out);
    EXPECT_STREQ(out, c.want) << c.line;
  }
}

TEST(ExtractRHS, OutputMayBeTheLineItself) {
  char line[] = "Width = 12\n";
  ExtractRHS(line, line);
  EXPECT_STREQ(line, " 12");
}
