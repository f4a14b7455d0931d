#pragma once
// The collection variable a window's axis shows (the Z axis, and the X and Y
// axes for their decimals): the variable itself, or in the SURFACE mode the
// variable behind its iso-surface variable.
namespace qel {

struct VariableSet;
struct VariableDef;

// The record of variable 0 (the section distance) when there is none.
const VariableDef& windowZVariable(const VariableSet& variables, int viewMode, int zVar);

}  // namespace qel
