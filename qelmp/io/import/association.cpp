/*
 * Matches the variables of an input with those of the collection and turns the result into
 * conversions for each station read. The table state.sourceVariables serves two numberings at
 * once: in record i, target, factor and offset belong to source i, while assocSource belongs to
 * collection variable i. assocWhpVariables fills it, reportUnusedVariables then lists sources left
 * without a target, and convertImportedStation reads it through ImportState::conversions. Sources
 * and variables count from 1, and 0 means none.
 */
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"

namespace qel {

namespace {

// Strips blanks at both ends: "  CTDPRS " has its first letter at 2 and its last at 7, so 6
// characters are kept. A name of blanks alone gives an empty string.
std::string trimmedName(const char* name) {
  std::string s(name);
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Parameters that never count as unused: error estimates, raw values and
// bottle numbers that no collection variable takes.
constexpr const char* kWhpIgnoredParameters[] = {"BTLNBR", "CTDRAW", "C14ERR",  "HELIER", "C13ERR",
                                                 "THETA",  "TRITER", "NEONER",  "REVTMP", "CF11ER",
                                                 "CF113ER", "CCL4ER", "CF12ER", "DELHER", "REVPRS"};

}  // namespace

ImportConversions ImportState::conversions(int storedVariables) {
  ImportConversions conv;
  const int n = std::clamp(sourceVariableCount, 0, kVariableSlots - 1);
  // One element more than n, because index 0 stays unused.
  conv.factor.assign(static_cast<size_t>(n) + 1, 1.0f);
  conv.offset.assign(static_cast<size_t>(n) + 1, 0.0f);
  for (int k = 1; k <= n; ++k) {
    conv.factor[k] = assocFactor(sourceVariables[k]);
    conv.offset[k] = assocOffset(sourceVariables[k]);
  }
  for (int v = 1; v <= std::min(storedVariables, kMaxVariables); ++v) {
    const int s = assocSource(sourceVariables[v]);
    // A source number outside 1..n becomes 0, so association never points past the factor and
    // offset arrays.
    conv.association[v] = s >= 1 && s <= n ? s : 0;
  }
  return conv;
}

void CollectionImport::convertImportedStation(RStation& st, int storedVariables) {
  ImportConversions conversions = state.conversions(storedVariables);
  conversions.identify = [this](const std::string& caption, const std::string& role, int& variable) {
    return identifyVariable(collection_, 1, caption, role, role, variable) == 1;
  };
  st.applyImportConversions(&variables(), conversions);
}

// Parameter names are tried first, then labels, and a label match overwrites the target a name
// match gave the source. When several sources claim one variable, the last one becomes its source.
int CollectionImport::assocWhpVariables() {
  auto& src = state.sourceVariables;
  const int nsrc = std::clamp(state.sourceVariableCount, 0, kVariableSlots - 1);
  const int nvar = std::clamp(variables().varCount, 0, kMaxVariables);
  // Cleared before the loop over the sources, not inside it: if source 1 matches variable 6,
  // record 6 is written during the first pass, and a reset in pass 6 would erase it.
  for (int v = 1; v < kVariableSlots; ++v) assocSource(src[v]) = 0;
  state.ctdSalinitySource() = 0;
  state.ctdOxygenSource() = 0;
  int matches = 0;
  auto associate = [&](int s, int v) {
    assocTarget(src[s]) = v;
    assocSource(src[v]) = s;
    assocFactor(src[s]) = 1.0f;
    assocOffset(src[s]) = 0.0f;
  };
  for (int s = 1; s <= nsrc; ++s) {
    AssociationRecord& r = src[s];
    assocTarget(r) = 0;
    const std::string name = trimmedName(r.name);
    if (name == "CTDPRS") associate(s, 1);
    if (name == "CTDTMP") associate(s, 2);
    if (name == "SALNTY") associate(s, 3);
    if (name == "CTDSAL" || name == "CTDOXY") {
      // Only the target is set, so the source counts as used, but variable 3 or 4 does not take it
      // as its source here; its number is kept separately in the state.
      assocTarget(r) = name == "CTDSAL" ? 3 : 4;
      (name == "CTDSAL" ? state.ctdSalinitySource() : state.ctdOxygenSource()) = s;
      assocFactor(r) = 1.0f;
      assocOffset(r) = 0.0f;
    }
    // Compared in place: lower-case copies of the labels cost more than
    // the comparisons.
    for (int v = 1; v <= nvar; ++v) {
      if (::strcasecmp(variables().vars[v].label, r.label) == 0) {
        associate(s, v);
        ++matches;
        break;
      }
    }
  }
  auto firstNamed = [&](const char* wanted) {
    for (int s = 1; s <= nsrc; ++s)
      if (trimmedName(src[s].name) == wanted) return s;
    return 0;
  };
  // Reversing-instrument values stand in only when neither a name nor a label gave variable 1 or 2
  // a source.
  if (assocSource(src[1]) == 0)
    if (const int s = firstNamed("REVPRS")) associate(s, 1);
  if (assocSource(src[2]) == 0)
    if (const int s = firstNamed("REVTMP")) associate(s, 2);
  return matches;
}

int CollectionImport::reportUnusedVariables() {
  std::string line = " >Unused variables: ";
  int unused = 0;
  for (int s = 1; s <= std::clamp(state.sourceVariableCount, 0, kVariableSlots - 1); ++s) {
    AssociationRecord& r = state.sourceVariables[s];
    if (assocTarget(r) != 0) continue;
    const std::string name = trimmedName(r.name);
    if (std::any_of(std::begin(kWhpIgnoredParameters), std::end(kWhpIgnoredParameters),
                    [&](const char* p) { return name == p; }))
      continue;
    line += std::string(" ") + r.label + ",";
    ++unused;
  }
  if (unused > 0) logProblem(line);
  return unused;
}

}  // namespace qel
