// Derived variables across a change of the stored variable list: they name
// their inputs by number, and the numbers of the stored variables change
// with the list.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"

namespace qel {
namespace {

// New numbers of the old variables: stored ones where the new list puts
// them (0: gone), derived ones behind the new stored list, the section
// distance, longitude and latitude as they are.
class Renumbering {
 public:
  // newVars is read from index 1, and a new variable's param is taken as its number in the old
  // list. With 5 old variables, param 4 at place 2 turns old 4 into new 2. A param outside 1..5
  // maps nothing, and an old number that no entry claims stays 0.
  Renumbering(int oldStored, const VariableDef* newVars, int newCount) : oldStored_(oldStored), newCount_(newCount) {
    for (int v = 1; v <= newCount; ++v) {
      const int origin = newVars[v].param;
      if (origin >= 1 && origin <= oldStored) stored_[static_cast<size_t>(origin)] = v;
    }
  }
  // True for positive numbers only, so a signed axis number has to be passed as its absolute
  // value.
  bool gone(int v) const { return v >= 1 && v <= oldStored_ && stored_[static_cast<size_t>(v)] == 0; }
  // The sign (a reversed axis) is kept.
  int operator()(int v) const {
    const int a = std::abs(v), sign = v < 0 ? -1 : 1;
    if (a >= 1 && a <= oldStored_) return sign * stored_[static_cast<size_t>(a)];
    // With 5 stored variables before and 7 now, derived variable 6 becomes 8 and -6 becomes -8.
    // Zero and numbers beyond kMaxVariables fall through unchanged.
    if (a > oldStored_ && a <= kMaxVariables) return sign * (a - oldStored_ + newCount_);
    return v;
  }

 private:
  int oldStored_, newCount_;
  std::array<int, kVariableSlots> stored_{};
};

bool usesGoneInput(const RCollection& c, const VariableDef& def, const Renumbering& renumber) {
  const int inputs = std::clamp(def.depCount, 0, kVariableDeps);
  if (std::any_of(def.deps, def.deps + inputs, [&](int v) { return renumber.gone(v); })) return true;
  // A Patches variable has its inputs in the collection's patch entries instead of deps, so the
  // first param entries are searched as well.
  if (def.kind != static_cast<int>(DerivedKind::Patches)) return false;
  for (int p = 0; p < std::clamp(def.param, 0, kPatchSlots); ++p) {
    const PatchDefinition& patch = c.patches.entries[static_cast<size_t>(p)];
    if (patch.valid && (renumber.gone(std::abs(patch.xVar)) || renumber.gone(std::abs(patch.yVar)))) return true;
  }
  return false;
}

}  // namespace

// Must run while the old list is still in place, and once per change: iso-surface variables and
// patches are renumbered in the collection itself, whereas the derived definitions go into the
// returned copy for reinstallDerivedVariables.
RCollection::CarriedDerived RCollection::carryDerivedVariables(const VariableDef* newVars, int newCount) {
  CarriedDerived carried;
  const int s = variables_.storedVarCount;
  const Renumbering renumber(s, newVars, newCount);
  // A deletion shifts the numbers being walked, so the search starts over until a pass finds
  // nothing to drop. The renumbering stays valid meanwhile, as it rests only on the stored
  // variables and the new list.
  for (bool dropping = true; dropping;) {
    dropping = false;
    for (int d = 1; s + d <= std::min(variables_.varCount, kMaxVariables); ++d) {
      if (!usesGoneInput(*this, variables_.vars[static_cast<size_t>(s + d)], renumber)) continue;
      // The labels of the variable and its dependants are collected before the deletion, while
      // their slots still hold them.
      std::vector<char> keepDerived, keepIso;
      findDependants(keepDerived, keepIso, d);
      for (size_t k = 1; k < keepDerived.size(); ++k)
        if (!keepDerived[k]) carried.dropped.emplace_back(variables_.vars[static_cast<size_t>(s) + k].plainLabel);
      deleteDerivedVariable(d);
      dropping = true;
      break;
    }
  }
  // Iso-surface variables on a stored variable that is gone go as well.
  int kept = kBuiltInIsoVars;
  const int isoCount = std::clamp(variables_.isoVarCount, 0, kIsoSurfaceSlots);
  for (int i = kBuiltInIsoVars; i < isoCount; ++i) {
    ISOSURVAR iso = variables_.isoVars[static_cast<size_t>(i)];
    if (renumber.gone(iso.variable) || renumber.gone(iso.surfaceVariable)) continue;
    iso.variable = renumber(iso.variable);
    iso.surfaceVariable = renumber(iso.surfaceVariable);
    // kept never runs ahead of i, so closing the gaps in place overwrites no entry that is still
    // to be read.
    variables_.isoVars[static_cast<size_t>(kept++)] = iso;
  }
  if (isoCount > kBuiltInIsoVars) variables_.isoVarCount = kept;
  for (PatchDefinition& patch : patches.entries) {
    patch.xVar = renumber(patch.xVar);
    patch.yVar = renumber(patch.yVar);
  }
  for (int v = s + 1; v <= std::min(variables_.varCount, kMaxVariables); ++v) {
    VariableDef def = variables_.vars[static_cast<size_t>(v)];
    for (int k = 0; k < std::clamp(def.depCount, 0, kVariableDeps); ++k) def.deps[k] = renumber(def.deps[k]);
    // This is the number renumber gives for v, so inputs that refer to other derived variables
    // agree with the new positions.
    def.position = newCount + (v - s);
    carried.defs.push_back(def);
    carried.dates.push_back(variables_.derived.timeReferences[static_cast<size_t>(v)]);
  }
  return carried;
}

// The new stored list must already be installed, with the count that carryDerivedVariables got as
// newCount, because the carried numbers were worked out for it. Definitions that would pass
// kMaxVariables are left out.
void RCollection::reinstallDerivedVariables(const CarriedDerived& carried) {
  const int s = variables_.storedVarCount;
  const int n = std::min(static_cast<int>(carried.defs.size()), kMaxVariables - s);
  for (int k = 0; k < n; ++k) {
    variables_.vars[static_cast<size_t>(s + 1 + k)] = carried.defs[static_cast<size_t>(k)];
    variables_.derived.timeReferences[static_cast<size_t>(s + 1 + k)] = carried.dates[static_cast<size_t>(k)];
  }
  variables_.varCount = s + n;
  for (int v = s + 1; v <= variables_.varCount; ++v)
    if (variables_.vars[static_cast<size_t>(v)].kind == static_cast<int>(DerivedKind::Patches))
      relinkPatchVariables(*this, variables_.vars[static_cast<size_t>(v)].param);
  setVariablesToLoad(0, nullptr, nullptr);
}

}  // namespace qel
