// Archives that would lead an import outside them, chosen in the Import
// menu of the main window: members that are links or devices, members named
// outside the archive's folder, and encrypted members are refused with a
// message that names them, and nothing of the archive, nor what a link in it
// points to, is imported.
//
// And every import of the Import menu that unpacks its input answers an
// archive that cannot be unpacked alike, for one archive and for a list
// naming it: the user is told once what is wrong with it, the import ends
// there (the rest of a list is not tried, whichever button closes the
// message), and the collection, its log, its selection criteria and the
// temporary directory are as they were.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "platform/process.h"
#include "qelmp/collection/dialogs/selcriteriadlg.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/menu_collection_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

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
    ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::Imp),
                               ctd ? cmd::ImportWhpCtdFile : cmd::ImportWoceProfilingFloatFile,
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
      {"a tar whose pax global header names \"../..\" for its members",
       [this] {
         return made("global.tar.gz", {"tar", "--format=pax", "--pax-option=path=../..", "-czf", "global.tar.gz", "F"});
       },
       false, "../..", "whose name leads outside the folder it is unpacked into"},
  };
  const std::string outsideBefore = readFile(root.file("outside/cast_ct1.csv")) + readFile(root.file("outside/p.nc"));
  for (const HostileArchiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = prompter.prompts().size();
    const std::string archive = c.archive();
    importFromMenu(archive, c.ctd);
    EXPECT_EQ(window->session().collection.stationCount, 3) << "nothing imported";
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
  EXPECT_EQ(window->session().collection.stationCount, 4);
  prompter.answer("&OK");
  importFromMenu(made("F.tar.gz", {"tar", "-czf", "F.tar.gz", "F"}), false);
  EXPECT_EQ(window->session().collection.stationCount, 5);
  EXPECT_EQ(prompter.captionCount("Importing Station-Data ..."), 2);
}

// The import commands whose inputs are archives, as the Import menu names them.
struct UnpackingImport {
  const char* item;     // the sub-menu of the Import menu
  int fileId;           // its "Single File"
  int listId;           // its "Multiple Files"
  const char* archive;  // a name the import takes for its archive
  const char* kind;     // what that archive is to be
  bool asksOptions;     // the import options come first
  bool asksDomain;      // then the domain of the stations to take
};

const UnpackingImport kUnpackingImports[] = {
    {"WOCE WHP CTD (exchange format)", cmd::ImportWhpCtdFile, cmd::ImportWhpCtdList, "cast_ct1.zip", "a zip archive",
     false, false},
    {"WOCE Upper Ocean Thermal (netCDF *.tgz)", cmd::ImportWoceUotFile, cmd::ImportWoceUotList, "p01_1998.tgz",
     "a gzip file", true, true},
    {"WOCE Surface Velocity Programme (netCDF)", cmd::ImportWoceSvpFile, cmd::ImportWoceSvpList, "svp.zip",
     "a zip archive", true, false},
    {"WOCE Subsurface Floats (ASCII floater)", cmd::ImportWoceSubsurfaceFloatFile, cmd::ImportWoceSubsurfaceFloatList,
     "floats.zip", "a zip archive", true, false},
    {"WOCE Current Meter (netCDF)", cmd::ImportWoceCurrentMeterFile, cmd::ImportWoceCurrentMeterList, "acm1.zip",
     "a zip archive", true, false},
    {"WOCE Sea Level (delay, netCDF)", cmd::ImportWoceSeaLevelDelayedFile, cmd::ImportWoceSeaLevelDelayedList,
     "gauges.ZIP", "a zip archive", true, false},
    {"WOCE Profiling Floats (netCDF)", cmd::ImportWoceProfilingFloatFile, cmd::ImportWoceProfilingFloatList,
     "float.tar.gz", "a gzip file", true, false},
    {"World Ocean Database", cmd::ImportWodFile, cmd::ImportWodList, "casts.gz", "a gzip file", true, true},
};

class FailedUnpackingTest : public CollectionMenuTest {
 protected:
  void SetUp() override {
    CollectionMenuTest::SetUp();
    // The CTD import's salinity and oxygen identified before, so that it goes straight on.
    writeFile(root.file("data/a24.idv"), "Salinity [psu]=3\nOxygen [umol/kg]=2\n");
    openCollectionFromMenu();
  }

  // A file of the archive's name that is no archive at all.
  std::string damaged(const std::string& name) {
    const std::string path = root.file("in/" + name);
    fs::create_directories(root.file("in"));
    writeFile(path, "this is not what the name says\n");
    return path;
  }

  // The import of `input` chosen from its sub-menu as the user does, the
  // dialogs before the unpacking accepted and the failure answered with
  // button (none: a message without a choice).
  void importFromMenu(const UnpackingImport& format, int id, const std::string& input, const std::string& button) {
    prompter.chooseFileResult(input);
    if (format.asksOptions) answerImportOptions(prompter);
    if (format.asksDomain)
      prompter.onDialog([](QDialog& d) {
        dynamic_cast<selcriteriaDlg&>(d).buttonOk->click();
        return 1;
      });
    if (!button.empty()) prompter.answer(button);
    ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::Imp), id, format.item));
  }

  // What the collection and the temporary directory hold.
  std::string collectionState() {
    std::vector<unsigned char> criteria(kSelectionCriteriaSize);
    encodeSelectionCriteria(window->session().collection.selection.criteria, criteria.data(),
                            bromlet::ByteOrder::Little);
    std::string state = std::to_string(window->session().collection.stationCount) + " stations\n";
    state += std::string(criteria.begin(), criteria.end());
    state += fs::exists(root.file("data/a24.log")) ? readFile(root.file("data/a24.log")) : "no log";
    for (const auto& entry : fs::directory_iterator(temp)) state += "\n" + entry.path().filename().string();
    return state;
  }
};

TEST_F(FailedUnpackingTest, EveryImportEndsAtAnArchiveItCannotUnpackAndKeepsTheCollection) {
  window->session().collection.selection.criteria.latMin =
      -30.0f;  // the user's own criteria, which domain imports put aside
  const std::string before = collectionState();
  for (const UnpackingImport& format : kUnpackingImports) {
    const std::string archive = damaged(format.archive);
    const std::string list = root.file("in/" + std::string(format.archive) + ".lst");
    // The list names a second damaged archive behind it: reading on would tell of that one too.
    writeFile(list, archive + "\n" + damaged(std::string("second_") + format.archive) + "\n");
    struct Run {
      int id;
      std::string input;
      const char* button;
    };
    for (const Run& run : {Run{format.fileId, archive, "&OK"}, Run{format.listId, list, "&OK"},
                           Run{format.listId, list, "&Cancel"}}) {
      SCOPED_TRACE(std::string(format.item) + " " + std::to_string(run.id) + " " + run.button);
      const size_t asked = prompter.prompts().size();
      importFromMenu(format, run.id, run.input, run.button);
      const std::vector<RecordedPrompt> told(prompter.prompts().begin() + static_cast<std::ptrdiff_t>(asked),
                                             prompter.prompts().end());
      ASSERT_EQ(told.size(), 1u) << (told.empty() ? "nothing" : told.back().caption + ": " + told.back().text);
      EXPECT_EQ(told[0].caption, "Unzipping");
      EXPECT_EQ(told[0].text, "The file\n\n" + archive + "\n\ncannot be read as " + format.kind +
                                  ": it is damaged, cut short or of another kind.\n\nNothing is unpacked from it.");
      EXPECT_EQ(told[0].buttons, (std::vector<std::string>{"&OK", "&Cancel"}));
      EXPECT_EQ(collectionState(), before);
      EXPECT_TRUE(fs::exists(list)) << "the user's list stays";
      EXPECT_EQ(prompter.unusedAnswers(), 0u);
    }
  }
}

// A .tgz whose gzip layer unpacks but whose tar holds nothing (no member
// at all, or no tar): one message names the user's archive and says what
// is wrong with it; the import's own working copy is never named.
TEST_F(FailedUnpackingTest, ATgzWithoutMembersIsToldWithTheUsersArchiveAndWhy) {
  const UnpackingImport& uot = kUnpackingImports[1];
  const struct {
    const char* what;
    std::string tar;
    std::string button;  // that closes the message
  } cases[] = {{"an empty tar", std::string(10240, '\0'), ""},
               {"an empty file", "", "&OK"},
               {"no tar", "just text\n", "&OK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(root.file("in"));
    const std::string tar = root.file("in/p01_1998.tar"), archive = root.file("in/p01_1998.tgz");
    writeFile(tar, c.tar);
    ASSERT_EQ(platform::runProcess({"gzip", "-f", tar}, "", true).exitCode, 0);
    fs::rename(tar + ".gz", archive);
    const size_t asked = prompter.prompts().size();
    importFromMenu(uot, uot.fileId, archive, c.button);
    const std::vector<RecordedPrompt> told(prompter.prompts().begin() + static_cast<std::ptrdiff_t>(asked),
                                           prompter.prompts().end());
    ASSERT_EQ(told.size(), 1u) << (told.empty() ? "nothing" : told.back().caption + ": " + told.back().text);
    EXPECT_NE(told[0].text.find(archive), std::string::npos) << "the user's archive is named: " << told[0].text;
    EXPECT_EQ(told[0].text.find(temp), std::string::npos) << "no working copy is named: " << told[0].text;
    EXPECT_EQ(window->session().collection.stationCount, 3);
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
  }
}

}  // namespace
}  // namespace qel::test
