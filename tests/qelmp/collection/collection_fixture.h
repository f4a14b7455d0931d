#pragma once
// Shared set-up of the collection tests: a scratch directory with a
// temporary folder, a headless host, and helpers that build collections and
// stations through the collection's own writers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"
#include "tests/support/missing_value.h"

namespace qel::test {


class CollectionTest : public ::testing::Test {
 protected:
  CollectionTest();

  // Base path of a collection in the scratch directory.
  std::string base(const std::string& name) const { return dir.path() + "/" + name; }

  // Makes a new, open, writable collection with these stored variables
  // (width 8, 2 decimals) the way opening a new collection does.
  void create(RCollection& c, const std::string& name, const std::vector<std::string>& labels,
              const std::string& type = "HYD");
  // Opens an existing collection's files again (writable unless told).
  int reopen(RCollection& c, const std::string& name, bool writable = true);

  TempDir dir;
  std::unique_ptr<HeadlessCollectionHost> host;
  ScriptedPrompter prompts;
};

// Views that answer the save questions as told and count what was asked.
class RecordingViews : public CollectionViews {
 public:
  int askSaveSection(RCollection&, int) override { return cancelSection; }
  int askSaveConfiguration(RCollection&) override { return cancelConfiguration; }
  void saveConfigurationList(RCollection&) override { ++listsSaved; }
  void loadConfigurationList(RCollection&, const std::string&) override { ++listsLoaded; }
  void setDefaultViewAndLayout(RCollection&) override { ++defaultViews; }
  void resetWindows(RCollection&) override { ++windowResets; }
  void resetViewUndo(RCollection&) override {}
  void replotWindows(RCollection&) override { ++replots; }
  MapDomain mapDomain() const override { return domain; }
  int sectionSampleCount() const override { return sectionSamples; }
  void makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef*) override;
  void setConfigurationChanged(bool changed) override { configurationChanged = changed ? 1 : 0; }
  int cancelSection = 0;
  int cancelConfiguration = 0;
  int listsSaved = 0, listsLoaded = 0, defaultViews = 0, windowResets = 0, replots = 0;
  int sectionSamples = 0;
  int configurationChanged = -1;  // -1 while never told
  MapDomain domain;
};

// Runs body in a child process without the rights of root (when the tests
// run as root), so that file permissions apply; the result is the child's
// exit code (0 for success).
int runUnprivileged(const std::function<int()>& body);

// Fills a station from columns of values (column v-1 = variable v, all of one
// length); flags are given per column or all good.
void fillStation(RStation& st, const char* cruise, const char* label, const char* type, float lon, float lat,
                 const std::vector<std::vector<float>>& columns, const std::vector<std::vector<uint8_t>>& flags = {});

// The value columns of a station as read (absent variables give empty columns).
std::vector<std::vector<float>> columnsOf(const RStation& st, int variables);

// Selection criteria as their stored record, field by field: two records
// compare equal when every criterion does (the struct's padding is no part).
std::vector<unsigned char> criteriaRecord(const SelectionCriteria& criteria);

}  // namespace qel::test
