#pragma once
// The variables the data windows show, brought back into range after the
// collection's variable list changed (a configuration or collection loaded,
// derived or iso-surface variables defined, a layout template applied).
namespace qel {

class RCollection;
struct ViewModel;

// Clamps every window's X, Y and Z variable to the variables (iso-surface
// variables in the SURFACE mode) that exist, makes the range of an axis
// whose variable vanished automatic and marks its window for redrawing, sets
// each window's valid flag, and keeps isopycnals only below a "Tpot-" axis.
void validateWindowVariables(ViewModel& model, const RCollection& collection);

}  // namespace qel
