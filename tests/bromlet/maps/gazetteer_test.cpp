// Gazetteer files: loading, filters, limits, the installation's GEBCO
// gazetteer, and features marked on a map of the raster back end.
#include "bromlet/axis_system.h"
#include "bromlet/gazetteer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/bromlet/maps/map_test_support.h"
#include "tests/support/test_paths.h"

namespace bromlet {
namespace {

// A gazetteer text with the usual ten header lines before the features.
std::string gazetteerText(const std::vector<std::string>& features, const std::string& magic = "% GZT01: test") {
  std::string text = magic + "\n";
  for (int i = 2; i <= 8; ++i) text += "% header line\n";
  text += "Feature;Type;Pieces\n%----\n";
  for (const std::string& f : features) text += f + "\n";
  return text;
}

class GazetteerFile : public ::testing::Test {
 protected:
  void TearDown() override { GazetteerFree(&gz); }
  // Writes the text over the same file and loads it into the same gz without a free in between.
  // Tests that call this in a loop therefore also check that a load leaves nothing of the one
  // before it.
  int load(const std::string& text) {
    path = dir.file("test.gzt");
    qel::test::writeFile(path, text);
    return GazetteerLoad(path.c_str(), &gz);
  }
  qel::test::TempDir dir;
  std::string path;
  Gazetteer gz;
};

TEST_F(GazetteerFile, MagicLineWithOrWithoutTitle) {
  struct Case {
    const char* magic;
    int count;
  };
  // The magic word may end the line or be followed by a colon. A letter straight after it, or a
  // missing blank after the percent sign, makes the file unusable.
  for (const Case& c : {Case{"% GZT01", 1}, Case{"% GZT01: Undersea features", 1}, Case{"% GZT01:", 1},
                        Case{"% GZT02: other", 0}, Case{"% GZT01x", 0}, Case{"%GZT01", 0}}) {
    EXPECT_EQ(load(gazetteerText({"Meteor Seamount;Seamount;1;330;30"}, c.magic)), c.count) << c.magic;
    if (c.count == 0) {
      EXPECT_STREQ(gz.path, "") << c.magic;
      EXPECT_EQ(gz.featureCount, 0) << c.magic;
    } else {
      EXPECT_EQ(std::string(gz.path), path);
    }
  }
}

TEST_F(GazetteerFile, PiecesNamesAndTypesAreStoredLowerCase) {
  ASSERT_EQ(load(gazetteerText({"Meteor Seamount;Seamount;1;330.5;30.25", "Some Ridge;RIDGE;2;10;20;11;21;1;12;22",
                                "Nameless;Hole"})),
            3);
  EXPECT_STREQ(gazetteerName(gz, 0), "meteor seamount");
  EXPECT_STREQ(gazetteerType(gz, 1), "ridge");
  // The entry of a feature in pieces starts with its number of pieces, followed by the point count
  // of each one. "Some Ridge" has two pieces of 2 and 1 points, stored as 2, 2, 1. Its points
  // start at index 1, because the seamount before it took index 0.
  EXPECT_EQ(gz.pieces[gz.pieceEntry[1]], 2);
  EXPECT_EQ(gz.pieces[gz.pieceEntry[1] + 1], 2);
  EXPECT_EQ(gz.pieces[gz.pieceEntry[1] + 2], 1);
  EXPECT_EQ(gz.firstPoint[1], 1);
  EXPECT_EQ(gz.lon, (std::vector<float>{330.5f, 10, 11, 12}));
  EXPECT_EQ(gz.lat, (std::vector<float>{30.25f, 20, 21, 22}));
  EXPECT_EQ(gz.pieces[gz.pieceEntry[2]], 0);  // a feature without pieces
  EXPECT_EQ(gz.markCount, 0);
}

TEST_F(GazetteerFile, FiltersCompareTheLowerCaseTexts) {
  const std::string text = gazetteerText({"Meteor Seamount;Seamount;1;330;30", "Great Meteor Tablemount;Tablemount;1;331;30",
                                          "Romanche;Fracture Zone;1;342;0"});
  struct Case {
    const char* name;
    const char* type;
    std::vector<uint8_t> selected;
  };
  // Both filters are searched for as part of the text, and a feature needs both to match. An empty
  // filter or "<any>" as type lets everything through. The stored texts are lower case but the
  // filter is used as typed, so "Sea" finds nothing. "meteor" fits the first two names, and
  // "table" then leaves only the second.
  const Case cases[] = {
      {"sea", "<any>", {1, 0, 0}}, {"Sea", "", {0, 0, 0}}, {"", "mount", {1, 1, 0}},
      {"meteor", "table", {0, 1, 0}}, {"", "", {1, 1, 1}}, {"", "fracture", {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The filters have to be in place before the load, because the load itself fills the selection
    // flags.
    std::snprintf(gz.nameFilter, sizeof gz.nameFilter, "%s", c.name);
    std::snprintf(gz.typeFilter, sizeof gz.typeFilter, "%s", c.type);
    EXPECT_EQ(load(text), 3) << c.name << "/" << c.type;  // every feature is read, selected or not
    EXPECT_EQ(gz.selected, c.selected) << c.name << "/" << c.type;
  }
}

TEST_F(GazetteerFile, FeatureLinesFollowTheTenthLineAndALastLineWithoutEndCounts) {
  std::string text = gazetteerText({"A;t;1;1;2", "B;t;1;3;4"});
  text.pop_back();
  EXPECT_EQ(load(text), 2);
  EXPECT_STREQ(gazetteerName(gz, 1), "b");
}

TEST_F(GazetteerFile, RefusesFilesThatBreakTheirLimits) {
  std::string manyPieces = "Many;t";
  // Each piece has one point, so 101 of them take 2 + 303 = 305 fields: one piece over the limit
  // of 100, but far from the 1500 fields of the next case.
  for (int i = 0; i < 101; ++i) manyPieces += ";1;1;1";
  std::string manyFields = "Fields;t;0";
  // The name, the type and the 0 bring the line to 1503 fields.
  for (int i = 0; i < 1500; ++i) manyFields += ";x";
  const std::string longLine = "Long;t;1;1;" + std::string(400000, '1');
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text is meant to break one rule. The column header is located in a text without features,
  // which gives the right offset because the features come after it; eight characters replace
  // eight, so nothing else moves. The piece that is too long announces 3 points but has numbers
  // for only 2, and 40000 is above the 32767 of a signed 16-bit count.
  const Case cases[] = {
      {"fewer than eleven lines", "% GZT01\nFeature;Type\n%\nA;t;1;1;2\n"},
      {"no column header", gazetteerText({"A;t;1;1;2"}).replace(gazetteerText({}).find("Feature;"), 8, "Name    ")},
      {"piece longer than its fields", gazetteerText({"A;t;3;1;2;3;4"})},
      {"negative point count", gazetteerText({"A;t;-1;1;2"})},
      {"point count beyond 16 bits", gazetteerText({"A;t;40000;1;2"})},
      {"coordinate that is no number", gazetteerText({"A;t;1;east;2"})},
      {"more than 100 pieces", gazetteerText({manyPieces})},
      {"more than 1500 fields", gazetteerText({manyFields})},
      {"line longer than the work buffer", gazetteerText({longLine})},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    // A refused file must leave the gazetteer empty, including anything read before the bad line
    // was reached.
    EXPECT_EQ(load(c.text), 0) << c.what;
    EXPECT_EQ(gz.featureCount, 0) << c.what;
    EXPECT_TRUE(gz.lon.empty()) << c.what;
    EXPECT_STREQ(gz.path, "") << c.what;
  }
  EXPECT_EQ(GazetteerLoad(dir.file("absent.gzt").c_str(), &gz), 0);
}

TEST_F(GazetteerFile, FreeKeepsTheCallersSettings) {
  std::snprintf(gz.typeFilter, sizeof gz.typeFilter, "deep");
  gz.colour = 6;
  gz.markerSize = 0.8f;
  ASSERT_EQ(load(gazetteerText({"A Deep;Deep;1;1;2"})), 1);
  // A free drops what came from the file, while filters, colour and marker size belong to the
  // caller and stay, so another file can be loaded with the same settings.
  GazetteerFree(&gz);
  EXPECT_EQ(gz.featureCount, 0);
  EXPECT_TRUE(gz.names.empty());
  EXPECT_STREQ(gz.path, "");
  EXPECT_STREQ(gz.typeFilter, "deep");
  EXPECT_EQ(gz.colour, 6);
  EXPECT_EQ(gz.markerSize, 0.8f);
  GazetteerFree(&gz);  // twice is harmless
}

TEST(InstalledGazetteer, HoldsTheGebcoDeepsAndFractureZones) {
  Gazetteer gz;
  const std::string path = qel::test::installFile("include/gazetteers/GazetteerGEBCO.gzt");
  ASSERT_EQ(GazetteerLoad(path.c_str(), &gz), 34);
  // -1 means not found, so the assertions further down stop the test before a missing feature is
  // used as an index.
  int challenger = -1, erebus = -1, laperouse = -1;
  for (int f = 0; f < gz.featureCount; ++f) {
    const std::string name = gazetteerName(gz, f);
    if (name == "challenger deep") challenger = f;
    if (name == "erebus fracture zone") erebus = f;
    // The accented letter is the single Latin-1 byte e9, not a UTF-8 pair. The escape ends after
    // it, because r is no hex digit.
    if (name == "lap\xe9rouse fracture zone") laperouse = f;
  }
  ASSERT_GE(challenger, 0);
  EXPECT_STREQ(gazetteerType(gz, challenger), "deep");
  EXPECT_NEAR(gz.lon[gz.firstPoint[challenger]], 142.59, 0.005);
  EXPECT_NEAR(gz.lat[gz.firstPoint[challenger]], 11.37, 0.005);
  // The zone that crosses the date line: two pieces, longitudes of one turn.
  ASSERT_GE(erebus, 0);
  EXPECT_EQ(gz.pieces[gz.pieceEntry[erebus]], 2);
  // The points of a feature's pieces lie one after the other, so the two point counts together
  // give the range to walk from firstPoint.
  const int n = gz.pieces[gz.pieceEntry[erebus] + 1] + gz.pieces[gz.pieceEntry[erebus] + 2];
  for (int i = 0; i < n; ++i) {
    // Longitudes east of the date line run on past 180 instead of jumping to -180, so neighbouring
    // points stay close together.
    EXPECT_GE(gz.lon[gz.firstPoint[erebus] + i], 175);
    EXPECT_LE(gz.lon[gz.firstPoint[erebus] + i], 193);
  }
  EXPECT_GE(laperouse, 0);
  GazetteerFree(&gz);
}

// Features marked on a rectangular map of the back buffer.
class GazetteerMarks : public qel::test::DrawingTest {
 protected:
  // The projection is global and setUpMap fills it, so it is cleared before and after each test to
  // keep one map out of the next.
  void SetUp() override {
    DrawingTest::SetUp();
    proj = MapProjection{};
  }
  void TearDown() override {
    GazetteerFree(&gz);
    proj = MapProjection{};
    DrawingTest::TearDown();
  }
  Gazetteer gz;
};

TEST_F(GazetteerMarks, ChallengerDeepIsMarkedWhereTheMapPutsIt) {
  const std::string path = qel::test::installFile("include/gazetteers/GazetteerGEBCO.gzt");
  ASSERT_EQ(GazetteerLoad(path.c_str(), &gz), 34);
  qel::test::setUpMap(0, 100, 200, -30, 40, 150, 0, 25, 2, 17, 2);
  gz.colour = 12;
  gz.markerSize = 2.0f;  // mm: 0.2 page units
  const int marks = GazetteerMarkFeatures(hdcMem, &gz, 100, 200, -30, 40);
  // Millimetres times 0.1 give page units, and pixPerPage turns those into pixels; the fraction is
  // cut off, not rounded.
  EXPECT_EQ(gz.markerPixels, static_cast<int>(std::trunc(2.0 * VX.pixPerPage * 0.1)));
  EXPECT_EQ(gz.markerPixels2, gz.markerPixels);
  // Inside 100..200 E, 30 S..40 N lie the Challenger, Sirena, Horizon (Tonga),
  // Scholl, Kermadec and other western Pacific deeps; count them directly.
  int inside = 0;
  // Comparing the longitudes as stored is enough in this window: a copy moved by -360 would need a
  // stored longitude of 460 or more to fall inside.
  for (size_t i = 0; i < gz.lon.size(); ++i) inside += gz.lon[i] >= 100 && gz.lon[i] <= 200 && gz.lat[i] >= -30 && gz.lat[i] <= 40;
  EXPECT_EQ(marks, inside);
  EXPECT_EQ(gz.markCount, marks);
  ASSERT_EQ(gz.markX.size(), static_cast<size_t>(marks));
  const qel::test::Pixel p = qel::test::mapPixel(142.5917f, 11.3733f);
  bool found = false;
  for (int k = 0; k < marks; ++k) {
    // markFeature leads from a marker back to its feature, since a feature can have several
    // markers or none.
    if (std::string(gazetteerName(gz, gz.markFeature[k])) != "challenger deep") continue;
    found = true;
    EXPECT_EQ(gz.markX[k], p.x);
    EXPECT_EQ(gz.markY[k], p.y);
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(image().pixel(p.x, p.y), entryColor(12));
  // The corner of the square around the marker stays white, so the marker does not fill that
  // square.
  EXPECT_EQ(image().pixel(p.x - gz.markerPixels, p.y - gz.markerPixels), qRgb(255, 255, 255));
}

TEST_F(GazetteerMarks, PiecesAreDrawnAgainOneTurnWestOfZero) {
  qel::test::TempDir dir;
  const std::string path = dir.file("shift.gzt");
  // There is no field for the number of pieces; each piece starts with its own point count. Here 2
  // is followed by (350, 20) and (11, 21), then 1 by (12, 22).
  qel::test::writeFile(path, gazetteerText({"Ridge;ridge;2;350;20;11;21;1;12;22"}));
  ASSERT_EQ(GazetteerLoad(path.c_str(), &gz), 1);
  qel::test::setUpMap(0, -30, 30, 0, 40, 0, 0, 25, 2, 17, 2);
  gz.markerSize = 1.0f;
  // 11 and 12 E lie inside as they are; 350 E only as -10 (moved by -360).
  EXPECT_EQ(GazetteerMarkFeatures(hdcMem, &gz, -30, 30, 0, 40), 3);
  const qel::test::Pixel west = qel::test::mapPixel(-10, 20);
  bool westMarked = false;
  for (int k = 0; k < gz.markCount; ++k) westMarked |= gz.markX[k] == west.x && gz.markY[k] == west.y;
  EXPECT_TRUE(westMarked);
}

TEST_F(GazetteerMarks, LinesEndAtTheDomainBorderAndRestartThere) {
  qel::test::TempDir dir;
  const std::string path = dir.file("cross.gzt");
  // In at 10 E, out to 30 E beyond the border at 20 E, and back in at 12 E.
  qel::test::writeFile(path, gazetteerText({"Zone;fracture zone;3;10;10;30;10;12;10"}));
  ASSERT_EQ(GazetteerLoad(path.c_str(), &gz), 1);
  qel::test::setUpMap(0, 0, 20, 0, 20, 10, 0, 25, 2, 17, 2);
  gz.colour = 12;
  // Tiny markers keep the pixels checked below clear of marker ink, so the colour found there
  // comes from the line.
  gz.markerSize = 0.1f;
  // Only the points at 10 E and 12 E get a marker; the point at 30 E is outside, and the places
  // where the line meets the border are not marked.
  EXPECT_EQ(GazetteerMarkFeatures(hdcMem, &gz, 0, 20, 0, 20), 2);
  const qel::test::Pixel border = qel::test::mapPixel(20, 10);
  const qel::test::Pixel start = qel::test::mapPixel(10, 10);
  // The line runs from the first point to the border and not beyond it.
  EXPECT_EQ(image().pixel((start.x + border.x) / 2, border.y), entryColor(12));
  EXPECT_EQ(image().pixel(border.x - 1, border.y), entryColor(12));
  EXPECT_EQ(image().pixel(border.x + 2, border.y), qRgb(255, 255, 255));
}

TEST_F(GazetteerMarks, FeatureWithoutPiecesRecordsNothing) {
  qel::test::TempDir dir;
  const std::string path = dir.file("empty.gzt");
  qel::test::writeFile(path, gazetteerText({"Nothing;deep"}));
  // A line with just a name and a type still counts as a loaded feature, so index 0 is valid below
  // and the zero comes from the missing pieces.
  ASSERT_EQ(GazetteerLoad(path.c_str(), &gz), 1);
  qel::test::setUpMap(0, 0, 20, 0, 20, 10, 0, 25, 2, 17, 2);
  EXPECT_EQ(GazetteerDrawFeature(hdcMem, 0, &gz, 0, 20, 0, 20, 0), 0);
  EXPECT_EQ(GazetteerMarkFeatures(hdcMem, &gz, 0, 20, 0, 20), 0);
  EXPECT_EQ(inkCount(), 0);
  EXPECT_EQ(GazetteerDrawFeature(hdcMem, 5, &gz, 0, 20, 0, 20, 0), 0);  // no such feature
}

TEST_F(GazetteerMarks, MarkerPositionsOfOneFeatureStopAtTheBufferHalf) {
  // 740 points on the date line of a map from 180 W to 180 E: each lies
  // inside as it is and again moved one turn west, 1480 markers in all.
  std::string feature = "Many;deep;740";
  // The latitudes cycle through 1 to 18, inside the map's 0 to 20, so no point is lost for its
  // latitude.
  for (int i = 0; i < 740; ++i) feature += ";180;" + std::to_string(1 + i % 18);
  qel::test::TempDir dir;
  const std::string path = dir.file("many.gzt");
  qel::test::writeFile(path, gazetteerText({feature}));
  ASSERT_EQ(GazetteerLoad(path.c_str(), &gz), 1);
  qel::test::setUpMap(0, -180, 180, 0, 20, 0, 0, 25, 2, 17, 2);
  // The 1480 candidates exceed the room for one feature, so the call returns the limit itself.
  EXPECT_EQ(GazetteerMarkFeatures(hdcMem, &gz, -180, 180, 0, 20), kGazetteerFeatureMarks);
}

}  // namespace
}  // namespace bromlet
