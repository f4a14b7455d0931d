#pragma once
// Macro files (".mac", written by the macro editor): a reusable formula
// variable with its label, print format, input variables named by label and
// a postfix formula. Loading one defines a Macro File derived variable.
#include <string>

namespace qel {

class RCollection;
struct VariableDef;

// Reads the macro file into the new variable's definition and the
// collection's next formula slot. The macro's print format goes into the
// "Macro File" entry `choice` of DerivedVarChoices, from where the definer
// copies it. Each input label is resolved with identifyVariable (purpose
// 12, caption "Loading Macro"). 0 on success (the slot count has grown by
// one and the definition's param names the slot); 1 on failure: a file that
// does not open, a first line other than "QEL4.0..." (the only failure with
// a message, "Not a valid QEL macro!"), a missing ruler, label line or
// format, an input number outside 1..10, a cancelled identification, an
// early end of file, or no free slot.
int loadMacroFile(RCollection& collection, const std::string& path, VariableDef& def, int choice);

}  // namespace qel
