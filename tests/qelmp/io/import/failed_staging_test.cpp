// A list input that cannot be copied or unpacked ends every import that
// stages its inputs alike: one message, nothing read from it nor from the
// rest of the list, no working folder left, and a result that says whether
// the user ended the import ("&Cancel") or only took note ("&OK").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/qelmp/io/import/import_fixture.h"

namespace qel::test {
namespace {

using StagedImport = bool (CollectionImport::*)(const std::string& path, int interactive, RStation& work, int menuId);

struct StagedDriver {
  const char* name;
  StagedImport run;
  int listId;
  const char* archive;  // a name the import takes for its archive
};

const StagedDriver kStagedDrivers[] = {
    {"current meter", &CollectionImport::importWoceCurrentMeter, kImportWoceCurrentMeterList, "cm.zip"},
    {"delayed sea level", &CollectionImport::importWoceSeaLevelDelayed, kImportWoceSeaLevelDelayedList, "sl.zip"},
    {"SVP drifters", &CollectionImport::importWoceSvp, kImportWoceSvpList, "svp.zip"},
    {"subsurface floats", &CollectionImport::importWoceSubsurfaceFloats, kImportWoceSubsurfaceFloatList, "fl.zip"},
    {"profiling floats", &CollectionImport::importWoceProfilingFloats, kImportWoceProfilingFloatList, "pf.tar.gz"},
    {"upper-ocean thermal", &CollectionImport::importWoceUot, kImportWoceUotList, "uot.tgz"},
};

class FailedStagingTest : public ImportTest {
 protected:
  FailedStagingTest() { create({"Depth [m]", "Temperature [C]", "Salinity [psu]"}); }
};

TEST_F(FailedStagingTest, EveryStagedImportEndsAtTheFailureAndSaysWhetherTheUserEndedIt) {
  struct Failure {
    const char* what;
    bool copied;  // the archive is there (and damaged), or absent
    const char* caption;
  };
  for (const StagedDriver& d : kStagedDrivers) {
    for (const Failure& f : {Failure{"copy", false, "Copying"}, Failure{"unpacking", true, "Unzipping"}}) {
      const std::string archive = dir.path() + "/" + d.archive;
      if (f.copied) file(d.archive, "no archive inside");
      const std::string list = file("inputs.lst", archive + "\n" + file(std::string("b_") + d.archive, "no") + "\n");
      for (const char* button : {"&OK", "&Cancel"}) {
        SCOPED_TRACE(std::string(d.name) + ", failed " + f.what + ", " + button);
        const size_t before = prompts.prompts().size();
        prompts.answer(button);
        EXPECT_EQ((run.get()->*d.run)(list, 0, work, d.listId), std::string(button) == "&Cancel");
        ASSERT_EQ(prompts.prompts().size(), before + 1) << "the rest of the list is not tried";
        EXPECT_EQ(prompts.prompts().back().caption, f.caption);
        EXPECT_EQ(collection->stationCount, 0);
        EXPECT_TRUE(stagingLeft(host->temporaryDirectory()).empty());
      }
      std::remove(archive.c_str());
    }
  }
}

}  // namespace
}  // namespace qel::test
