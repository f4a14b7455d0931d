#pragma once
// Window management on the window tables: variables brought into range,
// twins and deletion.
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct VariableSet;
struct ViewModel;

// Every window's variables fitted to the collection's variable counts, with
// their valid flags and, where a variable changed, unset ranges; the windows
// changed are returned for their redraw.
[[nodiscard]] RedrawRequest validateWindowVariables(ViewModel& model, const VariableSet& variables);

// Window count + 1 of the mode becomes a copy of window n centred on the
// page (pageWidth x pageHeight cm); 0 when the mode has 20 windows.
int createTwinWindow(ViewModel& model, int mode, int n, float pageWidth, float pageHeight);

// Removes window n of the mode; the windows above move down. The graphics
// objects are the caller's.
int deleteWindow(ViewModel& model, int mode, int n);

}  // namespace qel
