#pragma once
// The calculators of the derived-variable engine, one per kind, for one
// station. Each either leaves variable v absent (count 0, start -1) or lays
// out one block of count[1] values at the station's used end and advances
// the used length by count[1]. Inputs are the variable numbers of the
// definition (input 1 = deps[0]). A value that cannot be computed is the
// missing marker and carries the flag 8, as an absent value does.
//
// The point-wise kinds are in derived_engine.cpp, the whole-profile kinds in
// profile_calculators.cpp, the formula kinds in formula_evaluation.cpp.
#include <cstdint>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/rstation.h"

namespace qel {

class RCollection;
struct VariableSet;

class DerivedCalculator {
 public:
  DerivedCalculator(RStation& station, RCollection& collection, float missing);
  // Runs the calculator of variable v's kind.
  void compute(int v);

 private:
  // --- inputs --------------------------------------------------------------
  // Variable number of input k (1-based) of variable v; 0 when not defined.
  int input(int v, int k) const;
  // The variable is a variable of the collection laid out at the station.
  bool present(int var) const;
  // ... and holds at least one value.
  bool hasValues(int var) const;
  float valueAt(int var, int i) const { return st_.values[static_cast<size_t>(st_.start[var] + i)]; }
  uint8_t flagAt(int var, int i) const { return st_.flags[static_cast<size_t>(st_.start[var] + i)]; }
  // Pointer to a present variable's values.
  const float* column(int var) const { return st_.values.data() + st_.start[var]; }
  // Pressure of a depth at the station's latitude.
  float pressure(float z) const;

  // --- output --------------------------------------------------------------
  // Places v's block at the used end; values and flags of the block.
  void layOut(int v);
  float* out(int v) { return st_.values.data() + st_.start[v]; }
  uint8_t* outFlags(int v) { return st_.flags.data() + st_.start[v]; }
  void finish(int v, int counted);
  // Lays out v and fills every sample with f(i, value, flag): true when f
  // gave a value that counts; a sample f declines becomes missing with flag 8.
  // Returns the number of samples that count.
  template <class F>
  int pointwise(int v, F&& f);
  // Estimates the profile (x[k], y[k]), k < n, at each of the m targets
  // into result; targets equal to the missing marker, and targets the
  // estimate cannot reach, get the missing marker.
  void estimateAt(int n, const float* x, const float* y, int m, const float* targets, float* result) const;
  // Gives the missing values of a block of profile values the flag 8 and
  // the others 1; the variable counts every sample.
  void finishProfile(int v);

  // --- point-wise kinds (derived_engine.cpp) -------------------------------
  void depthOrPressure(int v, bool toPressure);
  void seawater(int v, DerivedKind kind);
  void oxygenSaturation(int v);
  void ratio(int v);
  void neutralDensity(int v);
  void carbonate(int v, DerivedKind kind);
  void tracer(int v, int tracer, bool partialPressure);
  void headerValue(int v, DerivedKind kind);
  void timeVariable(int v, bool dayOfYear);
  void patches(int v);
  void differenceFromReference(int v);

  // --- whole profiles (profile_calculators.cpp) ----------------------------
  void buoyancyFrequency(int v);
  void dynamicHeight(int v);
  void verticalDerivative(int v, int order);
  void verticalIntegral(int v);
  // Variable x's profile over the vertical variable z covers the water
  // column well enough (the collection's good-coverage settings).
  bool covered(int z, int x) const;

  // --- formulas (formula_evaluation.cpp) -----------------------------------
  void formula(int v);

  RStation& st_;
  RCollection& c_;
  const VariableSet& variables_;  // the collection's, read by every kind
  const float miss_;
  const int samples_;
  const int varLimit_;
};

template <class F>
int DerivedCalculator::pointwise(int v, F&& f) {
  layOut(v);
  float* values = out(v);
  uint8_t* flags = outFlags(v);
  int counted = 0;
  for (int i = 0; i < samples_; ++i) {
    float value = miss_;
    uint8_t flag = kFlagBad;
    if (f(i, value, flag)) {
      ++counted;
    } else {
      value = miss_;
      flag = kFlagBad;
    }
    values[i] = value;
    flags[i] = flag;
  }
  return counted;
}

}  // namespace qel
