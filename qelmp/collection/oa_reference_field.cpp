/*
 * Adapts a gridding set to the ReferenceField interface and finds a free slot number for such a
 * field. The loader fills the set once and hands the object out only if that succeeded, so the
 * lookups work on a loaded set. The slot search is separate and looks only at variable
 * definitions.
 */
#include "qelmp/collection/oa_reference_field.h"

#include <algorithm>

#include "bromlet/oa_files.h"
#include "bromlet/objective_analysis.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"

namespace qel {
namespace {

class OAReferenceField : public ReferenceField {
 public:
  // Also runs when load failed, since the loader then drops the object.
  ~OAReferenceField() override { bromlet::OAFreeSet(&set_); }
  bool load(const std::string& base) { return bromlet::OALoadSet(base.c_str(), &set_) == 1; }

  // An axis without nodes gives 0 to -1, its last end below its first.
  void extents(float& x0, float& x1, float& y0, float& y1) const override {
    const auto ends = [](const bromlet::OAAxisGrid& axis, float& first, float& last) {
      first = axis.nodes.empty() ? 0.0f : axis.nodes.front();
      last = axis.nodes.empty() ? -1.0f : axis.nodes.back();
    };
    ends(set_.xAxis, x0, x1);
    ends(set_.yAxis, y0, y1);
  }

  // On false, value stays as the caller left it.
  bool findVeryClosePoint(float x, float y, float dx, float dy, float& value) override {
    const int k = bromlet::OAFindVeryClosePoint(x, y, dx, dy, &set_);
    if (k < 0 || k >= static_cast<int>(set_.value.size())) return false;
    value = set_.value[static_cast<size_t>(k)];
    return true;
  }

  // The error measure is the mean squared normalised distance of the values
  // the estimate used.
  bool estimateValue(float x, float y, float lengthFactor, float& value, float& error) override {
    float spread = 0.0f, dist2 = 0.0f;
    int count = 0;
    // One length factor serves both directions; spread is not passed on.
    const double estimate = bromlet::OAEstimateValue(x, y, lengthFactor, lengthFactor, &spread, &dist2, &count, &set_);
    if (count < 1) return false;
    value = static_cast<float>(estimate);
    error = dist2;
    return true;
  }

 private:
  bromlet::OASet set_;
};

}  // namespace

std::unique_ptr<ReferenceField> loadReferenceField(const std::string& base) {
  auto field = std::make_unique<OAReferenceField>();
  if (!field->load(base)) return nullptr;
  return field;
}

int firstFreeReferenceSlot(const VariableSet& variables, const VariableDef* except) {
  for (int slot = 0; slot < kReferenceSlots; ++slot) {
    bool used = false;
    // Definitions count from 1, the derived ones after the stored. With slots 0 and 2 held, the
    // result is 1.
    for (int v = variables.storedVarCount + 1; v <= std::min(variables.varCount, kMaxVariables) && !used; ++v) {
      const VariableDef& def = variables.vars[static_cast<size_t>(v)];
      // The exception is matched by address, so a copy of the definition would still occupy its
      // slot.
      used = &def != except && def.kind == static_cast<int>(DerivedKind::DifferenceFromReference) && def.param == slot;
    }
    if (!used) return slot;
  }
  return -1;
}

}  // namespace qel
