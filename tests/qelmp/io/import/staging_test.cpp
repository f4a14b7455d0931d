// The working folder of a staged import belongs to the run alone: it is
// made under a name nobody can have prepared, and removing it never follows
// a symbolic link, neither one planted at the old fixed name "import" of a
// shared temporary directory nor one that an unpacked archive holds.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <filesystem>

#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/staging.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class StagingTest : public ImportTest {
 protected:
  StagingTest() {
    fs::create_directories(victim);
    writeFile(victim + "/keep.txt", "kept");
    writeFile(source, "input");
  }
  bool victimIntact() const {
    return fs::exists(victim + "/keep.txt") && readFile(victim + "/keep.txt") == "kept" &&
           std::distance(fs::directory_iterator(victim), fs::directory_iterator()) == 1;
  }
  std::string temp() const { return host->temporaryDirectory(); }

  const std::string victim = dir.path() + "/victim";
  const std::string source = dir.path() + "/input.dat";
};

TEST_F(StagingTest, ALinkPlantedAtTheOldFolderNameIsNeverFollowed) {
  fs::create_directory_symlink(victim, temp() + "import");
  {
    StagedFile staged;
    ASSERT_EQ(copyImportFiles(*host, source, staged), 0);
    EXPECT_NE(staged.folder, temp() + "import/");
    EXPECT_EQ(readFile(staged.destination), "input");
    struct stat info {};
    ASSERT_EQ(lstat(staged.folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << "a folder, not a link";
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "nobody else's";
  }
  EXPECT_TRUE(victimIntact());
  EXPECT_TRUE(fs::is_symlink(temp() + "import")) << "the planted link is left alone";
  EXPECT_EQ(stagingLeft(temp()), std::vector<std::string>{"import"}) << "the staging folder is gone";
}

TEST_F(StagingTest, LinksInsideTheFolderGoWithoutWhatTheyPointTo) {
  {
    StagedFile staged;
    ASSERT_EQ(copyImportFiles(*host, source, staged), 0);
    // As an unpacked archive may hold them.
    fs::create_directory_symlink(victim, staged.folder + "escape");
    fs::create_symlink(victim + "/keep.txt", staged.folder + "keep.txt");
    fs::create_directories(staged.folder + "member/deeper");
    fs::create_directory_symlink(victim, staged.folder + "member/deeper/up");
  }
  EXPECT_TRUE(victimIntact());
  EXPECT_EQ(stagingLeft(temp()), std::vector<std::string>{});
}

TEST_F(StagingTest, TwoRunsAtOnceStageApart) {
  StagedFile first, second;
  ASSERT_EQ(copyImportFiles(*host, source, first), 0);
  writeFile(source, "other input");
  ASSERT_EQ(copyImportFiles(*host, source, second), 0);
  EXPECT_NE(first.folder, second.folder);
  EXPECT_EQ(readFile(first.destination), "input");
  EXPECT_EQ(readFile(second.destination), "other input");
}

// A real archive import with a link planted where the folder used to be:
// the casts are imported, the link's target keeps its files.
TEST_F(StagingTest, ArchiveImportBesideAPlantedLink) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-ctd/i08s_33RR20070204_ct1.zip");
  create({"DEPTH [M]", "TEMPERATURE [\xB0" "C]", "SALNTY [PSS-78]", "OXYGEN [UMOL/KG]"});
  questions.answers["Salinity [psu]"] = 3;
  questions.answers["Oxygen [umol/kg]"] = 4;
  fs::create_directory_symlink(victim, temp() + "import");
  prompts.answer("&OK");
  run->importWhpCtd(path, 1, work, kImportWhpCtdFile);
  EXPECT_EQ(collection->stationCount, 2);
  EXPECT_TRUE(victimIntact());
  EXPECT_EQ(stagingLeft(temp()), std::vector<std::string>{"import"});
}

}  // namespace
}  // namespace qel::test
