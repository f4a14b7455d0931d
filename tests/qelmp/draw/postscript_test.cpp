/*
 * Checks palette loading, the opening of PostScript files, colour commands and the choice of
 * PostScript font names. LoadPaletteFile puts its result into the global mCGS, which the palette
 * tests read directly and through entry(). PSOpenFile hands back an owning pointer, empty on
 * failure, and the file is compared after that pointer has gone out of scope. Failures are also
 * checked by the messages that reach the scripted prompter.
 */
#include "qelmp/draw/postscript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <cstdio>
#include <string>

#include "bromlet/fonts.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

using PaletteTest = CanvasTest;

// The leading number of a line does not choose the slot: the lines numbered 0, 5 and 9 end up in
// entries 0, 1 and 2.
TEST_F(PaletteTest, FileEntriesAreTakenInFileOrder) {
  TempDir dir;
  const std::string path = dir.path() + "/rgb.pal";
  writeFile(path, "0 1.0 0.0 0.0\n5 0.0 1.0 0.0\n9 0.0 0.0 1.0\n");
  LoadPaletteFile(path.c_str());
  EXPECT_EQ(mCGS.nPalEntries, 3);
  EXPECT_STREQ(mCGS.paletteName, path.c_str());
  EXPECT_EQ(entry(0), qRgb(255, 0, 0));
  EXPECT_EQ(entry(1), qRgb(0, 255, 0));
  EXPECT_EQ(entry(2), qRgb(0, 0, 255));
}

// The line "end" stops the reading, so the valid line after it is not counted. Carriage returns
// before the line ends do no harm, and 0.5 * 255 = 127.5 is cut to 127, not rounded to 128.
TEST_F(PaletteTest, ReadingStopsAtTheFirstLineWithoutFourNumbers) {
  TempDir dir;
  const std::string path = dir.path() + "/short.pal";
  writeFile(path, "0 0.5 0.5 0.5\r\n1 2.0 -1 0.25\r\nend\n2 0 0 0\n");
  LoadPaletteFile(path.c_str());
  EXPECT_EQ(mCGS.nPalEntries, 2);
  EXPECT_EQ(entry(0), qRgb(127, 127, 127));
  EXPECT_EQ(entry(1), qRgb(255, 0, 63));  // clamped, trunc(0.25 * 255)
}

// A file that cannot be read still leaves a usable palette, and its name tells that it did not
// come from the file.
TEST_F(PaletteTest, MissingFileGivesTheBuiltInPalette) {
  LoadPaletteFile("/no/such/dir/none.pal");
  EXPECT_EQ(mCGS.nPalEntries, 177);
  EXPECT_STREQ(mCGS.paletteName, "DUMMY");
  EXPECT_EQ(entry(0), qRgb(0, 0, 0));
  EXPECT_EQ(entry(15), qRgb(255, 255, 255));
  EXPECT_EQ(entry(4), qRgb(204, 0, 0));
  EXPECT_EQ(entry(32), qRgb(239, 199, 239));
  EXPECT_EQ(entry(144), qRgb(255, 200, 145));
}

TEST_F(PaletteTest, TheSamePaletteIsReadOnce) {
  TempDir dir;
  const std::string path = dir.path() + "/once.pal";
  writeFile(path, "0 1 1 1\n");
  LoadPaletteFile(path.c_str());
  // The file now holds two black entries under the same name. If the second load read it, there
  // would be two entries and entry 0 would be black instead of white.
  writeFile(path, "0 0 0 0\n1 0 0 0\n");
  LoadPaletteFile(path.c_str());
  EXPECT_EQ(mCGS.nPalEntries, 1);
  EXPECT_EQ(entry(0), qRgb(255, 255, 255));
}

class PostScriptTest : public CanvasTest {
 protected:
  TempDir dir;
  std::string path = dir.path() + "/out.ps";
  ScriptedPrompter prompter;
};

// The order is first line, text before, preamble, text after. The last argument adds the EPSF mark
// to the first line. The preamble's CR LF becomes a plain newline, and its last line, which has
// none, gets one.
TEST_F(PostScriptTest, DocumentStartsWithHeaderTextsAndPreamble) {
  const std::string preamble = dir.path() + "/pre.ps";
  writeFile(preamble, "%% one\r\n/x 1 def");
  {
    auto ps = PSOpenFile(path.c_str(), preamble.c_str(), "%%Before\n", "%%After\n", 1);
    ASSERT_TRUE(ps);
    ps->close();
  }
  EXPECT_EQ(readFile(path), "%!PS-Adobe-3.0 EPSF-3.0\n%%Before\n%% one\n/x 1 def\n%%After\n");
  {
    auto ps = PSOpenFile(path.c_str(), nullptr, nullptr, nullptr, 0);
    // There is no close() in this block; the end of the pointer's life has to finish the file. The
    // shorter result also shows that the earlier content was replaced.
    ASSERT_TRUE(ps);
  }
  EXPECT_EQ(readFile(path), "%!PS-Adobe-3.0\n");
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(PostScriptTest, MissingPreambleOrUnwritableFileIsReported) {
  EXPECT_FALSE(PSOpenFile(path.c_str(), (dir.path() + "/none.ps").c_str(), "", "", 0));
  EXPECT_FALSE(PSOpenFile((dir.path() + "/no/such/dir/out.ps").c_str(), nullptr, "", "", 0));
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Opening PostScript file ...");
  EXPECT_EQ(prompter.prompts()[0].text, "PS-Preamble " + dir.path() + "/none.ps not found!\n\nNo PostScript file will be written.");
  EXPECT_EQ(prompter.prompts()[1].text, "Could not open " + dir.path() + "/no/such/dir/out.ps");
  // What stands at the name and is refused is told with its kind.
  const std::string fifo = dir.path() + "/pipe.ps";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // Opening a FIFO for writing normally blocks until a reader appears, so an implementation that
  // just opened the name could hang here.
  EXPECT_FALSE(PSOpenFile(fifo.c_str(), nullptr, "", "", 0));
  ASSERT_EQ(prompter.prompts().size(), 3u);
  EXPECT_EQ(prompter.prompts()[2].text, "Could not open " + fifo + "\n\nIs a FIFO (named pipe), not a regular file.");
  struct stat there {};
  ASSERT_EQ(::lstat(fifo.c_str(), &there), 0);
  EXPECT_TRUE(S_ISFIFO(there.st_mode)) << "the FIFO is left as it was";
}

TEST_F(PostScriptTest, ColoursAreWrittenEveryTime) {
  {
    auto ps = PSOpenFile(path.c_str(), nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(ps);
    PSSetColor(ps.get(), 15);
    ps->write("grestore\n");
    // The same colour as before must be written again, because grestore brings back the earlier
    // graphics state. Equal components become one setgray value, and 255 / 256 prints as 0.996094.
    PSSetColor(ps.get(), 15);
    PSSetColor(ps.get(), 12);
  }
  EXPECT_EQ(readFile(path), "%!PS-Adobe-3.0\n0.996094 setgray\ngrestore\n0.996094 setgray\n0.996094 0 0 S\n");
}

// Weight 3 stands for bold in this table and 1 for normal. The slanted form is called Italic for
// Times but Oblique for Courier and Helvetica, and upright Times of weight 1 is expected to give
// Helvetica.
TEST(PostScriptFontName, FollowsFamilyWeightAndSlant) {
  const struct {
    const char* family;
    int weight, italic;
    const char* name;
  } cases[] = {{"Times New Roman", 3, 1, "Times-BoldItalic"}, {"Times", 1, 1, "Times-Italic"},
               {"Times", 3, 0, "Times-Bold"},                  {"Times", 1, 0, "Helvetica"},
               {"Courier New", 3, 1, "Courier-BoldOblique"},   {"Courier", 0, 1, "Courier-Oblique"},
               {"Arial", 1, 1, "Helvetica-Oblique"},           {"Arial", 3, 0, "Helvetica-Bold"},
               {"Arial", 3, 1, "Helvetica-BoldOblique"}};
  for (const auto& c : cases) {
    bromlet::FontSet fonts;
    bromlet::SetDfltFont(&fonts);
    std::snprintf(fonts.textFace, sizeof fonts.textFace, "%s", c.family);
    fonts.weightIndex = c.weight;
    fonts.italic = c.italic;
    bromlet::SetPSFontName(&fonts);
    EXPECT_STREQ(fonts.psFontName, c.name) << c.family;
  }
}

}  // namespace
}  // namespace qel::test
