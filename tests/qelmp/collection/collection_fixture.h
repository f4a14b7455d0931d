#pragma once
// Shared set-up of the collection tests: a scratch directory with a
// temporary folder, a headless host, and helpers that build collections and
// stations through the collection's own writers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {

inline constexpr float kMiss = -1.0e10f;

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

// Views that give a fixed station-map domain and do nothing else.
class FixedDomainViews : public CollectionViews {
 public:
  explicit FixedDomainViews(MapDomain d) : domain(d) {}
  int askSaveSection(RCollection&, int) override { return 0; }
  int askSaveConfiguration(RCollection&) override { return 0; }
  void saveConfigurationList(RCollection&) override {}
  void loadConfigurationList(RCollection&, const std::string&) override {}
  void setDefaultViewAndLayout(RCollection&) override {}
  void resetWindows(RCollection&) override {}
  void resetViewUndo(RCollection&) override {}
  void replotWindows(RCollection&, RStation&) override {}
  MapDomain mapDomain() const override { return domain; }
  void makeIsoSurfaceVarLabel(ISOSURVAR&, const VariableDef*) override {}
  MapDomain domain;
};

// Fills a station from columns of values (column v-1 = variable v, all of one
// length); flags are given per column or all good.
void fillStation(RStation& st, const char* cruise, const char* label, const char* type, float lon, float lat,
                 const std::vector<std::vector<float>>& columns, const std::vector<std::vector<uint8_t>>& flags = {});

// The value columns of a station as read (absent variables give empty columns).
std::vector<std::vector<float>> columnsOf(const RStation& st, int variables);

}  // namespace qel::test
