// Expression and Macro File variables: the collection's formula text of the
// variable's slot, evaluated at every sample of the station.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "qelmp/collection/derived_calculator.h"
#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/postfix_formula.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"

namespace qel {

void DerivedCalculator::formula(int v) {
  const VariableDef& def = variables_.vars[v];
  const int slot = def.param;
  if (slot < 0 || slot >= kMacroSlots) return;
  // Inputs that were never set (number 0, as "#2" alone leaves input 1) are
  // not read; every set one must be present at the station.
  const int inputCount = std::clamp(def.depCount, 0, PostfixFormula::kMaxInputs);
  uint32_t available = 0;
  for (int k = 0; k < inputCount; ++k) {
    const int var = def.deps[k];
    if (var == 0) continue;
    if (!present(var)) return;
    available |= 1u << k;
  }
  const auto& text = variables_.derived.macroTexts[static_cast<size_t>(slot)];
  const PostfixFormula formula(std::string_view(text.data(), strnlen(text.data(), text.size())));

  const StationHeader& h = st_.header;
  FormulaOperands operands;
  operands.dayOfYear = 30.0f * float(h.month - 1) + float(h.day);
  operands.time = operands.dayOfYear * 0.002739726f + float(h.year) - 1900.0f;
  operands.longitude = h.lon;
  operands.latitude = h.lat;

  float inputs[PostfixFormula::kMaxInputs] = {};
  const int counted = pointwise(v, [&](int i, float& value, uint8_t& flag) {
    uint8_t worstFlag = kFlagGood;
    for (int k = 0; k < inputCount; ++k) {
      if (!(available & (1u << k))) continue;
      inputs[k] = valueAt(def.deps[k], i);
      if (inputs[k] == miss_) return false;
      worstFlag = std::max(worstFlag, flagAt(def.deps[k], i));
    }
    // A sample whose inputs are all there counts, even when the formula
    // gives no result there (a division by zero).
    if (formula.evaluate(inputs, available, operands, value)) {
      flag = worstFlag;
    } else {
      value = miss_;
      flag = kFlagBad;
    }
    return true;
  });
  finish(v, counted);
}

}  // namespace qel
