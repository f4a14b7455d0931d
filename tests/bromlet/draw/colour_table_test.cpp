// Palette files, the built-in palette, the library palette and the
// nearest-colour searches.
#include <gtest/gtest.h>

#include <QColor>
#include <QtGlobal>
#include <cstdint>
#include <cstring>
#include <string>

#include "bromlet/colour_table.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::TempDir;
using qel::test::writeFile;

using ColourTable = DrawingTest;

TEST(PaletteFile, ReadsEntriesUntilALineFails) {
  TempDir dir;
  const std::string path = dir.file("p.pal");
  // The leading number is read but doesn't choose the slot: the line starting with 7 fills entry
  // 1. Reading stops at the fourth line, so the valid fifth one isn't counted.
  writeFile(path, "  0 0.000 0.000 0.000\r\n7 0.5 1.2 -0.1\n9\t1 1 1\nthis ends it\n3 0.2 0.2 0.2\n");
  uint8_t table[8][3] = {};
  ASSERT_EQ(readPaletteFile(path.c_str(), table, 8), 3);
  EXPECT_EQ(table[1][0], 127);
  EXPECT_EQ(table[1][1], 255);
  EXPECT_EQ(table[1][2], 0);
  EXPECT_EQ(table[2][0], 255);
  // A file that can't be opened gives -1, which keeps it apart from one that opens but holds no
  // entries.
  EXPECT_EQ(readPaletteFile(dir.file("missing.pal").c_str(), table, 8), -1);
}

TEST(PaletteFile, ReadsAtMostTheTable) {
  TempDir dir;
  const std::string path = dir.file("long.pal");
  std::string text;
  // More lines than the table has rows, so the limit and not the end of the file has to stop the
  // reading.
  for (int i = 0; i < 300; ++i) text += std::to_string(i) + " 0.5 0.5 0.5\n";
  writeFile(path, text);
  static uint8_t table[kColorTableSize + 1][3] = {};
  // The extra row holds a marker that an overrun by one entry would replace.
  table[kColorTableSize][0] = 77;
  EXPECT_EQ(readPaletteFile(path.c_str(), table, kColorTableSize), kColorTableSize);
  EXPECT_EQ(table[kColorTableSize][0], 77) << "nothing written beyond the table";
}

TEST(PaletteFile, IntensityBytesAreTruncatedAndClamped) {
  // The product with 255 is cut, not rounded: 0.5 gives 127.5 and so 127, and 0.999 gives 254.745
  // and so 254.
  EXPECT_EQ(paletteByte(0.5f), 127);
  EXPECT_EQ(paletteByte(1.0f), 255);
  EXPECT_EQ(paletteByte(1.2f), 255);
  EXPECT_EQ(paletteByte(-0.1f), 0);
  EXPECT_EQ(paletteByte(0.999f), 254);
}

TEST(BuiltinPalette, KeepsTheLayoutAndItsAnchors) {
  struct Anchor {
    int entry;
    uint8_t r, g, b;
  };
  // Several anchors are neighbours, such as 15 and 16, 31 and 32 or 143 and 144, so a table
  // shifted by one entry can't pass.
  const Anchor anchors[] = {{0, 0, 0, 0},        {1, 0, 0, 255},      {6, 168, 120, 72},   {15, 255, 255, 255},
                            {16, 49, 49, 49},    {31, 252, 252, 252}, {32, 239, 199, 239}, {33, 235, 176, 234},
                            {50, 51, 60, 255},   {64, 120, 242, 219}, {80, 14, 231, 44},   {100, 237, 220, 59},
                            {120, 232, 68, 1},   {143, 255, 198, 143}, {144, 255, 200, 145}, {145, 242, 241, 199},
                            {159, 182, 155, 233}, {160, 107, 107, 107}, {161, 30, 132, 0},  {176, 229, 222, 221}};
  for (const Anchor& a : anchors) {
    EXPECT_EQ(kBuiltinPalette[a.entry][0], a.r) << "entry " << a.entry;
    EXPECT_EQ(kBuiltinPalette[a.entry][1], a.g) << "entry " << a.entry;
    EXPECT_EQ(kBuiltinPalette[a.entry][2], a.b) << "entry " << a.entry;
  }
}

// Nothing is loaded here: the test looks at the state that the fixture's setup leaves behind.
TEST_F(ColourTable, MissingFileLoadsTheBuiltinPalette) {
  EXPECT_STREQ(mCGS.paletteName, "DUMMY");
  EXPECT_EQ(mCGS.nPalEntries, kBuiltinPaletteEntries);
  EXPECT_EQ(Vcolor[15][0], 255);
  EXPECT_EQ(Vcolor[0][0], 0);
  ASSERT_NE(hMYpal, nullptr);
  // VCR holds a flagged palette index, not a red, green and blue value, so the colour is looked up
  // when a surface resolves it.
  EXPECT_EQ(VCR[176], kPaletteIndexFlag + 176u);
}

TEST_F(ColourTable, LoadingTheSameFileTwiceReadsItOnce) {
  TempDir dir;
  const std::string path = dir.file("three.pal");
  writeFile(path, "0 1 0 0\n5 0 1 0\n9 0 0 1\n");
  EXPECT_EQ(LoadPaletteFile(hdcMem, path.c_str()), 1);
  EXPECT_EQ(mCGS.nPalEntries, 3);
  EXPECT_EQ(Vcolor[1][1], 255) << "entries are taken in file order";
  // The file changes but its name doesn't. The second call returns 0 and keeps the three old
  // entries, so a rewritten palette isn't picked up under the name already loaded.
  writeFile(path, "0 0 0 1\n");
  EXPECT_EQ(LoadPaletteFile(hdcMem, path.c_str()), 0);
  EXPECT_EQ(mCGS.nPalEntries, 3);
  EXPECT_EQ(mCGS.paletteName, path);
}

TEST_F(ColourTable, APaletteWithoutEntriesIsReportedInTheErrorLog) {
  TempDir dir;
  const std::string path = dir.file("empty.pal");
  writeFile(path, "not a palette\n");
  // The log path must be set before loading, since the failure is reported during that call.
  std::strcpy(szErrorLogFile, dir.file("error.log").c_str());
  // The return value still says that a file was loaded. That it held nothing shows in the entry
  // count of 0 and the null palette.
  EXPECT_EQ(LoadPaletteFile(hdcMem, path.c_str()), 1);
  EXPECT_EQ(mCGS.nPalEntries, 0);
  EXPECT_EQ(hMYpal, nullptr);
  EXPECT_NE(qel::test::readFile(dir.file("error.log")).find("ERROR: CreateMYPalette failed!"), std::string::npos);
}

TEST_F(ColourTable, ClosestColourIsTheFirstStrictlyNearest) {
  EXPECT_EQ(FindClosestColor(1.0f, 0.0f, 0.0f), 12);
  EXPECT_EQ(FindClosestColor(0.0f, 0.0f, 0.0f), 0);
  EXPECT_EQ(FindClosestColorCR(rgbColor(Vcolor[5][0], Vcolor[5][1], Vcolor[5][2])), 5);
  // Entry 13 is (255, 26, 255): the first of equal candidates wins.
  Vcolor[20][0] = 255, Vcolor[20][1] = 26, Vcolor[20][2] = 255;
  // Entries 13 and 20 now have the same colour. A later entry replaces the best one just when it
  // is strictly nearer, so the lower index stays.
  EXPECT_EQ(FindClosestColorCR(rgbColor(255, 26, 255)), 13);
  // Nothing within a distance of 316 of the few loaded entries gives 0.
  mCGS.nPalEntries = 1;
  Vcolor[0][0] = Vcolor[0][1] = Vcolor[0][2] = 0;
  // White is about 442 from black, the one loaded entry, which is too far to count as a match.
  EXPECT_EQ(FindClosestColorCR(rgbColor(255, 255, 255)), 0);
  // With an empty palette the result is 0 as well, so a caller can't tell it from a true match
  // with entry 0.
  mCGS.nPalEntries = 0;
  EXPECT_EQ(FindClosestColor(0.5f, 0.5f, 0.5f), 0);
}

TEST_F(ColourTable, ActivatingReturnsThePaletteSelectedBefore) {
  bromlet::RasterSurface s(4, 4);
  EXPECT_EQ(ActivateMyPalette(&s), nullptr) << "no palette was selected";
  EXPECT_EQ(s.palette(), hMYpal);
  // The first call selected hMYpal, so the second one returns it as the palette before.
  EXPECT_EQ(ActivateMyPalette(&s), hMYpal);
  DeleteMYPalette();
  EXPECT_EQ(hMYpal, nullptr);
  // With no library palette there is nothing to select, and the call returns null even though one
  // was selected earlier.
  EXPECT_EQ(ActivateMyPalette(&s), nullptr);
  // The surface keeps its copy of the colours.
  SetColor(12);
  EXPECT_EQ(s.resolve(mCGS.color), QColor(255, 0, 0));
}

TEST_F(ColourTable, PaletteRelativeColoursResolveThroughTheSelectedPalette) {
  bromlet::RasterSurface s(4, 4);
  EXPECT_EQ(s.resolve(kPaletteIndexFlag + 12), QColor(Qt::black)) << "no palette selected";
  s.selectPalette(hMYpal);
  EXPECT_EQ(s.resolve(kPaletteIndexFlag + 12), QColor(255, 0, 0));
  // An index past the last entry gives black instead of reading outside the table.
  EXPECT_EQ(s.resolve(kPaletteIndexFlag + 250), QColor(Qt::black)) << "beyond the loaded entries";
  // Without the flag the value is taken as the colour itself and the selected palette plays no
  // part.
  EXPECT_EQ(s.resolve(rgbColor(1, 2, 3)), QColor(1, 2, 3));
}
