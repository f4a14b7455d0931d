// What the two archive imports of netCDF profiles (profiling floats and
// upper-ocean thermal profiles) do with damaged input: a profile that
// cannot be read is reported and the others are imported; an archive that
// does not unpack ends the import.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

struct ArchiveImport {
  const char* name;
  bool (CollectionImport::*import)(const std::string&, int, RStation&, int);
  int menuId;
  const char* extension;  // of the archives the import takes
  const char* levelName;  // the dimension of the profiles' levels
};

void PrintTo(const ArchiveImport& a, std::ostream* os) { *os << a.name; }

const ArchiveImport kArchiveImports[] = {
    {"ProfilingFloats", &CollectionImport::importWoceProfilingFloats, cmd::ImportWoceProfilingFloatFile, ".tar.gz",
     "pressure"},
    {"UpperOceanThermal", &CollectionImport::importWoceUot, cmd::ImportWoceUotFile, ".tgz", "depth"},
};

class ProfileArchiveTest : public ImportTest, public ::testing::WithParamInterface<ArchiveImport> {
 protected:
  void SetUp() override {
    create({"Depth [m]",
            "Temperature [\xB0"
            "C]",
            "Salinity [psu]"});
  }
  void importArchive(const std::string& path) { (run.get()->*GetParam().import)(path, 0, work, GetParam().menuId); }
  std::string profile(const std::string& file) {
    NetCdfProfile p{file, "10", "", "20", "1", "35"};
    p.levelName = GetParam().levelName;
    return profileCdl(p);
  }
};

TEST_P(ProfileArchiveTest, BrokenProfilesAreReportedAndTheOthersImported) {
  const std::string top = dir.path() + "/src/k";
  fs::create_directories(top);
  netCdfFromCdl(top, "k1", profile("k1"));
  writeFile(top + "/k2.nc", readFile(top + "/k1.nc").substr(0, 100));  // truncated
  // A header that claims two thousand million variables in a file of a few hundred bytes.
  std::string claims = readFile(top + "/k1.nc");
  const size_t variables = claims.find(std::string("\0\0\0\x0b", 4));
  ASSERT_NE(variables, std::string::npos);
  claims.replace(variables + 4, 4, "\x7f\xff\xff\xff");
  writeFile(top + "/k3.nc", claims);
  std::string noDate = profile("k4");
  eraseText(noDate, "  int woce_date ;\n");
  eraseText(noDate, "  woce_date = 19980301 ;\n");
  netCdfFromCdl(top, "k4", noDate);
  for (const char* cdl : {"k1.cdl", "k4.cdl"}) fs::remove(top + "/" + cdl);
  const std::string archive = dir.path() + "/k" + GetParam().extension;
  ASSERT_EQ(platform::runProcess({"tar", "-czf", archive, "k"}, dir.path() + "/src", true).exitCode, 0);

  importArchive(archive);
  EXPECT_EQ(collection->stationCount, 1);
  EXPECT_EQ(prompts.captionCount("Error handling netCDF file ..."), 3);
}

// An archive whose name holds a Latin-1 byte (not UTF-8) is unpacked and
// its profile imported.
TEST_P(ProfileArchiveTest, AnArchiveWithALatin1NameIsImported) {
  const std::string top = dir.path() + "/src/k";
  fs::create_directories(top);
  netCdfFromCdl(top, "k1", profile("k1"));
  fs::remove(top + "/k1.cdl");
  const std::string packed = dir.path() + "/k" + GetParam().extension;
  ASSERT_EQ(platform::runProcess({"tar", "-czf", packed, "k"}, dir.path() + "/src", true).exitCode, 0);
  const std::string archive = dir.path() + "/cruise\xE9" + GetParam().extension;
  fs::rename(packed, archive);
  importArchive(archive);
  EXPECT_EQ(collection->stationCount, 1);
  EXPECT_EQ(prompts.captionCount("Unzipping"), 0);
  EXPECT_EQ(stagingLeft(host->temporaryDirectory()), std::vector<std::string>{});
}

TEST_P(ProfileArchiveTest, DamagedArchiveEndsTheImportAndKeepsTheCriteria) {
  collection->selection.criteria.latMin = -5.0f;
  const SelectionCriteria before = collection->selection.criteria;
  const std::string archive = dir.path() + "/bad" + GetParam().extension;
  writeFile(archive, "not gzip data");
  prompts.answer("&Cancel");
  importArchive(archive);
  EXPECT_EQ(collection->stationCount, 0);
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts().back().caption, "Unzipping");
  EXPECT_EQ(criteriaRecord(collection->selection.criteria), criteriaRecord(before));
}

INSTANTIATE_TEST_SUITE_P(Imports, ProfileArchiveTest, ::testing::ValuesIn(kArchiveImports),
                         [](const ::testing::TestParamInfo<ArchiveImport>& info) { return info.param.name; });

}  // namespace
}  // namespace qel::test
