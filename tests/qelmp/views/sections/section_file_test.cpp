// The section file: its exact text, what the reader accepts and refuses,
// the longitude vote that moves a loaded spine toward the map domain, and
// where a section's file lies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/model/view_settings.h"
#include "tests/qelmp/views/sections/spine_maker.h"
#include "tests/support/comma_locale.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Longitudes may run past 180, as in 150 to 210; the fields not set here keep their defaults.
MapSettings domain(float lonMin, float lonMax, float latMin, float latMax) {
  MapSettings m;
  m.lonMin = lonMin;
  m.lonMax = lonMax;
  m.latMin = latMin;
  m.latMax = latMax;
  return m;
}

// Text goes to a file in the temporary directory and from there through the reader or the loader
// into a section record. Members are built in the order declared: the host needs the directory's
// path and the collection needs the host, so dir must stay first.
class SectionFileTest : public ::testing::Test {
 protected:
  SectionFileTest() : host(dir.path()), collection(host, host.currentStation()) {}

  // Reads text as a section file into section; the reader's result.
  int readText(const std::string& text, SectionDefinition& section) {
    const std::string path = dir.file("read.sec");
    writeFile(path, text);
    std::FILE* file = std::fopen(path.c_str(), "r");
    // The reader leaves the stream open for the caller to close. It returns 0 for an accepted text
    // and 1 for a refused one.
    const int result = sectionRecordIO(file, kSectionRead, section);
    std::fclose(file);
    return result;
  }

  // The section's path set to name (in the test directory), file written with text.
  void placeFile(SectionDefinition& s, const std::string& name, const std::string& text) {
    // The section keeps its path without the extension; the loader looks for the name with .sec
    // added.
    std::snprintf(s.path, sizeof s.path, "%s", dir.file(name).c_str());
    writeFile(dir.file(name) + ".sec", text);
  }

  TempDir dir;
  HeadlessCollectionHost host;
  RCollection collection;
};

TEST_F(SectionFileTest, WriterProducesTheNameHeaderAndPointLines) {
  auto s = makeSpine({{-150.0f, -20.5f}, {-150.0f, 20.25f}});
  std::strcpy(s->name, "P16 North");
  s->coordinateKind = 2;
  s->width = 0.12f;
  s->bathymetrySource = 1;
  s->colour = 11;
  // The header holds coordinate kind, width, point count, bathymetry source and colour in that
  // order, so the 2 after the width is the number of points. A point line ends in a blank.
  EXPECT_EQ(sectionText(*s), ">P16 North\n2 0.120000 2 1 11\n-150.000000 -20.500000 \n-150.000000 20.250000 \n");
  s->name[0] = '\0';
  EXPECT_EQ(sectionText(*s).substr(0, 2), ">\n") << "an unnamed section writes the '>' alone";
  CommaLocale comma;
  if (comma.entered()) {
    // Offset 2 skips the '>' and its line end, as the name is empty by now; nine characters reach
    // well past the decimal point.
    EXPECT_EQ(sectionText(*s).substr(2, 9), "2 0.12000") << "numbers keep the decimal point";
  }
}

TEST_F(SectionFileTest, WrittenFileReadsBackTheSameSection) {
  // The longitude jumps from 178.25 to -176.75. The plain reader must give it back as written;
  // moving a spine by whole turns belongs to the loader.
  auto s = makeSpine({{171.5f, -5.0f}, {178.25f, 0.5f}, {-176.75f, 8.125f}});
  std::strcpy(s->name, "across the date line");
  s->coordinateKind = 1;
  s->width = 0.015f;
  s->bathymetrySource = -1;
  s->colour = 3;
  const std::string path = dir.file("trip.sec");
  ASSERT_TRUE(writeSectionFile(path, *s));
  auto back = std::make_unique<SectionDefinition>();
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_EQ(sectionRecordIO(file, kSectionRead, *back), 0);
  std::fclose(file);
  EXPECT_STREQ(back->name, s->name);
  EXPECT_EQ(back->coordinateKind, 1);
  EXPECT_FLOAT_EQ(back->width, 0.015f);
  EXPECT_EQ(back->bathymetrySource, -1);
  EXPECT_EQ(back->colour, 3);
  ASSERT_EQ(back->pointCount, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(back->points[k].lon, s->points[k].lon);
    EXPECT_FLOAT_EQ(back->points[k].lat, s->points[k].lat);
  }
}

TEST_F(SectionFileTest, ReaderTakesShortHeadersLineEndsAndExtraText) {
  struct Case {
    const char* what;
    std::string text;
    const char* name;
    int source, colour;
    float lastLat;
  };
  // Kind, width and count are required; a source left out becomes 0 and a colour left out 8. A
  // first line without '>' is itself the header, and text after a point's two numbers is skipped.
  const Case cases[] = {
      {"three header fields", ">a\n0 0.1 2\n1 2\n3 4\n", "a", 0, 8, 4.0f},
      {"four header fields", ">b\n0 0.1 2 1\n1 2\n3 4\n", "b", 1, 8, 4.0f},
      {"CR LF line ends", ">c d\r\n0 0.1 2 -1 5\r\n1 2\r\n3 4.5\r\n", "c d", -1, 5, 4.5f},
      {"no name line", "0 0.1 2 0 9\n1 2\n3 4 anything after\n", "", 0, 9, 4.0f},
      {"'>' alone", ">\n0 0.1 2\n1 2\n3 4\n", "", 0, 8, 4.0f},
      {"runs of blanks", ">e\n0   0.1  2\n1 2\n3 4", "e", 0, 8, 4.0f},
  };
  for (const Case& c : cases) {
    auto s = std::make_unique<SectionDefinition>();
    ASSERT_EQ(readText(c.text, *s), 0) << c.what;
    EXPECT_STREQ(s->name, c.name) << c.what;
    EXPECT_EQ(s->bathymetrySource, c.source) << c.what;
    EXPECT_EQ(s->colour, c.colour) << c.what;
    ASSERT_EQ(s->pointCount, 2) << c.what;
    EXPECT_FLOAT_EQ(s->points[1].lat, c.lastLat) << c.what;
  }
}

TEST_F(SectionFileTest, BrokenFilesAreRefusedAndChangeNothing) {
  const char* broken[] = {
      ">a\n0 0.1\n1 2\n",                // two header fields
      ">a\n0 0.1 3\n1 2\n3 4\n",         // a point missing
      ">a\n0 0.1 2\n1 2\nnorth 4\n",     // a point that is no number
      ">a\n0 0.1 101\n1 2\n",            // more points than a section holds
      ">only a name\n",                  // no header
  };
  for (const char* text : broken) {
    // The record starts with a name and a point of its own, so a partial read would show. In the
    // third text the name, the header and the first point are good before "north" fails, yet none
    // of them may reach the section.
    auto s = makeSpine({{7.0f, 8.0f}});
    std::strcpy(s->name, "kept");
    EXPECT_EQ(readText(text, *s), 1) << text;
    EXPECT_STREQ(s->name, "kept") << text;
    EXPECT_EQ(s->pointCount, 1) << text;
    EXPECT_EQ(s->points[0].lon, 7.0f) << text;
  }
}

TEST_F(SectionFileTest, LoaderNeedsASpinePointInsideTheMapDomain) {
  const MapSettings m = domain(-60.0f, 20.0f, -50.0f, 10.0f);
  auto s = std::make_unique<SectionDefinition>();
  // opened tells whether the file could be opened, the result whether the section can be used on
  // this map, so a file may open and still be turned down.
  bool opened = false;
  placeFile(*s, "inside", ">\n0 0.1 2\n-30 -40\n-20 -10\n");
  EXPECT_TRUE(loadSectionFile(*s, m, opened));
  EXPECT_TRUE(opened);

  // 100 and 110 lie outside -60..20, and a turn either way does not help: -260 and -250, or 460
  // and 470.
  placeFile(*s, "outside", ">far\n0 0.1 2\n100 -40\n110 -10\n");
  EXPECT_FALSE(loadSectionFile(*s, m, opened));
  EXPECT_TRUE(opened);
  placeFile(*s, "empty", ">none\n0 0.1 0\n");
  EXPECT_FALSE(loadSectionFile(*s, m, opened)) << "a section without points is not set up";
  EXPECT_EQ(s->pointCount, 0);
  // No file stands under this path, so opened must go from true to false.
  std::snprintf(s->path, sizeof s->path, "%s", dir.file("missing").c_str());
  EXPECT_FALSE(loadSectionFile(*s, m, opened));
  EXPECT_FALSE(opened);
}

// A spine is moved by whole turns toward the map domain when more of its
// points (within the domain's latitudes) fall into the domain so; a tie
// between the unmoved and a moved count goes to the move, one between the
// two moves to -360.
TEST_F(SectionFileTest, LongitudeVoteMovesTheSpineTowardTheDomain) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<float, float>> points;
    MapSettings map;
    float firstLon;
    int inside;
  };
  // In the latitude case the point at 190, 50 has no vote: 20 and 30 make two unmoved against 195
  // alone after -360, so the spine stays. Were it counted, two against two would move it.
  const Case cases[] = {
      {"190..200 on -180..180", {{190, 0}, {195, 5}, {200, 10}}, domain(-180, 180, -90, 90), -170, 3},
      {"across 180 on a domain around it", {{170, 0}, {175, 0}, {185, 0}, {190, 0}}, domain(150, 210, -30, 30), 170, 4},
      {"across 180 on a domain west of it", {{170, 0}, {175, 0}, {185, 0}, {190, 0}}, domain(-200, -140, -30, 30),
       -190, 4},
      {"across 180 written west, loaded east", {{-190, 0}, {-185, 0}, {-175, 0}, {-170, 0}},
       domain(150, 210, -30, 30), 170, 4},
      {"across 180 on -180..180: two against two", {{170, 0}, {175, 0}, {185, 0}, {190, 0}},
       domain(-180, 180, -90, 90), -190, 2},
      {"both moves alike on a domain wider than a turn", {{10, 0}, {20, 0}}, domain(-400, 400, -90, 90), -350, 2},
      {"points beyond the latitudes do not vote", {{190, 50}, {195, 0}, {20, 0}, {30, 0}}, domain(-180, 180, -30, 30),
       190, 2},
      {"nowhere near", {{90, 0}, {95, 0}}, domain(-60, 20, -50, 10), 90, 0},
  };
  for (const Case& c : cases) {
    auto s = makeSpine(c.points);
    // The result counts the points inside the domain after the chosen move. In the two against two
    // case 170 and 175 are inside unmoved, -175 and -170 after -360, and the tie moves the spine.
    // A tie at zero moves nothing, as 90 and 95 show.
    EXPECT_EQ(shiftSpineTowardDomain(*s, c.map), c.inside) << c.what;
    EXPECT_FLOAT_EQ(s->points[0].lon, c.firstLon) << c.what;
  }
}

TEST_F(SectionFileTest, FileNamesFollowTheSectionName) {
  collection.paths.setBasePath(dir.file("data/p16c"));
  collection.paths.configDir = dir.file("configs/");
  auto s = std::make_unique<SectionDefinition>();
  makeSectionFilePath(*s, collection.paths);
  EXPECT_EQ(sectionFileName(*s), dir.file("data/p16c.sec"));
  EXPECT_EQ(collection.paths.sectionDir, "") << "an unnamed section leaves the section directory";
  std::strcpy(s->name, "P16C: 1991/Sep leg");
  makeSectionFilePath(*s, collection.paths);
  // The colon, the slash and the blanks become one underscore apiece, so the colon and the blank
  // after it give two.
  EXPECT_EQ(sectionFileName(*s), dir.file("configs/P16C__1991_Sep_leg.sec"));
  EXPECT_EQ(collection.paths.sectionDir, dir.file("configs/"));
}

}  // namespace
}  // namespace qel::test
