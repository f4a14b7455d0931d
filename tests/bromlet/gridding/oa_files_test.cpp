// Objective-analysis files: the exact text of each writer, round trips,
// loading a set ready for estimation, and malformed files that must be
// refused without touching the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/oa_files.h"
#include "bromlet/objective_analysis.h"
#include "tests/bromlet/gridding/oa_test_sets.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using gridding_test::EvenAxis;
using gridding_test::Point;
using qel::test::readFile;
using qel::test::TempDir;
using qel::test::writeFile;

namespace {

// A 3 x 2 set with titles, ranges and points; field and relError numbered.
OASet smallSet() {
  OASet set = gridding_test::preparedSet(EvenAxis{0.0f, 10.0f, 3, 4.0f}, EvenAxis{-1.0f, 1.0f, 2, 0.5f},
                                         {{1.5f, 0.25f, 12.5f, 0.1f}, {7, -0.5f, xmiss, 1}, {9, 1, 3, 2, false}});
  for (int k = 0; k < 6; ++k) {
    set.field[k] = 10.0f + k;
    set.relError[k] = 0.5f * k;
  }
  std::strcpy(set.title, "Temperature [deg C]");
  std::strcpy(set.xtitle, "Distance [km]");
  std::strcpy(set.ytitle, "Depth");
  set.xmin = 0;
  set.xmax = 27;
  set.ymin = 27;
  set.ymax = 0;
  set.xslen = 20;
  set.xof = 2.5f;
  set.yslen = 12;
  set.yof = 3;
  return set;
}

class OAFiles : public testing::Test {
 protected:
  std::string base() const { return dir.file("set"); }
  TempDir dir;
};

}  // namespace

TEST_F(OAFiles, PointsFileHoldsOneLinePerPoint) {
  const OASet set = smallSet();
  ASSERT_EQ(OAWriteData(base().c_str(), &set, 0), 0);
  // The points in their tile order (rows from the bottom); the flagged-off
  // point is left out, the one with a missing value is in use.
  EXPECT_EQ(readFile(base() + ".oai"), "7 -0.5 -1e+10 1\n1.5 0.25 12.5 0.1\n");
  ASSERT_EQ(OAWriteData(base().c_str(), &set, 1), 0);
  EXPECT_EQ(readFile(base() + ".oai"), "7 -0.5 -1e+10 1\n1.5 0.25 12.5 0.1\n9 1 3 2\n");
  EXPECT_EQ(OAWriteData(dir.file("missing/set").c_str(), &set, 1), 1);
}

TEST_F(OAFiles, LoadingPointsFlagsMissingValuesAndGuardsTheWeight) {
  // Numbers in groups of four whatever the line breaks, CR LF line ends, a
  // trailing empty line, a last line without its line end.
  writeFile(base() + ".oai", "1 2 3 0.5\r\n4 5\r\n-1e+10 1\r\n7 8 9 0\r\n\r\n10 11 12 2");
  OASet set;
  set.xAxis.nNodes = 4;  // loading points keeps the rest of the set
  ASSERT_EQ(OALoadData(base().c_str(), &set), 4);
  EXPECT_EQ(set.nPoints, 4);
  EXPECT_EQ(set.capacity, 4);
  EXPECT_EQ(set.xAxis.nNodes, 4);
  EXPECT_EQ(set.x, (std::vector<float>{1, 4, 7, 10}));
  EXPECT_EQ(set.xScaled, set.x);
  EXPECT_EQ(set.yScaled, (std::vector<float>{2, 5, 8, 11}));
  EXPECT_EQ(set.inUse, (std::vector<uint8_t>{1, 0, 1, 1}));
  // An error of 0 would weigh the point infinitely; it counts with weight 1.
  EXPECT_EQ(set.weight, (std::vector<float>{2, 1, 1, 0.5f}));
  EXPECT_EQ(set.error[2], 0.0f);

  writeFile(base() + ".oai", "1 2 3\n");  // no complete point
  EXPECT_EQ(OALoadData(base().c_str(), &set), 0);
  EXPECT_EQ(set.nPoints, 4);
  EXPECT_EQ(OALoadData(dir.file("none").c_str(), &set), 0);
}

TEST_F(OAFiles, FieldFileWritesNodesSixAndValuesFivePerLine) {
  const OASet set = smallSet();
  ASSERT_EQ(OAWriteField(base().c_str(), &set), 0);
  EXPECT_EQ(readFile(base() + ".oao"),
            "0\n3 2\n"
            " 0 5 10\n"
            " -1 1\n"
            " 10 11 12 13 14\n 15\n"
            " 0 0.5 1 1.5 2\n 2.5\n");
  // Twelve nodes end their block with an empty line.
  OASet wide = gridding_test::preparedSet(EvenAxis{0.0f, 11.0f, 12, 1.0f}, EvenAxis{0.0f, 0.0f, 1, 1.0f}, {});
  ASSERT_EQ(OAWriteField(base().c_str(), &wide), 0);
  const std::string prefix = "0\n12 1\n 0 1 2 3 4 5\n 6 7 8 9 10 11\n\n 0\n 0 0 0";
  EXPECT_EQ(readFile(base() + ".oao").substr(0, prefix.size()), prefix);
}

TEST_F(OAFiles, FieldFileReadsBackIntoFieldAndSpread) {
  const OASet written = smallSet();
  ASSERT_EQ(OAWriteField(base().c_str(), &written), 0);
  OASet set = smallSet();
  std::fill(set.field.begin(), set.field.end(), 0.0f);
  ASSERT_EQ(OALoadField(base().c_str(), &set), 0);
  EXPECT_EQ(set.field, written.field);
  EXPECT_EQ(set.spread, written.relError);  // the second block goes to spread
  EXPECT_EQ(set.xAxis.nodes, written.xAxis.nodes);
  EXPECT_EQ(set.xAxis.lengths, written.xAxis.lengths);  // same counts: lengths kept

  // Other sizes (and groups to skip, negative sizes): the axes take the new
  // counts with all their arrays.
  writeFile(base() + ".oao", "1\n9 9 9 9 9 9\n-2 -1\n 4 6\n 3\n 1 2\n 0.1 0.2\n");
  ASSERT_EQ(OALoadField(base().c_str(), &set), 0);
  EXPECT_EQ(set.xAxis.nNodes, 2);
  EXPECT_EQ(set.yAxis.nNodes, 1);
  EXPECT_EQ(set.xAxis.nodes, (std::vector<float>{4, 6}));
  EXPECT_EQ(set.xAxis.scaledNodes.size(), 2u);
  EXPECT_EQ(set.xAxis.lengths.size(), 2u);
  EXPECT_EQ(set.yAxis.nodes, (std::vector<float>{3}));
  EXPECT_EQ(set.field, (std::vector<float>{1, 2}));
  EXPECT_EQ(set.spread, (std::vector<float>{0.1f, 0.2f}));
  EXPECT_EQ(set.relError.size(), 2u);
}

TEST_F(OAFiles, MalformedFieldFilesAreRefusedWithoutChangingTheSet) {
  const char* files[] = {
      "",                                      // no count
      "x\n1 1\n 0\n 0\n 1\n 1\n",              // count not a number
      "2\n1 2 3 4 5 6\n",                      // groups to skip missing
      "2147483647\n1 1\n",                     // more groups than the file can hold
      "0\n2\n",                                // one size
      "0\n0 3\n",                              // no columns
      "0\n-2147483648 1\n 0\n",                // a size with no positive counterpart
      "0\n100000 100000\n 1 2\n",              // sizes far beyond the file
      "0\n2 1\n 0 1\n 5\n 1 2\n 3\n",          // second grid short
      "0\n2 1\n 0 1\n 5\n 1 x\n 3 4\n",        // a value that is not a number
  };
  for (const char* text : files) {
    writeFile(base() + ".oao", text);
    OASet set = smallSet();
    EXPECT_EQ(OALoadField(base().c_str(), &set), 1) << text;
    EXPECT_EQ(set.xAxis.nNodes, 3) << text;
    EXPECT_EQ(set.field, smallSet().field) << text;
  }
  OASet set;
  EXPECT_EQ(OALoadField(dir.file("none").c_str(), &set), 1);
}

TEST_F(OAFiles, GridFileRoundTrip) {
  const OASet written = smallSet();
  ASSERT_EQ(OAWriteGrid(base().c_str(), &written), 0);
  EXPECT_EQ(readFile(base() + ".oag"), "3 2\n\n0 4\n5 4\n10 4\n\n-1 0.5\n1 0.5\n\n1 3  1 2 1.00 10000 1\n");
  OASet set;
  ASSERT_EQ(OALoadGrid(base().c_str(), &set), 0);
  EXPECT_EQ(set.xAxis.nNodes, 3);
  EXPECT_EQ(set.xAxis.nodes, written.xAxis.nodes);
  EXPECT_EQ(set.xAxis.scaledNodes, written.xAxis.nodes);  // positions, until scaled
  EXPECT_EQ(set.xAxis.lengths, written.xAxis.lengths);
  EXPECT_EQ(set.yAxis.nodes, written.yAxis.nodes);
  EXPECT_EQ(set.yAxis.lengths, written.yAxis.lengths);
  // Several empty lines before the y nodes and before the trailer, any trailer.
  writeFile(base() + ".oag", "1 1\n\n2 3\n\n\n4 5\n\n\nend\n");
  ASSERT_EQ(OALoadGrid(base().c_str(), &set), 0);
  EXPECT_EQ(set.yAxis.nodes, (std::vector<float>{4}));
}

TEST_F(OAFiles, MalformedGridFilesAreRefusedWithoutChangingTheSet) {
  const char* files[] = {
      "2 1\n\n0 1\n1 1\n\n5 1\n",                // no trailer although every node was read
      "2 1\n\n0 1\n1 1\n\n5 1\n\n\n",            // only empty lines after the nodes
      "2 1\n\n0 1\n\n1 1\n\n5 1\n\ntrailer\n",   // an empty line inside the x nodes
      "2 1\n\n0 1\n1\n\n5 1\n\ntrailer\n",       // a node without its length
      "2\n\n0 1\n1 1\n\n5 1\n\ntrailer\n",       // one size only
      "-2 1\n\n0 1\n1 1\n\n5 1\n\ntrailer\n",    // a negative size
      "2000000 1\n\n0 1\n1 1\n\n5 1\n\ntrailer\n",  // more nodes than the file can hold
      "2 1",                                     // no second line
  };
  for (const char* text : files) {
    writeFile(base() + ".oag", text);
    OASet set = smallSet();
    EXPECT_EQ(OALoadGrid(base().c_str(), &set), 1) << text;
    EXPECT_EQ(set.xAxis.nodes, smallSet().xAxis.nodes) << text;
  }
}

TEST_F(OAFiles, LayoutFileRoundTripKeepsTheOffsets) {
  OASet written = smallSet();
  written.sxmin = -3;
  written.sxmax = 3;
  ASSERT_EQ(OAWriteLayout(base().c_str(), &written), 0);
  const std::string text = readFile(base() + ".oal");
  EXPECT_EQ(text,
            "   title =Temperature [deg C]\n"
            "  xtitle =Distance [km]\n"
            "  ytitle =Depth\n"
            "    xmin =     0.00\n    xmax =    27.00\n  xstart =     0.00\n    xtic =     2.50\n   xltic =     5.00\n"
            "    ymin =    27.00\n    ymax =     0.00\n  ystart =    25.00\n    ytic =    -2.50\n   yltic =    -5.00\n"
            "   sxmin =    -3.00\n   sxmax =     3.00\n sxstart =    -3.00\n   sxtic =     0.50\n  sxltic =     1.00\n"
            "   symin =     0.00\n   symax =     0.00\n systart =    -1.00\n   sytic =     0.10\n  syltic =     0.50\n"
            "   xslen =    20.00\n     xof =     3.50\n   yslen =    12.00\n     yof =     4.00\n");
  OASet set;
  ASSERT_EQ(OALoadLayout(base().c_str(), &set), 0);
  EXPECT_STREQ(set.title, "Temperature [deg C]");
  EXPECT_STREQ(set.xtitle, "Distance [km]");
  EXPECT_STREQ(set.ytitle, "Depth");
  EXPECT_FLOAT_EQ(set.xmax, 27);
  EXPECT_FLOAT_EQ(set.ymin, 27);
  EXPECT_FLOAT_EQ(set.xslen, 20);
  EXPECT_FLOAT_EQ(set.yslen, 12);
  // The file holds the offsets one larger; reading gives the set's own back.
  EXPECT_FLOAT_EQ(set.xof, 2.5f);
  EXPECT_FLOAT_EQ(set.yof, 3.0f);
  EXPECT_FLOAT_EQ(set.sxmin, 0);  // secondary ranges are not read back
  ASSERT_EQ(OAWriteLayout(base().c_str(), &set), 0);
  ASSERT_EQ(OALoadLayout(base().c_str(), &set), 0);
  EXPECT_FLOAT_EQ(set.xof, 2.5f);
}

TEST_F(OAFiles, LayoutTitlesAreTrimmedAndCut) {
  OASet written = smallSet();
  ASSERT_EQ(OAWriteLayout(base().c_str(), &written), 0);
  std::string text = readFile(base() + ".oal");
  const std::string longTitle(150, 'T');
  text.replace(0, text.find('\n'), "   title =   " + longTitle + "   ");
  text.replace(text.find("  ytitle =Depth"), 15, "  ytitle");  // a line too short for a value
  writeFile(base() + ".oal", text);
  OASet set;
  ASSERT_EQ(OALoadLayout(base().c_str(), &set), 0);
  EXPECT_EQ(std::string(set.title), longTitle.substr(0, 120));
  EXPECT_STREQ(set.ytitle, "");
}

TEST_F(OAFiles, MalformedLayoutFilesAreRefused) {
  OASet written = smallSet();
  ASSERT_EQ(OAWriteLayout(base().c_str(), &written), 0);
  const std::string good = readFile(base() + ".oal");
  const std::string shortened = good.substr(0, good.rfind("     yof"));                   // 26 lines
  std::string garbled = good;
  garbled.replace(garbled.find("    27.00"), 9, "   abc   ");                              // xmax not a number
  for (const std::string& text : {shortened, garbled, std::string()}) {
    writeFile(base() + ".oal", text);
    OASet set = smallSet();
    EXPECT_EQ(OALoadLayout(base().c_str(), &set), 1);
    EXPECT_STREQ(set.title, "Temperature [deg C]");
    EXPECT_FLOAT_EQ(set.xof, 2.5f);
  }
}

TEST_F(OAFiles, LoadedSetEstimatesLikeTheSetItWasWrittenFrom) {
  std::vector<Point> points;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 6; ++j) points.push_back({i * 1.25f + 0.5f, j * 0.75f, 3.0f * i - j, 0.5f});
  OASet written = gridding_test::preparedSet(EvenAxis{0.0f, 10.0f, 5, 2.5f}, EvenAxis{0.0f, 4.0f, 5, 2.0f}, points);
  written.xAxis.lengths[1] = 1.25f;  // uneven lengths survive the files
  gridding_test::setPoints(written, points);
  OAScaleTransformation(&written);
  OAInitializeTiles(&written);
  OASortDataPoints(&written);
  std::strcpy(written.title, "Z");
  ASSERT_EQ(OAWriteLayout(base().c_str(), &written), 0);
  ASSERT_EQ(OAWriteGrid(base().c_str(), &written), 0);
  ASSERT_EQ(OAWriteData(base().c_str(), &written, 0), 0);

  OASet set;
  set.nPoints = 99;
  ASSERT_EQ(OALoadSet(base().c_str(), &set), 1);
  EXPECT_STREQ(set.title, "Z");
  EXPECT_EQ(set.nPoints, 48);
  EXPECT_TRUE(set.field.empty());  // the field file is not part of a loaded set
  EXPECT_FLOAT_EQ(set.xAxis.maxLength, written.xAxis.maxLength);
  EXPECT_EQ(set.xAxis.scaledNodes, written.xAxis.scaledNodes);
  for (float x : {0.3f, 2.0f, 5.5f, 9.9f})
    for (float y : {0.1f, 1.7f, 3.9f}) {
      float s1, s2, d1, d2;
      int c1, c2;
      EXPECT_DOUBLE_EQ(OAEstimateValue(x, y, 1, 1, &s1, &d1, &c1, &set),
                       OAEstimateValue(x, y, 1, 1, &s2, &d2, &c2, &written))
          << x << ", " << y;
      EXPECT_EQ(c1, c2);
    }
  EXPECT_EQ(OAFindVeryClosePoint(points[7].x, points[7].y, 0.001f, 0.001f, &set) >= 0, true);

  // Any of the three files missing or without points: no set.
  writeFile(base() + ".oai", "\n");
  EXPECT_EQ(OALoadSet(base().c_str(), &set), 0);
  EXPECT_EQ(OALoadSet(dir.file("none").c_str(), &set), 0);
}

TEST_F(OAFiles, WritersUseTheDecimalPointUnderAnyLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // stays "C" where not installed
  const OASet set = smallSet();
  const int results = OAWriteData(base().c_str(), &set, 1) + OAWriteField(base().c_str(), &set) +
                      OAWriteGrid(base().c_str(), &set) + OAWriteLayout(base().c_str(), &set);
  OASet back;
  const int loaded = OALoadLayout(base().c_str(), &back);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(results, 0);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(readFile(base() + ".oai").find(','), std::string::npos);
  EXPECT_NE(readFile(base() + ".oao").find(" 0.5 "), std::string::npos);
  EXPECT_NE(readFile(base() + ".oag").find("1.00 10000"), std::string::npos);
  EXPECT_NE(readFile(base() + ".oal").find("     3.50\n"), std::string::npos);
  EXPECT_FLOAT_EQ(back.xof, 2.5f);
}

TEST_F(OAFiles, AFailedWriteLeavesTheOldFile) {
  writeFile(base() + ".oag", "old");
  OASet unusable = smallSet();
  // A field grid smaller than its axes cannot be written.
  unusable.field.resize(2);
  writeFile(base() + ".oao", "old");
  EXPECT_EQ(OAWriteField(base().c_str(), &unusable), 1);
  EXPECT_EQ(readFile(base() + ".oao"), "old");
  ASSERT_EQ(OAWriteGrid(base().c_str(), &unusable), 0);
  EXPECT_NE(readFile(base() + ".oag"), "old");
}
