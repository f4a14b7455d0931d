// The palette in memory and its text file: byte form, reading, writing, and
// the round trip through the library's own reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bromlet/colour_table.h"
#include "tests/support/comma_locale.h"
#include "tests/support/test_paths.h"
#include "tests/tintra/editor_fixture.h"
#include "tintra/palette_file.h"
#include "tintra/palette_model.h"

namespace tintra::test {
namespace {

using qel::test::readFile;
using qel::test::TempDir;
using qel::test::writeFile;

using PaletteFileTest = EditorTest;

TEST_F(PaletteFileTest, ByteFormTruncatesAndHoldsToTheByteRange) {
  const struct {
    float intensity;
    int byte;
  } cases[] = {{0.0f, 0}, {0.5f, 127}, {0.25f, 63}, {0.999f, 254}, {1.0f, 255}, {1.2f, 255}, {-0.1f, 0}};
  for (const auto& c : cases) {
    thePalette.assign(kGreen, 40, c.intensity);
    EXPECT_EQ(thePalette.byte[kGreen][40], c.byte) << c.intensity;
    EXPECT_EQ(thePalette.intensity[kGreen][40], c.intensity) << "the intensity itself is not limited";
  }
  EXPECT_EQ(thePalette.modified, 0) << "assigning is not an edit";
  // Unlike assign, change also marks the palette as modified; 0.75 * 255 = 191.25 gives byte 191.
  thePalette.change(kBlue, 3, 0.75f);
  EXPECT_EQ(thePalette.byte[kBlue][3], 191);
  EXPECT_EQ(thePalette.modified, 1);
}

TEST_F(PaletteFileTest, FirstColumnIsIgnoredAndEntriesAreWrittenFromZero) {
  TempDir dir;
  writeFile(dir.file("a.pal"), "7 0.5 0.25 1.0\n");
  // Set beforehand so that the check below proves that a successful read clears the flag.
  thePalette.modified = 1;
  ASSERT_TRUE(readPaletteFile(dir.file("a.pal"), thePalette));
  EXPECT_EQ(thePalette.count, 1);
  EXPECT_EQ(thePalette.modified, 0);
  // Exact comparison works because 0.5, 0.25 and 1.0 have exact binary forms.
  EXPECT_EQ(thePalette.intensity[kRed][0], 0.5f);
  EXPECT_EQ(thePalette.intensity[kGreen][0], 0.25f);
  EXPECT_EQ(thePalette.intensity[kBlue][0], 1.0f);
  EXPECT_EQ(thePalette.byte[kRed][0], 127);
  EXPECT_EQ(thePalette.byte[kGreen][0], 63);
  EXPECT_EQ(thePalette.byte[kBlue][0], 255);
  EXPECT_EQ(paletteFileText(thePalette), "  0  0.500  0.250  1.000\n");
}

TEST_F(PaletteFileTest, IntensitiesOutsideTheUnitRangeAreKeptAndSaved) {
  TempDir dir;
  writeFile(dir.file("b.pal"), "0 1.2 -0.1 0.5\n1 0 0 0\n");
  ASSERT_TRUE(readPaletteFile(dir.file("b.pal"), thePalette));
  EXPECT_EQ(thePalette.byte[kRed][0], 255);
  EXPECT_EQ(thePalette.byte[kGreen][0], 0);
  EXPECT_EQ(paletteFileText(thePalette), "  0  1.200 -0.100  0.500\n  1  0.000  0.000  0.000\n");
}

// A line that fails ends the read without making it fail: the result is still true and count holds
// the entries before that line. Valid lines after it are not picked up, so the bad line and the
// empty line in between both give 1, not 2.
TEST_F(PaletteFileTest, ReadingStopsAtTheFirstLineWithoutFourNumbers) {
  const struct {
    const char* name;
    const char* text;
    int count;
  } cases[] = {
      {"crlf line ends", "0 0.1 0.2 0.3\r\n1 0.4 0.5 0.6\r\n", 2},
      {"lone cr line ends", "0 0.1 0.2 0.3\r1 0.4 0.5 0.6\r", 2},
      {"last line unterminated", "0 0.1 0.2 0.3\n1 0.4 0.5 0.6", 2},
      {"bad line in between", "0 0.1 0.2 0.3\n1 0.4 oops 0.6\n2 0.7 0.8 0.9\n", 1},
      {"three numbers", "0 0.1 0.2\n", 0},
      {"empty line", "0 0.1 0.2 0.3\n\n2 0.7 0.8 0.9\n", 1},
      {"empty file", "", 0},
      {"tabs and blanks", "\t0\t0.1   0.2 0.3\n", 1},
  };
  TempDir dir;
  for (const auto& c : cases) {
    writeFile(dir.file("c.pal"), c.text);
    ASSERT_TRUE(readPaletteFile(dir.file("c.pal"), thePalette)) << c.name;
    EXPECT_EQ(thePalette.count, c.count) << c.name;
  }
  writeFile(dir.file("d.pal"), "0 0.1 0.2 0.3\n1 0.4 0.5 0.6\n");
  ASSERT_TRUE(readPaletteFile(dir.file("d.pal"), thePalette));
  EXPECT_EQ(thePalette.intensity[kBlue][1], 0.6f);
}

TEST_F(PaletteFileTest, EntriesBeyondTheFileKeepTheirValuesButAreNotSaved) {
  TempDir dir;
  thePalette.assign(kRed, 5, 0.9f);
  writeFile(dir.file("e.pal"), "0 0.1 0.2 0.3\n");
  ASSERT_TRUE(readPaletteFile(dir.file("e.pal"), thePalette));
  EXPECT_EQ(thePalette.intensity[kRed][5], 0.9f);
  EXPECT_EQ(paletteFileText(thePalette), "  0  0.100  0.200  0.300\n");
}

TEST_F(PaletteFileTest, AFileThatCannotBeOpenedChangesNothing) {
  // Both values differ from what a successful read leaves behind, so a reset made before the file
  // is opened would show up.
  thePalette.count = 3;
  thePalette.modified = 1;
  EXPECT_FALSE(readPaletteFile("/nonexistent/folder/x.pal", thePalette));
  EXPECT_EQ(thePalette.count, 3);
  EXPECT_EQ(thePalette.modified, 1);
}

// The 44 surplus lines are dropped without an error; the read still returns true.
TEST_F(PaletteFileTest, AtMost256EntriesAreRead) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::to_string(i) + " 0.5 0.5 0.5\n";
  writeFile(dir.file("big.pal"), text);
  ASSERT_TRUE(readPaletteFile(dir.file("big.pal"), thePalette));
  EXPECT_EQ(thePalette.count, kPaletteCapacity);
}

TEST_F(PaletteFileTest, WrittenFileIsReadBackByTheLibrary) {
  TempDir dir;
  fillDistinctPalette();
  // Values outside 0..1 check that the library's reader limits them to the same bytes as the
  // editor, 255 and 0.
  thePalette.assign(kRed, 50, 1.2f);
  thePalette.assign(kGreen, 51, -0.1f);
  const std::string path = dir.file("round.pal");
  ASSERT_TRUE(writePaletteFile(path, thePalette));
  uint8_t table[kPaletteCapacity][3] = {};
  // The library's reader returns the number of entries and fills a table indexed by entry, then
  // channel; the palette's byte array is indexed the other way round.
  ASSERT_EQ(bromlet::readPaletteFile(path.c_str(), table, kPaletteCapacity), kEditorEntries);
  for (int e = 0; e < kEditorEntries; ++e)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(table[e][c], thePalette.byte[c][e]) << "entry " << e << " channel " << c;

  // And by the editor again, to the same text.
  PaletteModel again;
  // Read into a fresh model so that its values come from the file. The intensities may have lost
  // digits in the first save, but a second save must not shift them further.
  ASSERT_TRUE(readPaletteFile(path, again));
  EXPECT_EQ(paletteFileText(again), readFile(path));
}

// Three decimals are rounded to nearest unless that would lower the byte. For 9 / 255, 0.035 * 255
// = 8.925 would give 8, so 0.036 is written, which gives 9.18 and so 9. For 0.0352 the byte is
// already 8, and the plain rounding to 0.035 keeps it.
TEST_F(PaletteFileTest, SavedIntensitiesKeepTheBytesTheEditorShows) {
  // 9 / 255 = 0.03529 has the byte 9; rounded to 0.035 it would read back as 8.
  const struct {
    float intensity;
    const char* text;
  } cases[] = {{9 / 255.0f, " 0.036"}, {0.0352f, " 0.035"}, {0.5f, " 0.500"}, {0.0359f, " 0.036"},
               {0.996f, " 0.996"},     {1.0f, " 1.000"},    {1.2f, " 1.200"}, {-0.1f, "-0.100"}};
  thePalette.count = 1;
  for (const auto& c : cases) {
    thePalette.assign(kRed, 0, c.intensity);
    EXPECT_EQ(paletteFileText(thePalette), std::string("  0") + " " + c.text + "  0.000  0.000\n") << c.intensity;
  }
}

TEST_F(PaletteFileTest, WritingReplacesTheFileAndLeavesItWhenItCannotWrite) {
  TempDir dir;
  const std::string path = dir.file("keep.pal");
  writeFile(path, "old\n");
  thePalette.count = 1;
  thePalette.assign(kRed, 0, 0.5f);
  EXPECT_TRUE(writePaletteFile(path, thePalette));
  EXPECT_EQ(readFile(path), "  0  0.500  0.000  0.000\n");
  EXPECT_FALSE(writePaletteFile(dir.file("missing/folder/x.pal"), thePalette));
  // A directory already holding the target name must make the write fail and must survive the
  // attempt.
  std::filesystem::create_directory(dir.file("folder.pal"));
  EXPECT_FALSE(writePaletteFile(dir.file("folder.pal"), thePalette));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.pal")));
}

// Number routines that follow the locale would stop reading 0.5 at the point and would write
// 0,500, so both directions are checked.
TEST_F(PaletteFileTest, NumbersUseAPointUnderACommaLocale) {
  QEL_COMMA_LOCALE_OR_SKIP(locale);
  TempDir dir;
  writeFile(dir.file("in.pal"), "0 0.5 0.25 0.125\n");
  EXPECT_TRUE(readPaletteFile(dir.file("in.pal"), thePalette));
  EXPECT_EQ(thePalette.intensity[kBlue][0], 0.125f);
  EXPECT_EQ(paletteFileText(thePalette), "  0  0.500  0.250  0.125\n");
}

// The installed file and the built-in table must be changed together. The last check compares the
// whole text, so even different spacing or number of decimals in the file fails, although the
// colours would be the same.
TEST_F(PaletteFileTest, InstalledDefaultPaletteIsTheBuiltInOne) {
  const std::string path = qel::test::sourceDir() + "/data/include/palettes/Qel.pal";
  uint8_t table[kPaletteCapacity][3] = {};
  ASSERT_EQ(bromlet::readPaletteFile(path.c_str(), table, kPaletteCapacity), bromlet::kBuiltinPaletteEntries);
  for (int e = 0; e < bromlet::kBuiltinPaletteEntries; ++e)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(table[e][c], bromlet::kBuiltinPalette[e][c]) << "entry " << e;
  // Written as the editor writes it.
  PaletteModel model;
  ASSERT_TRUE(readPaletteFile(path, model));
  EXPECT_EQ(paletteFileText(model), readFile(path));
}

}  // namespace
}  // namespace tintra::test
