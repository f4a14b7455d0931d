/*
 * These tests run the file, prompt and line-end helpers of bromlet against real files in a
 * temporary directory that each test makes for itself. Where a helper would ask the user
 * something, a ScriptedPrompter stands in for the dialogs: the test queues an answer or a chosen
 * path first, then calls the helper, then inspects the recorded prompts or file requests. Queued
 * replies are used up in order, so a reply must be queued before the call that needs it. Results
 * are mostly checked twice, by return value and by what was left on disk or in the prompter.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <iterator>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bromlet/files.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::readFile;
using qel::test::ScriptedPrompter;
using qel::test::TempDir;
using qel::test::writeFile;

TEST(FileQueries, ExistenceSizeAndLines) {
  TempDir dir;
  const std::string f = dir.file("a.txt");
  writeFile(f, "one\ntwo\nthree");
  EXPECT_EQ(IsFileExisting(f.c_str()), 1);
  EXPECT_EQ(IsFileExisting(dir.file("none").c_str()), 0);
  EXPECT_EQ(IsFileExisting(dir.path().c_str()), 0);  // a directory is no file
  // Line ends count as bytes: 3 + 1 + 3 + 1 + 5 = 13.
  EXPECT_EQ(MyGetFileSize(f.c_str()), 13);
  EXPECT_EQ(MyGetFileSize(nullptr), 0);
  EXPECT_EQ(LinesInFile(f.c_str()), 2);  // the last line has no line end
  EXPECT_EQ(LinesInFile(dir.file("none").c_str()), 0);
  // A line longer than a reading piece counts once per piece holding the LF.
  writeFile(f, std::string(450, 'x') + "\n");
  EXPECT_EQ(LinesInFile(f.c_str()), 1);
}

TEST(FileQueries, UnreadableFileSizeShowsTheMessage) {
  ScriptedPrompter prompter;
  TempDir dir;
  EXPECT_EQ(MyGetFileSize(dir.file("missing.dat").c_str()), 0);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  // The caption names no routine of the program; the text says why.
  EXPECT_EQ(prompter.prompts()[0].caption, "Error opening file ...");
  EXPECT_EQ(prompter.prompts()[0].text, "Could not open file\n\n" + dir.file("missing.dat") +
                                            "\n\nNo such file or directory.\n\nMake sure file exists and is "
                                            "currently not used by another application!");
}

TEST(Questions, AllowFileWriteAndYesNoQuery) {
  ScriptedPrompter prompter;
  TempDir dir;
  const std::string f = dir.file("exists.txt");
  EXPECT_EQ(AllowFileWrite(f.c_str()), 1);  // no file: no question
  writeFile(f, "x");
  // The reply has to be waiting before the call, since the question is asked and answered inside
  // AllowFileWrite.
  prompter.answer("&No");
  EXPECT_EQ(AllowFileWrite(f.c_str()), 0);
  prompter.answer("&Yes");
  EXPECT_EQ(AllowFileWrite(f.c_str()), 1);
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Confirm Overwrite ...");
  EXPECT_EQ(prompter.prompts()[0].text, "File " + f + " exists!\n\nOverwrite it?");

  // The flag is both input and output: a No clears it, and a cleared flag makes later calls return
  // 0 without a prompt. A Yes leaves it at 1.
  int ask = 1;
  prompter.answer("&No");
  EXPECT_EQ(YesNoQuery("Really?", "Q", &ask), 0);
  EXPECT_EQ(ask, 0);
  EXPECT_EQ(YesNoQuery("Really?", "Q", &ask), 0);  // asks no more
  ask = 1;
  prompter.answer("&Yes");
  EXPECT_EQ(YesNoQuery("Really?", "Q", &ask), 1);
  EXPECT_EQ(ask, 1);
  // Two overwrite questions and two of the three YesNoQuery calls make 4; the silent call adds
  // none.
  EXPECT_EQ(prompter.prompts().size(), 4u);
}

TEST(MyGetFileName, ModesAndFilters) {
  ScriptedPrompter prompter;
  TempDir dir;
  char file[256] = "old name.pal";
  FileDialogParams p;
  // The filter is a run of label and pattern pairs with embedded NULs, which strcpy would cut at
  // the first one. The pieces take 22 + 6 + 16 + 4 = 48 bytes, terminators included.
  std::memcpy(p.filter, "Palette Files (*.pal)\0*.pal\0All Files (*.*)\0*.*\0", 48);
  std::strcpy(p.defaultExt, "pal");
  std::strcpy(p.title, "Open Palette File");
  // The buffer carries the proposed name in and the chosen path out, so each successful call below
  // changes what the next one starts from.
  p.file = file;
  p.filterIndex = 2;

  // An unknown mode is refused before any dialog opens, hence the empty request list.
  EXPECT_EQ(MyGetFileName(5, &p), 0);
  EXPECT_TRUE(prompter.fileRequests().empty());

  prompter.chooseFileResult(dir.file("x.pal"), 0);
  EXPECT_EQ(MyGetFileName(1, &p), 1);
  EXPECT_STREQ(file, dir.file("x.pal").c_str());
  const auto& req = prompter.fileRequests().back();
  EXPECT_TRUE(req.fileName.empty());  // mode 1 starts without a name
  ASSERT_EQ(req.filters.size(), 2u);
  EXPECT_EQ(req.filters[1].patterns, "*.*");
  // The caller counts filters from one, the request from zero, so 2 becomes 1.
  EXPECT_EQ(req.filterIndex, 1);
  EXPECT_EQ(req.caption, "Open Palette File");

  // Save: the default extension is added and an existing file needs a Yes.
  writeFile(dir.file("new.pal"), "");
  prompter.chooseFileResult(dir.file("new"), 0);
  prompter.answer("&No");
  EXPECT_EQ(MyGetFileName(3, &p), 0);
  prompter.chooseFileResult(dir.file("new"), 0);
  prompter.answer("&Yes");
  EXPECT_EQ(MyGetFileName(3, &p), 1);
  EXPECT_STREQ(file, dir.file("new.pal").c_str());

  // Mode 4 cleans the proposed name first; cancelling gives 0.
  std::strcpy(file, "/tmp/a b:c.pal");
  prompter.chooseFileResult("");
  EXPECT_EQ(MyGetFileName(4, &p), 0);
  // The directory separators survive while the space and the colon each become an underscore. The
  // request is recorded even though the dialog was cancelled.
  EXPECT_EQ(prompter.fileRequests().back().fileName, "/tmp/a_b_c.pal");
}

TEST(AppendAndInsert, WriteLines) {
  TempDir dir;
  const std::string log = dir.file("log.txt");
  AppendRecord(log.c_str(), "first");
  AppendRecord(log.c_str(), "second");
  EXPECT_EQ(readFile(log), "first\nsecond\n");
  AppendRecord(dir.file("no/such/dir.txt").c_str(), "x");  // silently nothing

  const std::string out = dir.file("out.txt");
  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(InsertFile(fd, log.c_str()), 0);
  // A missing source also returns 0, so the result does not tell the two cases apart; the final
  // content shows that nothing was added.
  EXPECT_EQ(InsertFile(fd, dir.file("missing").c_str()), 0);
  ::close(fd);
  EXPECT_EQ(readFile(out), "first\nsecond\n");
}

TEST(EndOfLine, DetectAndConvert) {
  TempDir dir;
  struct Case {
    std::string text;
    int code;
  };
  // The last case ends right after its CR, with no following byte to pair it with, and still
  // counts as CR.
  const std::vector<Case> cases = {{"a\r\nb", kEolCrLf}, {"a\nb", kEolLf}, {"a\rb", kEolCr},
                                   {"abc", kEolNone},    {"", kEolNone},   {"a\r", kEolCr}};
  const std::string f = dir.file("eol.txt");
  for (const Case& c : cases) {
    writeFile(f, c.text);
    EXPECT_EQ(GetEOLFileFormat(f.c_str()), c.code) << c.text;
  }
  EXPECT_EQ(GetEOLFileFormat(dir.file("missing").c_str()), kEolNone);

  const std::string src = dir.file("src.txt");
  const std::string dst = dir.file("dst.txt");
  writeFile(src, "a\nb\n");
  // The destination comes first and the source second.
  ASSERT_EQ(ConvertEOLFileFormat(dst.c_str(), src.c_str(), kEolAddCrBeforeLf), 1);
  EXPECT_EQ(readFile(dst), "a\r\nb\r\n");
  writeFile(src, "a\rb\r");
  ASSERT_EQ(ConvertEOLFileFormat(dst.c_str(), src.c_str(), kEolAddLfAfterCr), 1);
  EXPECT_EQ(readFile(dst), "a\r\nb\r\n");
  // In place: the file is replaced whole and no temporary file stays behind.
  ASSERT_EQ(ConvertEOLFileFormat(dst.c_str(), dst.c_str(), kEolDropCr), 1);
  EXPECT_EQ(readFile(dst), "a\nb\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);  // eol, src, dst
  EXPECT_EQ(ConvertEOLFileFormat(dst.c_str(), dir.file("missing").c_str(), 1), 0);
  EXPECT_EQ(ConvertEOLFileFormat(dst.c_str(), src.c_str(), 7), 0);
  // Neither the missing source nor the unknown code 7 may cost the destination its earlier
  // content.
  EXPECT_EQ(readFile(dst), "a\nb\n");
}

TEST(DiskSpace, SmallRequestFits) {
  EXPECT_EQ(IsDiskSpaceAvailable(1), 1);
}
