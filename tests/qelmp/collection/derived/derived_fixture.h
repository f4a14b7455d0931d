#pragma once
// A collection in memory with stored variables and derived ones added by
// kind, and one station to compute them on.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"

namespace qel::test {

class DerivedTest : public CollectionTest {
 protected:
  // Stored variables: 1 depth, 2 temperature, 3 salinity, 4 oxygen or a
  // tracer, 5 a fifth input.
  explicit DerivedTest(int stored = 5);

  // Appends a derived variable flagged for loading; returns its number.
  int addDerived(DerivedKind kind, std::initializer_list<int> inputs, float refValue = 0.0f, int param = 0);
  // Fills the station from value columns (variable v = column v - 1) and
  // puts its bottom at the deepest sample, so that coverage tests look at
  // the samples alone.
  void fill(const std::vector<std::vector<float>>& columns, const std::vector<std::vector<uint8_t>>& flags = {});
  // Computes the derived variables of the station.
  void compute() { st.computeDerivedVariables(kMiss); }
  // The values of variable v (empty when absent).
  std::vector<float> values(int v) const;
  std::vector<uint8_t> flags(int v) const;

  RCollection c{*host, host->currentStation()};
  RStation st;
};

// The depth [m] whose pressure (calPress at the latitude) is p, to float
// resolution, so that check values given in pressure can go in as depths.
float depthOfPressure(float p, float lat);

}  // namespace qel::test
