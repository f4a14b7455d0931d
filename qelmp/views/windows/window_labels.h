#pragma once
// Texts the windows show of their variables.
#include <string>

namespace qel {

struct VariableSet;
struct ISOSURVAR;
struct VariableDef;
struct WindowSettings;

// Label, plain label and name of an iso-surface variable ("<shown> on
// <surface>=<value>"); rounds its surface value to the surface variable's
// decimals.
void makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars);

// needed[v] (51 entries) = 1 for the variables the user iso-surface
// variables show or are defined on; neededOffSurface the same except for
// surfaces at the top or bottom of levelVar.
void markIsoSurfaceVariables(const VariableSet& variables, int* needed, int* neededOffSurface, int levelVar);

// Label of the window's Z variable (in the SURFACE mode of its iso-surface
// variable); empty without one.
std::string getWindowZLabel(const VariableSet& variables, int viewMode, const WindowSettings& window);

// Label of axis variable var of a window: the variable's, in the SURFACE
// mode the iso-surface variable's.
std::string windowVariableLabel(const VariableSet& variables, int viewMode, int var);

}  // namespace qel
