// Macro files (.mac): label, print format, input variables named by label
// and a postfix formula. Input: the macro file, then the collection's
// identification file that answers the input labels; questions the file
// does not answer pick variable 2. A loaded formula is evaluated.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/macro_file.h"
#include "qelmp/collection/postfix_formula.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "tests/support/variable_set_writer.h"

namespace {

// Both questions get variable 2 with a return of 1. That index must stay within the four variables
// set up for each input, where it is the temperature.
class AnswerTwo : public qel::VariableQuestions {
 public:
  int identify(qel::RCollection&, const std::string&, const std::string&, int& variable) override {
    variable = 2;
    return 1;
  }
  int chooseVariable(qel::RCollection&, const std::string&, const std::string&, int& variable) override {
    variable = 2;
    return 1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Static because its address is handed over here and must stay valid for every input run after
  // this function returns.
  static AnswerTwo questions;
  qel::setVariableQuestions(&questions);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 2);
  HeadlessCollectionHost host(fuzz::scratchDir());
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(fuzz::scratchDir() + "coll");
  c.writable = 1;
  writableVariables(c).storedVarCount = writableVariables(c).varCount = 4;
  // Variables count from 1, so entry 0 is only a filler. The octal escape ends after three digits,
  // which keeps the C after it a separate character.
  const char* labels[] = {"", "Depth [m]", "Temperature [\260C]", "Salinity [psu]", "Oxygen [umol/kg]"};
  for (int v = 1; v <= 4; ++v) setVariableLabel(writableVariables(c).vars[v], labels[v], 8, 3);
  // The name has to match the base path set above, "coll" plus the extension.
  fuzz::writeScratchFile("coll.idv", files[1]);
  const std::string path = fuzz::writeScratchFile("m.mac", files[0]);
  resetDerivedVarChoices();
  VariableDef def;
  if (loadMacroFile(c, path, def, 20) != 0) return 0;
  // def.param is read only after a load that returned 0; it is the index of the formula's text in
  // macroTexts.
  const PostfixFormula formula(c.variables().derived.macroTexts[static_cast<size_t>(def.param)].data());
  const float inputs[PostfixFormula::kMaxInputs] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  float result = 0.0f;
  // 0x3ff sets bits 0 to 9, one for each of the ten inputs; the second call keeps bit 0 alone and
  // passes default operands.
  formula.evaluate(inputs, 0x3ff, FormulaOperands{90.5f, 120.0f, 330.0f, -45.0f}, result);
  formula.evaluate(inputs, 0x1, FormulaOperands{}, result);
  return 0;
}
