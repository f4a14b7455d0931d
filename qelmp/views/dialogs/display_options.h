#pragma once
// The display options of a data window: the dialog that fits the window.
#include <string>

class QWidget;

namespace qel {

class RCollection;
struct RedrawRequest;
struct ViewModel;

// Runs the display options of data window n (1..20) of the view mode
// (dopt3Dlg in the STATION mode, dopt2Dlg for a window with a Z variable,
// dopt1Dlg for any other) with parent, palettes from paletteFolder; the
// dialog's result (1 when a window changed). The windows changed are added
// to changedWindows.
int openDisplayOptions(QWidget* parent, ViewModel& model, RCollection& collection, int mode, int n,
                       const std::string& paletteFolder, RedrawRequest& changedWindows);

}  // namespace qel
