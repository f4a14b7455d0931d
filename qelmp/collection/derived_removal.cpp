// Removing derived variables: the dependency closure, closing the gap in the
// variable list and renumbering every reference to the variables after it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/gamma_n_package.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/time_conversions.h"
#include "qelmp/collection/variable_def.h"

namespace qel {
namespace {

// Removes derived variables from a collection and keeps all that refers to variables by number
// consistent. Deletion first marks the variable and, through the input lists, whatever depends on
// it directly or indirectly, then takes the marked ones out from the highest number down. Each
// single removal frees the formula slot, neutral-density tables or reference field the variable
// used, closes the gap in the list and lowers the numbers above it. Iso-surface variables and
// patch links are put in order last, once the list is final. The single removal does not look for
// dependants, so the closure has to run before it.
bool usesFormulaSlot(int kind) {
  return kind == static_cast<int>(DerivedKind::MacroFile) || kind == static_cast<int>(DerivedKind::Expression);
}

bool hasOtherNeutralDensity(const RCollection& c, int except) {
  // The variable being removed is still in the list when this is asked, hence the exception for
  // its own number.
  for (int v = c.variables().storedVarCount + 1; v <= std::min(c.variables().varCount, kMaxVariables); ++v)
    if (v != except && c.variables().vars[static_cast<size_t>(v)].kind == static_cast<int>(DerivedKind::NeutralDensity))
      return true;
  return false;
}

}  // namespace

void RCollection::findDependants(std::vector<char>& keepDerived, std::vector<char>& keepIso, int index) const {
  const int s = variables_.storedVarCount;
  const int derivedCount = std::max(0, std::min(variables_.varCount, kMaxVariables) - s);
  const int isoCount = std::clamp(variables_.isoVarCount, 0, kIsoSurfaceSlots);
  // Both lists are used from index 1, with element 0 as padding: derived variable d is at d, and
  // iso slot i is at i + 1.
  keepDerived.assign(static_cast<size_t>(derivedCount) + 1, 1);
  keepIso.assign(static_cast<size_t>(isoCount) + 1, 1);
  // An index outside the derived variables marks nothing, so the caller keeps everything.
  if (index < 1 || index > derivedCount) return;
  keepDerived[static_cast<size_t>(index)] = 0;
  // Work list of full variable numbers. With 10 stored variables, index 2 starts it with 12; if 14
  // uses 12 and 15 uses 14, both are found. A variable is marked before it is pushed, so it enters
  // once and the loop ends even if inputs were circular.
  std::vector<int> work{s + index};
  while (!work.empty()) {
    const int x = work.back();
    work.pop_back();
    for (int d = 1; d <= derivedCount; ++d) {
      if (!keepDerived[static_cast<size_t>(d)]) continue;
      const VariableDef& def = variables_.vars[static_cast<size_t>(s + d)];
      const int inputs = std::clamp(def.depCount, 0, kVariableDeps);
      if (std::find(def.deps, def.deps + inputs, x) == def.deps + inputs) continue;
      keepDerived[static_cast<size_t>(d)] = 0;
      work.push_back(s + d);
    }
  }
  const auto goes = [&](int v) { return v > s && v <= s + derivedCount && !keepDerived[static_cast<size_t>(v - s)]; };
  // The built-in iso variables come first and stay marked as kept.
  for (int i = kBuiltInIsoVars; i < isoCount; ++i) {
    const ISOSURVAR& iso = variables_.isoVars[static_cast<size_t>(i)];
    if (goes(iso.variable) || goes(iso.surfaceVariable)) keepIso[static_cast<size_t>(i) + 1] = 0;
  }
}

int RCollection::deleteDerivedVariable(int index) {
  std::vector<char> keepDerived, keepIso;
  findDependants(keepDerived, keepIso, index);
  int removed = 0;
  // Going downwards keeps the remaining indices valid: with 2 and 4 marked, removing 2 first would
  // turn 4 into 3.
  for (int d = static_cast<int>(keepDerived.size()) - 1; d >= 1; --d) {
    if (keepDerived[static_cast<size_t>(d)]) continue;
    removeDerivedVariable(d);
    // Only removals at or below the requested index are counted, so the result tells how far the
    // list moved up to that point, not how many variables went in all.
    if (d <= index) ++removed;
  }
  int kept = 0;
  const int isoCount = static_cast<int>(keepIso.size()) - 1;
  // Closes the gaps among the iso slots. The marks still fit, because removeDerivedVariable
  // renumbers the contents of the slots without moving them.
  for (int i = kBuiltInIsoVars; i < isoCount; ++i) {
    if (!keepIso[static_cast<size_t>(i) + 1]) continue;
    variables_.isoVars[static_cast<size_t>(kBuiltInIsoVars + kept)] = variables_.isoVars[static_cast<size_t>(i)];
    ++kept;
  }
  if (isoCount > kBuiltInIsoVars) variables_.isoVarCount = kBuiltInIsoVars + kept;
  if (kept == 0) initIsoSurfaceVariables();
  // Patch polygons name derived variables by number; find them again.
  for (int v = variables_.storedVarCount + 1; v <= std::min(variables_.varCount, kMaxVariables); ++v) {
    const VariableDef& def = variables_.vars[static_cast<size_t>(v)];
    if (def.kind == static_cast<int>(DerivedKind::Patches)) relinkPatchVariables(*this, def.param);
  }
  return removed;
}

void RCollection::removeDerivedVariable(int index) {
  const int t = std::min(variables_.varCount, kMaxVariables);
  const int v = variables_.storedVarCount + index;
  if (index < 1 || v > t) return;
  // A copy is needed: the shift below overwrites slot v, while the kind, param and position are
  // still used afterwards.
  const VariableDef removed = variables_.vars[static_cast<size_t>(v)];
  // Expression and Macro File variables both hold a formula slot: the slot
  // is freed and every later slot, of either kind, moves down by one.
  if (usesFormulaSlot(removed.kind) && removed.param >= 0 && removed.param < variables_.macroVarCount) {
    // With four slots in use and k = 1, texts 2 and 3 move to 1 and 2, slot 3 is cleared, params 2
    // and 3 become 1 and 2, and the count drops to 3.
    const int k = removed.param;
    auto& texts = variables_.derived.macroTexts;
    for (int slot = k; slot + 1 < std::min(variables_.macroVarCount, kMacroSlots); ++slot)
      texts[static_cast<size_t>(slot)] = texts[static_cast<size_t>(slot) + 1];
    texts[static_cast<size_t>(std::min(variables_.macroVarCount, kMacroSlots)) - 1].fill('\0');
    for (int w = variables_.storedVarCount + 1; w <= t; ++w) {
      VariableDef& def = variables_.vars[static_cast<size_t>(w)];
      if (w != v && usesFormulaSlot(def.kind) && def.param > k) --def.param;
    }
    --variables_.macroVarCount;
  }
  if (removed.kind == static_cast<int>(DerivedKind::NeutralDensity) && !hasOtherNeutralDensity(*this, v))
    checkGammaNPackage(variables_.derived.neutralDensity, {}, 0);  // the 2 MB of tables go with the last user
  if (removed.kind == static_cast<int>(DerivedKind::DifferenceFromReference)) {
    // Reference slots do not move up, unlike formula slots, so the params of the other Difference
    // variables stay valid.
    if (removed.param >= 0 && removed.param < kReferenceSlots) {
      variables_.derived.referenceFields[static_cast<size_t>(removed.param)].reset();
      variables_.derived.referenceProjections[static_cast<size_t>(removed.param)] = {};
    }
    variables_.differenceVarCount = std::max(0, variables_.differenceVarCount - 1);
  }
  // Moves the later definitions down by one together with the reference dates and load flags,
  // which are indexed by the same number. Removing 12 turns an input 14 into 13 and leaves an
  // input 5 alone.
  for (int w = v; w < t; ++w) {
    VariableDef& def = variables_.vars[static_cast<size_t>(w)];
    def = variables_.vars[static_cast<size_t>(w) + 1];
    for (int d = 0; d < std::clamp(def.depCount, 0, kVariableDeps); ++d)
      if (def.deps[d] > v) --def.deps[d];
    variables_.derived.timeReferences[static_cast<size_t>(w)] =
        variables_.derived.timeReferences[static_cast<size_t>(w) + 1];
    variables_.loadFlags[static_cast<size_t>(w)] = variables_.loadFlags[static_cast<size_t>(w) + 1];
  }
  variables_.vars[static_cast<size_t>(t)] = VariableDef{};
  variables_.derived.timeReferences[static_cast<size_t>(t)] = ReferenceDate{};
  variables_.loadFlags[static_cast<size_t>(t)] = 0;
  variables_.varCount = t - 1;
  // Positions are a separate order over stored and derived variables alike, so the gap is closed
  // from variable 1 on, not just after v.
  for (int w = 1; w <= variables_.varCount; ++w) {
    VariableDef& def = variables_.vars[static_cast<size_t>(w)];
    if (def.position > removed.position) --def.position;
  }
  // Numbers above kMaxVariables are left as they are, since they do not name a slot in the
  // variable list.
  for (int i = kBuiltInIsoVars; i < std::min(variables_.isoVarCount, kIsoSurfaceSlots); ++i) {
    ISOSURVAR& iso = variables_.isoVars[static_cast<size_t>(i)];
    if (iso.variable > v && iso.variable <= kMaxVariables) --iso.variable;
    if (iso.surfaceVariable > v && iso.surfaceVariable <= kMaxVariables) --iso.surfaceVariable;
  }
}

void RCollection::removeReferenceDifferences() {
  int v = variables_.storedVarCount + 1;
  while (v <= std::min(variables_.varCount, kMaxVariables)) {
    // After a deletion v is not advanced, because the next variable has moved into its number.
    if (variables_.vars[static_cast<size_t>(v)].kind == static_cast<int>(DerivedKind::DifferenceFromReference))
      deleteDerivedVariable(v - variables_.storedVarCount);
    else
      ++v;
  }
}

// Frees only the fields. The variables keep their definitions and slots, and
// differenceFromReference leaves them absent while the field is null.
void RCollection::freeReferenceDatasets() {
  for (int v = variables_.storedVarCount + 1; v <= std::min(variables_.varCount, kMaxVariables); ++v) {
    const VariableDef& def = variables_.vars[static_cast<size_t>(v)];
    if (def.kind == static_cast<int>(DerivedKind::DifferenceFromReference) && def.param >= 0 &&
        def.param < kReferenceSlots)
      variables_.derived.referenceFields[static_cast<size_t>(def.param)].reset();
  }
}

}  // namespace qel
