#pragma once
// Shared set-up of the netCDF tests: fixtures written in the test (from CDL
// text with ncgen, or with the C API), a collection with a headless host, and
// emulation dialogs that answer as a user of the wizard would.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {

inline constexpr float kMissing = -1.0e10f;

// A user's choices in the emulation wizard.
struct EmulationChoice {
  std::vector<std::string> dimensions;  // selected; empty: all
  // Subsets start:increment:end by dimension name.
  std::map<std::string, std::array<int, 3>> subsets;
  std::string primary;  // coordinate variable by name; empty: primaryCode
  int primaryCode = kPrimaryDummy;
  std::string dummyLabel = "Dummy Variable []";
  float dummyValue = 0.0f;
  // Header fields filled by variables (by name), with conversion codes.
  std::map<int, std::string> header;
  std::map<std::string, int> conversions;
  std::map<std::string, ReferenceDate> references;
  StationHeader defaultHeader;
};

// Applies the choices to a description the way the wizard fills it: the
// selected dimensions, every variable over selected dimensions that is not
// text becomes used, the primary coordinate's dimensions run along the
// samples (for the decimal time: the date variable's dimensions), the header
// tables point at the associated variables.
void applyChoice(NetCdfEmulation& e, const EmulationChoice& choice);

// Index of a variable record by name, -1 when there is none.
int variableIndex(const NetCdfEmulation& e, const std::string& name);

// Dialogs answering from the test: the source dialog with the queued answer,
// the wizard with the choice (or cancelled when none is set).
class ScriptedEmulationDialogs : public NetCdfEmulationDialogs {
 public:
  int chooseEmulationSource(RCollection& collection, const std::vector<std::string>& offered,
                            std::string& chosenBase) override;
  bool defineEmulation(RCollection& collection, NetCdfCollection& source) override;

  std::unique_ptr<EmulationChoice> choice;  // null: the wizard is cancelled
  int sourceResult = 1;                     // 0 cancels the source dialog
  std::string sourceChoice;                 // base path chosen; empty: a new emulation
  std::vector<std::string> offered;
  int sourceRuns = 0;
  int wizardRuns = 0;
  std::string listingShown;  // the header listing while the wizard ran
};

class NetCdfTest : public ::testing::Test {
 protected:
  NetCdfTest();
  // Writes path (in the scratch directory unless absolute) from CDL text.
  std::string ncgen(const std::string& name, const std::string& cdl);
  // Opens file as the collection with the scripted dialogs.
  int open(const std::string& file);

  TempDir dir;
  std::unique_ptr<HeadlessCollectionHost> host;
  ScriptedPrompter prompts;
  ScriptedEmulationDialogs dialogs;
  std::unique_ptr<RCollection> collection;
};

// The CDL of a small CTD-like file (pressure x station), with fill and
// missing values, scale and offset and global attributes; with a text
// variable, a byte variable and an unlimited record dimension of 120 unless
// told (an OPeNDAP server serves the numbers only).
std::string ctdCdl(bool withTextAndRecords = true);

// Checks a netCDF call in a test.
#define NC_OK(call) ASSERT_EQ((call), 0) << #call

}  // namespace qel::test
