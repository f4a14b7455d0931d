// Archives that would lead an import outside them, chosen in the Import
// menu of the main window: members that are links or devices, members named
// outside the archive's folder, and encrypted members are refused with a
// message that names them, and nothing of the archive, nor what a link in it
// points to, is imported.
#include <filesystem>
#include <functional>

#include "platform/process.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/qelmp/mainwin/window/menu_collection_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// A CTD cast of two levels in the WHP exchange format.
constexpr char kHostileTestCast[] =
    "CTD,20261213QEL\nNUMBER_HEADERS = 9\nEXPOCODE = 33QL20261213\nSECT_ID = Q1\nSTNNBR = 7\nCASTNO = 1\n"
    "DATE = 20261213\nTIME = 1200\nLATITUDE = -30.5\nLONGITUDE = 10.25\n"
    "CTDPRS,CTDPRS_FLAG_W,CTDTMP,CTDTMP_FLAG_W,CTDSAL,CTDSAL_FLAG_W\nDBAR,,ITS-90,,PSS-78,\n"
    "10,2,5.5,2,34.9,2\n20,2,4.5,2,34.8,2\nEND_DATA\n";

class HostileArchiveTest : public CollectionMenuTest {
 protected:
  void SetUp() override {
    CollectionMenuTest::SetUp();
    for (const char* folder : {"outside", "src/sub", "src/F"}) fs::create_directories(root.file(folder));
    // Both variables of the CTD import identified before, so that it goes straight on.
    writeFile(root.file("data/a24.idv"), "Salinity [psu]=3\nOxygen [umol/kg]=2\n");
    openCollectionFromMenu();
    // What links in the archives point to, and what "..", "/" names name.
    writeFile(root.file("outside/cast_ct1.csv"), kHostileTestCast);
    writeFile(root.file("src/cast_ct1.csv"), kHostileTestCast);
    NetCdfProfile profile;
    profile.file = "p";
    profile.levels = "500, 600";
    profile.units = "";
    profile.temperature = "10, 9";
    profile.levelName = "pressure";
    netCdfFromCdl(root.file("outside"), "p", profileCdl(profile));
    fs::copy_file(root.file("outside/p.nc"), root.file("src/F/p.nc"));
  }

  // Runs a tool in src (or folder); the archive it wrote, src/name.
  std::string made(const std::string& name, const std::vector<std::string>& command,
                   const std::string& folder = "src") {
    EXPECT_EQ(platform::runProcess(command, root.file(folder), true).exitCode, 0) << command[0] << " for " << name;
    return root.file("src/" + name);
  }

  // The archive imported with the menu item of the format, as the user does.
  void importFromMenu(const std::string& archive, bool ctd) {
    prompter.chooseFileResult(archive);
    if (!ctd) answerImportOptions(prompter, {{0, 0}, {1, 1}, {2, 2}});
    ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::Imp), ctd ? kImportWhpCtdFile : kImportWoceProfilingFloatFile,
                               ctd ? "WOCE WHP CTD (exchange format)" : "WOCE Profiling Floats (netCDF)"));
  }
};

struct HostileArchiveCase {
  const char* what;
  std::function<std::string()> archive;
  bool ctd;            // a WHP CTD zip; else a profiling-float tar.gz
  std::string member;  // as the message names it; empty: the absolute path of src/<file>
  const char* why;
};

TEST_F(HostileArchiveTest, ArchivesLeadingOutsideAreRefusedAndNothingIsImported) {
  const HostileArchiveCase cases[] = {
      {"a zip holding a link to a cast outside",
       [this] {
         fs::create_symlink(root.file("outside/cast_ct1.csv"), root.file("src/link_ct1.csv"));
         return made("link.zip", {"zip", "-q", "-y", "link.zip", "link_ct1.csv"});
       },
       true, "link_ct1.csv", "a symbolic link"},
      {"a zip member named with \"..\"",
       [this] {
         return made("up.zip", {"zip", "-q", "../up.zip", "../cast_ct1.csv"}, "src/sub");
       },
       true, "../cast_ct1.csv", "whose name leads outside the folder it is unpacked into"},
      {"a zip member with an absolute name",
       [this] {
         fs::create_directories(root.file("src/ab"));
         fs::copy_file(root.file("src/cast_ct1.csv"), root.file("src/ab/cast_ct1.csv"));
         const std::string zip = made("abs.zip", {"zip", "-q", "abs.zip", "ab/cast_ct1.csv"});
         std::string bytes = readFile(zip);
         for (size_t at = bytes.find("ab/cast"); at != std::string::npos; at = bytes.find("ab/cast", at + 1))
           bytes.replace(at, 7, "/a/cast");
         writeFile(zip, bytes);
         return zip;
       },
       true, "/a/cast_ct1.csv", "whose name leads outside the folder it is unpacked into"},
      {"an encrypted zip",
       [this] {
         return made("enc.zip", {"zip", "-q", "-P", "secret", "enc.zip", "cast_ct1.csv"});
       },
       true, "cast_ct1.csv", "which is encrypted and cannot be read without its password"},
      {"a tar holding a link to a profile outside",
       [this] {
         fs::remove(root.file("src/F/p.nc"));
         fs::create_symlink(root.file("outside/p.nc"), root.file("src/F/p.nc"));
         return made("link.tar.gz", {"tar", "-czf", "link.tar.gz", "F"});
       },
       false, "F/p.nc", "a symbolic link"},
      {"a tar holding a device",
       [this] {
         return made("dev.tar.gz",
                     {"tar", "-P", "--transform", "s,^/dev/null,F/d.nc,", "-czf", "dev.tar.gz", "/dev/null"});
       },
       false, "F/d.nc", "a device or other special file"},
      {"a tar member with an absolute name",
       [this] {
         return made("abs.tar.gz", {"tar", "-P", "-czf", "abs.tar.gz", root.file("src/F/p.nc")});
       },
       false, "", "whose name leads outside the folder it is unpacked into"},
      {"a tar member named with \"..\"",
       [this] {
         return made("up.tar.gz", {"tar", "-P", "-czf", "../up.tar.gz", "../F/p.nc"}, "src/sub");
       },
       false, "../F/p.nc", "whose name leads outside the folder it is unpacked into"},
  };
  const std::string outsideBefore = readFile(root.file("outside/cast_ct1.csv")) + readFile(root.file("outside/p.nc"));
  for (const HostileArchiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = prompter.prompts().size();
    const std::string archive = c.archive();
    importFromMenu(archive, c.ctd);
    EXPECT_EQ(window->collection.stationCount, 3) << "nothing imported";
    std::vector<RecordedPrompt> told(prompter.prompts().begin() + static_cast<std::ptrdiff_t>(before),
                                     prompter.prompts().end());
    ASSERT_EQ(told.size(), 1u) << (told.empty() ? "" : told.back().text);
    EXPECT_EQ(told[0].caption, c.ctd ? "Unzipping" : "Unpacking");
    const std::string member = c.member.empty() ? root.file("src/F/p.nc") : c.member;
    EXPECT_EQ(told[0].text, "The archive\n\n" + archive + "\n\nholds \"" + member + "\", " + c.why +
                                ".\n\nArchives with links, devices, encrypted members or members outside their "
                                "folder are refused: nothing is unpacked from it.");
    EXPECT_EQ(readFile(root.file("outside/cast_ct1.csv")) + readFile(root.file("outside/p.nc")), outsideBefore);
  }
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  for (const auto& entry : fs::directory_iterator(temp))
    EXPECT_NE(entry.path().filename().string().rfind("import", 0), 0u) << "a staging folder is left: " << entry.path();
}

// The same imports of archives that hold nothing hostile go through.
TEST_F(HostileArchiveTest, PlainArchivesAreImported) {
  prompter.answer("&OK");  // the summary
  importFromMenu(made("casts.zip", {"zip", "-q", "casts.zip", "cast_ct1.csv"}), true);
  EXPECT_EQ(window->collection.stationCount, 4);
  prompter.answer("&OK");
  importFromMenu(made("F.tar.gz", {"tar", "-czf", "F.tar.gz", "F"}), false);
  EXPECT_EQ(window->collection.stationCount, 5);
  EXPECT_EQ(prompter.captionCount("Importing Station-Data ..."), 2);
}

}  // namespace
}  // namespace qel::test
