/*
 * Builds a collection in memory whose stored variables come first, appends derived ones behind
 * them and fills the one station they are computed on. Variable numbers start at 1, while a column
 * of test data and a sample index start at 0. A test fills the station before it computes, then
 * reads whole columns back by variable number. A bisection on the pressure function turns check
 * values given in pressure into depths.
 */
#include "tests/qelmp/collection/derived/derived_fixture.h"

#include <cmath>
#include <cstdint>

#include "bromlet/seawater.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/missing_value.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {

DerivedTest::DerivedTest(int stored) {
  // The Latin-1 degree sign written in octal, which ends after three digits.
  const char* labels[] = {"Depth [m]", "Temperature [\260C]", "Salinity [psu]", "Oxygen [umol/kg]",
                          "Fifth [units]", "Sixth [units]"};
  writableVariables(c).storedVarCount = writableVariables(c).varCount = stored;
  for (int v = 1; v <= stored; ++v) setVariableLabel(writableVariables(c).vars[v], labels[(v - 1) % 6], 8, 2);
  writableVariables(c).loadFlags.fill(1);
  st.collection = &c;
}

int DerivedTest::addDerived(DerivedKind kind, std::initializer_list<int> inputs, float refValue, int param) {
  // Counting up first gives the next free number; with 5 stored variables the first derived one is
  // 6.
  const int v = ++writableVariables(c).varCount;
  VariableDef& def = writableVariables(c).vars[v];
  // A test may lower varCount and reuse a number, so whatever an earlier definition left there is
  // cleared.
  def = VariableDef{};
  def.kind = static_cast<int32_t>(kind);
  def.depCount = static_cast<int32_t>(inputs.size());
  int k = 0;
  for (int input : inputs) def.deps[k++] = input;
  def.refValue = refValue;
  def.param = param;
  writableVariables(c).loadFlags[v] = 1;
  return v;
}

void DerivedTest::fill(const std::vector<std::vector<float>>& columns, const std::vector<std::vector<uint8_t>>& flags) {
  fillStation(st, "CRUISE", "17", "C", 330.0f, 45.0f, columns, flags);
  st.collection = &c;
  float deepest = 0.0f;
  for (float z : columns[0])
    if (z != kMiss && z > deepest) deepest = z;
  st.header.bottomDepth = deepest;
}

std::vector<float> DerivedTest::values(int v) const {
  std::vector<float> out;
  // A negative start marks a variable that is absent at the station.
  if (st.start[v] < 0) return out;
  // The length comes from variable 1, because count[v] can leave out samples whose value is
  // missing.
  for (int i = 0; i < st.count[1]; ++i) out.push_back(st.values[st.start[v] + i]);
  return out;
}

std::vector<uint8_t> DerivedTest::flags(int v) const {
  std::vector<uint8_t> out;
  if (st.start[v] < 0) return out;
  for (int i = 0; i < st.count[1]; ++i) out.push_back(st.flags[st.start[v] + i]);
  return out;
}

float depthOfPressure(float p, float lat) {
  float lo = 0.0f, hi = 15000.0f;
  for (int k = 0; k < 100 && lo < hi; ++k) {
    const float mid = lo + (hi - lo) / 2.0f;
    // Once lo and hi are neighbouring floats the midpoint rounds to one of them, and halving gets
    // no further.
    if (mid == lo || mid == hi) break;
    (bromlet::calPress(mid, lat) < p ? lo : hi) = mid;
  }
  return std::fabs(bromlet::calPress(lo, lat) - p) < std::fabs(bromlet::calPress(hi, lat) - p) ? lo : hi;
}

}  // namespace qel::test
