/*
 * Checks that fileTypeFromName picks the kind from a name's ending in either letter case: an empty
 * name gives kFileNone, an unlisted ending such as .dat kFileOther, and a.nc.txt goes by its .txt.
 */
#include <gtest/gtest.h>

#include "qelmp/collection/file_kinds.h"

using namespace qel;

TEST(FileKinds, TheFirstEndingFoundDecidesInAnyCase) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"", kFileNone},       {"a.var", kFileCollection}, {"A.VAR", kFileCollection}, {"a.ol", kFileWoa94},
      {"a.q3x", kFileQ3x},   {"a.q4x", kFileQ4x},        {"a.sum", kFileWhpSummary},        {"a.txt", kFileSpreadsheet},
      {"a.nc", kFileNetCdf}, {"a.CDF", kFileNetCdf},     {"a.nc.txt", kFileSpreadsheet},    {"a.dat", kFileOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fileTypeFromName(c.name), c.kind);
  }
}
