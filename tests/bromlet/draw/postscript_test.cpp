// The PostScript writer: file header and preamble, colours, the colour
// table, pixel runs, text escaping and the state it keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/postscript.h"
#include "platform/process.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/comma_locale.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::readFile;
using qel::test::TempDir;

namespace {

// Lines of a text.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // A text that ends in a newline gives no empty last entry: start then equals the size and the
  // loop ends. An empty text gives no lines at all.
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// What a writer call puts into a fresh file.
template <typename Write>
std::string written(Write write) {
  TempDir dir;
  const std::string path = dir.file("out.ps");
  {
    // The inner scope destroys the writer before the file is read. Nothing calls close() here, so
    // it is the destructor that puts the finished text under path.
    PostScriptFile ps(path);
    write(&ps);
  }
  return readFile(path);
}

}  // namespace

using PostScriptWriter = DrawingTest;

TEST_F(PostScriptWriter, OpenWritesHeaderPreambleAndHeaders) {
  TempDir dir;
  const std::string preamble = dir.file("pre.ps");
  // The preamble has a CRLF line end and no newline at its end. The expected text below shows both
  // evened out: the carriage return is gone, and a newline is added so that BeginPlot starts on a
  // line of its own.
  qel::test::writeFile(preamble, "/a 1 def\r\n/b 2 def");
  for (int eps : {0, 1}) {
    const std::string path = dir.file("out" + std::to_string(eps) + ".ps");
    auto ps = PSOpenFile(path.c_str(), preamble.c_str(), "%%Title: t\n", "BeginPlot\n", eps);
    ASSERT_NE(ps, nullptr);
    // Closing by hand lets the test check that the write succeeded, and puts the file in place
    // before it is read while ps is still alive.
    ASSERT_TRUE(ps->close());
    const std::string first = eps ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n";
    EXPECT_EQ(readFile(path), first + "%%Title: t\n/a 1 def\n/b 2 def\nBeginPlot\n");
  }
}

TEST_F(PostScriptWriter, MissingPreambleOrUnwritableFileIsReported) {
  qel::test::ScriptedPrompter prompter;
  TempDir dir;
  // A preamble that cannot be found stops the opening before an output file exists, which the last
  // check of this test confirms for a.ps.
  EXPECT_EQ(PSOpenFile(dir.file("a.ps").c_str(), dir.file("none.ps").c_str(), "", "", 0), nullptr);
  const std::string noDir = dir.file("no/such/dir/b.ps");
  // With a null preamble there is nothing to look up, so the missing folder is the reason for this
  // failure and the second prompt names the output path.
  EXPECT_EQ(PSOpenFile(noDir.c_str(), nullptr, "", "", 0), nullptr);
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Opening PostScript File");
  EXPECT_EQ(prompter.prompts()[0].text,
            "PS-Preamble " + dir.file("none.ps") + " not Found!\n\nNo PostScript File will be Written.");
  EXPECT_EQ(prompter.prompts()[1].text, "Could not Open " + noDir);
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.ps")));
}

TEST_F(PostScriptWriter, AnExistingFileIsReplacedOnlyWhenTheNewOneIsComplete) {
  TempDir dir;
  const std::string path = dir.file("plot.ps");
  qel::test::writeFile(path, "old plot");
  {
    auto ps = PSOpenFile(path.c_str(), nullptr, "", "", 0);
    ASSERT_NE(ps, nullptr);
    // While the new plot is open its path still holds the old one, so what is written so far must
    // be kept elsewhere. discard() then drops it and leaves the old plot as it was.
    EXPECT_EQ(readFile(path), "old plot");
    ps->discard();
  }
  EXPECT_EQ(readFile(path), "old plot");
  // Destroying the writer without close() or discard() counts as finishing it: the old plot is
  // replaced.
  PSOpenFile(path.c_str(), nullptr, "x\n", "", 0).reset();
  EXPECT_EQ(readFile(path), "%!PS-Adobe-3.0\nx\n");
}

TEST_F(PostScriptWriter, APixelDumpThatCannotBeWrittenIsReported) {
  qel::test::ScriptedPrompter prompter;
  TempDir dir;
  const std::string sub = dir.file("gone");
  std::filesystem::create_directory(sub);
  const std::string path = sub + "/dump.ps";
  // The folder disappears while the dump is written.
  const bool written = writePixelDump(path.c_str(), nullptr, 3, 2, [&](int, int) {
    std::filesystem::remove_all(sub);
    return rgbColor(1, 2, 3);
  });
  EXPECT_FALSE(written);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "Could not write " + path);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PostScriptWriter, ColoursOfTableEntries) {
  // Components are divided by 256 here, so 128 gives 0.5 and 255 gives 0.996094. Three equal
  // components are written as setgray, others as a triple with S.
  Vcolor[40][0] = Vcolor[40][1] = Vcolor[40][2] = 128;
  EXPECT_EQ(written([](PostScriptFile* ps) { PSSetColor(ps, 40); }), "0.5 setgray\n");
  EXPECT_EQ(written([](PostScriptFile* ps) { PSSetColor(ps, 12); }), "0.996094 0 0 S\n");
  EXPECT_EQ(written([](PostScriptFile* ps) { PSSetColor(ps, 15); }), "0.996094 setgray\n");
  // Index 256 is past the last valid index and writes nothing; a null writer, on the next line,
  // must simply be accepted.
  EXPECT_EQ(written([](PostScriptFile* ps) { PSSetColor(ps, 256); }), "");
  PSSetColor(nullptr, 1);
}

TEST_F(PostScriptWriter, StateCommandsAreWrittenOnlyWhenTheyChange) {
  const std::string text = written([](PostScriptFile* ps) {
    PSSetColor(ps, 12);
    PSSetColor(ps, 12);
    ps->lineWidth("thin_line");
    ps->lineWidth("thin_line");
    ps->font(12);
    // gsave saves the writer's record of width, colour and font together with the interpreter's
    // state. After grestore the record is back at thin_line and colour 12, so the two calls that
    // follow it write nothing. Without that, the writer would believe that thick_line and colour 1
    // still hold, and would repeat or skip the wrong commands.
    ps->gsave();
    ps->lineWidth("thick_line");
    PSSetColor(ps, 1);
    ps->grestore();
    ps->lineWidth("thin_line");
    PSSetColor(ps, 12);
    ps->lineWidth("thick_line");
    // Forgetting the colour makes the next PSSetColor write colour 12 again although it has not
    // changed. The font record is untouched, so font(12) stays silent.
    ps->forgetColour();
    PSSetColor(ps, 12);
    ps->font(12);
  });
  EXPECT_EQ(text,
            "0.996094 0 0 S\nthin_line\n12 SetMyFont\ngsave thick_line\n0 0 0.996094 S\ngrestore thick_line\n"
            "0.996094 0 0 S\n");
}

TEST_F(PostScriptWriter, ColourTableBlock) {
  const std::string text = written([](PostScriptFile* ps) { PSPalette(ps); });
  // rfind with position 0 can match at the start only, so this tests that the block begins with
  // the text.
  ASSERT_EQ(text.rfind("\n%%PS-OBJECT: ColorTable begin\n/red [\n", 0), 0u);
  EXPECT_NE(text.find(" ] def\n%%PS-OBJECT: ColorTable end\n\n"), std::string::npos);
  // 177 entries: 13 full lines of 13 values and one of 8, per colour.
  const size_t red = text.find("/red [\n") + 7;
  const std::vector<std::string> redLines = lines(text.substr(red, text.find(" ] def", red) - red));
  ASSERT_EQ(redLines.size(), 14u);
  // A value takes six characters, a blank and five for a number such as 1.000.
  EXPECT_EQ(redLines[0].size(), 13u * 6);
  EXPECT_EQ(redLines[13].size(), 8u * 6);
  // Entry 12 is the last value of the first line, at offset 72. Its red of 255 reads 1.000, so the
  // table divides by 255, unlike PSSetColor, which would give 0.996.
  EXPECT_EQ(redLines[0].substr(6 * 12, 6), " 1.000") << "entry 12 is red";
  EXPECT_NE(text.find("/gre [\n"), std::string::npos);
  EXPECT_NE(text.find("/blu [\n"), std::string::npos);
}

TEST_F(PostScriptWriter, PixelRuns) {
  // A run of one pixel is written with c and no count, a longer one with its count and C.
  // Components are divided by 255: 51 gives 0.200. A run of length zero writes nothing.
  EXPECT_EQ(written([](PostScriptFile* ps) { PSOutPix(ps, 1, rgbColor(255, 255, 255)); }), "1.000 1.000 1.000 c\n");
  EXPECT_EQ(written([](PostScriptFile* ps) { PSOutPix(ps, 3, rgbColor(255, 0, 51)); }), "3 1.000 0.000 0.200 C\n");
  EXPECT_EQ(written([](PostScriptFile* ps) { PSOutPix(ps, 0, 0); }), "");
}

TEST_F(PostScriptWriter, UserSystemLine) {
  EXPECT_EQ(written([](PostScriptFile* ps) { PSUsrSys(ps, "% win\n", 0, 10, 20, 2.5f, -5, 5, 15, 3); }),
            "% win\n0 10 20 2.5 -5 5 15 3 UsrSys\n\n");
}

TEST_F(PostScriptWriter, NumbersUseThePointWhateverTheLocale) {
  QEL_COMMA_LOCALE_OR_SKIP(locale);
  char probe[8];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // This proves that the comma locale is in force; otherwise the checks below would pass without
  // testing anything.
  ASSERT_STREQ(probe, "1,5");
  const std::string text = written([](PostScriptFile* ps) {
    PSUsrSys(ps, "", 0.5f, 1.5f, 2, 3, 4, 5, 6, 7);
    PSOutPix(ps, 2, rgbColor(128, 0, 0));
    PSSetColor(ps, 12);
  });
  EXPECT_EQ(text, "0.5 1.5 2 3 4 5 6 7 UsrSys\n\n2 0.502 0.000 0.000 C\n0.996094 0 0 S\n");
}

TEST(PostScriptText, EscapesForPostScriptStrings) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: without the
  // split, the C after \xB0 would become part of the escape. Single Latin-1 bytes turn into octal
  // escapes or into a tilde, a quote and the letter, while brackets and backslashes get a
  // backslash in front.
  const Case cases[] = {{"5\xB0"
                         "C",
                         "5\\312C"},
                        {"\xE4\xC4\xF6\xD6\xFC\xDC", "~\"a~\"A~\"o~\"O~\"u~\"U"},
                        {"Stra\xDF"
                         "e",
                         "Stra\\373e"},
                        {"Temp (in situ)", "Temp \\(in situ\\)"},
                        {"a\\b", "a\\\\b"},
                        {"plain", "plain"}};
  for (const Case& c : cases) {
    char text[64];
    // MkePSString rewrites the text in place and lengthens it, so it gets a writable copy with
    // room to grow and the size of the whole buffer.
    std::snprintf(text, sizeof text, "%s", c.in);
    MkePSString(text, sizeof text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
  // Six brackets and the terminator take 7 of 8 bytes, but escaped they would need 13. The result
  // has to be cut short and still end in a terminator inside the buffer.
  char small[8] = "((((((";
  MkePSString(small, sizeof small);
  EXPECT_LT(std::strlen(small), sizeof small);
}
