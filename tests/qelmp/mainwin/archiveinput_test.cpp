/*
 * Checks the way from an archive chosen as input to a netCDF file that can be opened:
 * copyInputFile puts a copy into the temporary directory, uncompressFile unpacks an archive there
 * and removes it, and prepareArchiveInput goes from the source path to the path of the unpacked
 * file. The archives are made in the folder in/ by the system's gzip, zip and tar, which must be
 * installed. Message boxes go to a scripted prompter, whose answer has to be set before the call
 * that asks, and status texts to a recorder.
 */
#include "qelmp/mainwin/archiveinput.h"
#include "qelmp/session/files/apppaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/mainwin/childprocess.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::readFile;
using test::RecordingStatus;
using test::ScriptedPrompter;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// The tests only compare these bytes after unpacking and do not open them as netCDF, so the
// beginning of such a file is enough.
const char* const kNetCdf = "CDF\x01 pretend netCDF content";

class ArchiveInputTest : public ::testing::Test {
 protected:
  TempDir dir;
  AppPaths paths;
  ScriptedPrompter prompter;
  RecordingStatus status;

  void SetUp() override {
    // The slash at the end is needed: file names are appended to tempDir directly throughout these
    // tests.
    paths.tempDir = dir.file("tmp/");
    fs::create_directories(paths.tempDir);
    fs::create_directories(dir.file("in"));
  }

  // in/<member> packed as in/<archive> by the system tools; returns the archive's path.
  std::string gzipped(const std::string& member) {
    writeFile(dir.file("in/" + member), kNetCdf);
    // gzip puts member.gz in the place of the member, so only the archive is left in in/. With -f
    // an archive from an earlier call is overwritten without a question.
    EXPECT_EQ(runShellCommand({"gzip", "-f", member}, dir.file("in")), 0);
    return dir.file("in/" + member + ".gz");
  }
  // The member is packed as folder/<member>, so that unpacking has a folder to drop. A junk text
  // is put in front of the finished archive, which moves everything inside it away from the
  // offsets it records.
  std::string zipped(const std::string& archive, const std::string& member, const std::string& junk = "") {
    fs::create_directories(dir.file("in/folder"));
    writeFile(dir.file("in/folder/" + member), kNetCdf);
    EXPECT_EQ(runShellCommand({"zip", "-q", "-r", "plain.zip", "folder"}, dir.file("in")), 0);
    writeFile(dir.file("in/" + archive), junk + readFile(dir.file("in/plain.zip")));
    // zip adds to an archive that exists, so plain.zip must not remain for the next call.
    fs::remove(dir.file("in/plain.zip"));
    return dir.file("in/" + archive);
  }
  std::string tarred(const std::string& archive, const std::string& member) {
    fs::create_directories(dir.file("in/t"));
    writeFile(dir.file("in/t/" + member), kNetCdf);
    // tar runs inside in/t, so the member is stored by its bare name, and the archive is written
    // one folder up.
    EXPECT_EQ(runShellCommand({"tar", "-czf", "../" + archive, member}, dir.file("in/t")), 0);
    return dir.file("in/" + archive);
  }
  // Copies an archive into the temporary directory as uncompressFile expects it.
  std::string staged(const std::string& archive) {
    const std::string name = fs::path(archive).filename();
    // uncompressFile removes the archive it is given, so it gets a copy and the one in in/
    // survives. copy_file throws when the target exists, so a name can be staged again only after
    // the earlier copy has gone.
    fs::copy_file(archive, paths.tempDir + name);
    return name;
  }
};

// The file data.nc is never written, so the refusal rests on the name alone, without a message or
// a status text.
TEST_F(ArchiveInputTest, NameWithoutArchiveEndingIsRefusedQuietly) {
  EXPECT_EQ(uncompressFile(status, paths.tempDir + "data.nc", paths.tempDir, "data.nc"), kNotAnArchive);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_TRUE(status.shown.empty());
}

TEST_F(ArchiveInputTest, GzipReplacesTheArchiveByItsContent) {
  const std::string name = staged(gzipped("ocean.nc"));
  EXPECT_EQ(uncompressFile(status, paths.tempDir + name, paths.tempDir, name), kUncompressed);
  EXPECT_EQ(readFile(paths.tempDir + "ocean.nc"), kNetCdf);
  EXPECT_FALSE(fs::exists(paths.tempDir + name));
  // The first status text names the archive, and after the call the status must be back at "idle".
  EXPECT_EQ(status.shown.front(), "Unzipping " + paths.tempDir + name + "...");
  EXPECT_EQ(status.text(), "idle");
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ArchiveInputTest, FailuresReturnTheButtonPressed) {
  // A file that is no archive of its kind is told as such; one that looks
  // like one and fails to unpack, as a failure of the tool.
  const std::string gzipHeader("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
  const struct {
    const char* name;
    std::string bytes;
    const char* answer;
    int result;
    const char* told;  // after the file's path
  } cases[] = {
      {"broken.nc.gz", "this is no archive", "&OK", 0,
       "\n\ncannot be read as a gzip file: it is damaged, cut short or of another kind.\n\nNothing is unpacked from it."},
      {"broken.nc.gz", "this is no archive", "&Cancel", 1,
       "\n\ncannot be read as a gzip file: it is damaged, cut short or of another kind.\n\nNothing is unpacked from it."},
      {"broken.zip", "this is no archive", "&OK", 0,
       "\n\ncannot be read as a zip archive: it is damaged, cut short or of another kind.\n\nNothing is unpacked from "
       "it."},
      {"garbled.nc.gz", gzipHeader + "garbled deflate data", "&OK", 0, "!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.answer);
    // The file is written anew for each case, as the call before may have removed it; the same
    // name is used for both answers.
    writeFile(paths.tempDir + c.name, c.bytes);
    prompter.answer(c.answer);
    // The result after a failure is the button: 0 for OK and 1 for Cancel. Both differ from
    // kUncompressed and kNotAnArchive in meaning, as the caller learns whether the user wants to
    // go on.
    EXPECT_EQ(uncompressFile(status, paths.tempDir + c.name, paths.tempDir, c.name), c.result);
    const auto& prompt = prompter.prompts().back();
    EXPECT_EQ(prompt.caption, "Unzipping");
    // "!" in the table stands for the message about a failed tool, which puts the path in the
    // middle of a sentence. The other entries are the text that follows the path.
    const std::string told = std::string(c.told) == "!" ? "Could not unzip " + paths.tempDir + c.name + "!"
                                                        : "The file\n\n" + paths.tempDir + c.name + c.told;
    EXPECT_EQ(prompt.text, told);
    EXPECT_EQ(prompt.buttons, (std::vector<std::string>{"&OK", "&Cancel"}));
  }
  EXPECT_FALSE(fs::exists(paths.tempDir + "broken.zip"));  // removed also after a failure
}

// Archives whose members would put a link, or a file outside the folder,
// where the netCDF file is looked for are refused before anything is
// unpacked, and the message names the member.
TEST_F(ArchiveInputTest, ArchivesWithLinksOrMembersOutsideAreRefused) {
  fs::create_directories(dir.file("in/t"));
  writeFile(dir.file("in/t/cast.nc"), kNetCdf);
  fs::create_symlink("/etc/hostname", dir.file("in/t/link.nc"));
  // With -y zip stores the link itself; without it the content of the target would be packed as an
  // ordinary file. tar stores links as links by default.
  ASSERT_EQ(runShellCommand({"zip", "-q", "-y", "../link.zip", "link.nc"}, dir.file("in/t")), 0);
  ASSERT_EQ(runShellCommand({"tar", "-czf", "../link.tgz", "link.nc"}, dir.file("in/t")), 0);
  // -P keeps the "../" in the member's name, which tar would otherwise strip while packing.
  ASSERT_EQ(runShellCommand({"tar", "-P", "-czf", "../up.tgz", "../t/cast.nc"}, dir.file("in/t")), 0);
  const struct {
    const char* archive;
    const char* member;
    const char* why;
  } cases[] = {{"link.zip", "link.nc", "a symbolic link"},
               {"link.tgz", "link.nc", "a symbolic link"},
               {"up.tgz", "../t/cast.nc", "whose name leads outside the folder it is unpacked into"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const std::string name = staged(dir.file(std::string("in/") + c.archive));
    prompter.answer("&OK");
    EXPECT_EQ(uncompressFile(status, paths.tempDir + name, paths.tempDir, name), 0);
    EXPECT_EQ(prompter.lastText(), "The archive\n\n" + paths.tempDir + name + "\n\nholds \"" + c.member + "\", " + c.why +
                                       ".\n\nArchives with links, devices, encrypted members or members outside "
                                       "their folder are refused: nothing is unpacked from it.");
    // symlink_status looks at the link itself. A plain exists follows it and would miss a link
    // whose target is not there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(paths.tempDir + "link.nc"))) << "nothing unpacked";
    // This is where the member of up.tgz would land if its leading "../" were stripped while
    // unpacking.
    EXPECT_FALSE(fs::exists(paths.tempDir + "t/cast.nc"));
  }
}

TEST_F(ArchiveInputTest, ZipWarningsCountAsSuccess) {
  // Bytes in front of the archive make unzip warn (exit code 1) but extract.
  for (const std::string junk : {"", "JUNK"}) {
    SCOPED_TRACE(junk);
    const std::string name = staged(zipped("cast.zip", "cast.nc", junk));
    EXPECT_EQ(uncompressFile(status, paths.tempDir + name, paths.tempDir, name), kUncompressed);
    EXPECT_EQ(readFile(paths.tempDir + "cast.nc"), kNetCdf);  // folders in the archive are dropped
    EXPECT_FALSE(fs::exists(paths.tempDir + name));
    // The unpacked file is removed so that the second pass cannot find the result of the first and
    // pass without unpacking anything.
    fs::remove(paths.tempDir + "cast.nc");
    fs::remove(dir.file("in/cast.zip"));
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ArchiveInputTest, CompressedTarIsExtracted) {
  const std::string name = staged(tarred("floats.tgz", "floats.nc"));
  EXPECT_EQ(uncompressFile(status, paths.tempDir + name, paths.tempDir, name), kUncompressed);
  EXPECT_EQ(readFile(paths.tempDir + "floats.nc"), kNetCdf);
}

// For .gz only that ending is dropped, so grid.cdf.gz gives grid.cdf. For zip and tgz the expected
// file has the archive's name with .nc, which is also the name of the member packed.
TEST_F(ArchiveInputTest, PreparedInputIsNamedForTheNetCdfOpen) {
  const struct {
    std::string source;
    const char* opened;
  } cases[] = {
      {gzipped("ocean.nc"), "ocean.nc"},
      {zipped("cast.zip", "cast.nc"), "cast.nc"},
      {tarred("floats.tgz", "floats.nc"), "floats.nc"},
      {gzipped("grid.cdf"), "grid.cdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // The path goes both ways: it holds the source on entry and the unpacked file on return, and
    // temporary is set to 1 to tell the caller that this is a temporary file.
    std::string path = c.source;
    int temporary = 0;
    ASSERT_EQ(prepareArchiveInput(paths, status, path, temporary), 1);
    EXPECT_EQ(path, paths.tempDir + c.opened);
    EXPECT_EQ(temporary, 1);
    EXPECT_EQ(readFile(path), kNetCdf);
    EXPECT_TRUE(fs::exists(c.source));  // the original stays untouched
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ArchiveInputTest, MissingInputStopsWhateverTheAnswer) {
  for (const char* answer : {"&OK", "&Cancel"}) {
    SCOPED_TRACE(answer);
    std::string path = dir.file("in/missing.nc.gz");
    int temporary = 0;
    prompter.answer(answer);
    // Either answer gives 0 here, and path and temporary keep the values they had before the call.
    EXPECT_EQ(prepareArchiveInput(paths, status, path, temporary), 0);
    EXPECT_EQ(path, dir.file("in/missing.nc.gz"));
    EXPECT_EQ(temporary, 0);
    ASSERT_FALSE(prompter.prompts().empty());
    EXPECT_EQ(prompter.prompts().back().caption, "Copying");
    EXPECT_EQ(prompter.prompts().back().text, "File " + path + " not found!");
  }
  // The prompter keeps the prompts of both passes, so two in all means one for each answer.
  EXPECT_EQ(prompter.prompts().size(), 2u);  // no unzip message follows
}

TEST_F(ArchiveInputTest, CopyInputFileResults) {
  writeFile(dir.file("in/data.txt"), "x");
  // The source is made read-only to check that the copy does not take this over: the owner must be
  // able to write to it.
  fs::permissions(dir.file("in/data.txt"), fs::perms::owner_read, fs::perm_options::replace);
  std::string target, directory, name;
  EXPECT_EQ(copyInputFile(paths, status, dir.file("in/data.txt"), target, directory, name), kCopied);
  EXPECT_EQ(target, paths.tempDir + "data.txt");
  EXPECT_EQ(directory, paths.tempDir);
  EXPECT_EQ(name, "data.txt");
  EXPECT_TRUE((fs::status(target).permissions() & fs::perms::owner_write) != fs::perms::none);
  EXPECT_EQ(status.shown.front(), "Copying " + dir.file("in/data.txt") + "...");
  EXPECT_EQ(status.text(), "idle");

  prompter.answer("&OK");
  // Here the two answers are told apart by the result, whereas prepareArchiveInput returns 0 for
  // both.
  EXPECT_EQ(copyInputFile(paths, status, dir.file("in/none"), target, directory, name), kCopyFailedOk);
  prompter.answer("&Cancel");
  EXPECT_EQ(copyInputFile(paths, status, dir.file("in/none"), target, directory, name), kCopyFailedCancel);
}

}  // namespace
}  // namespace qel
