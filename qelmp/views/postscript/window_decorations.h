#pragma once
// What data windows carry besides their data: the background, the erasing
// of a window before it is drawn again, and the isopycnals of a
// temperature-salinity window with their sigma label. Each routine draws on
// the painter and writes its PostScript object, either may be null, in the
// user system the caller set up.
#include <QRect>
#include <string>

#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

struct VariableSet;
struct SectionDefinition;
struct WindowSettings;

// Fills the viewport in colour (nothing for a colour below 0); the
// "QEL_WindowBackground" object. A data window's pre-data objects are the
// caller's to draw over it.
void writePSWindowBackground(QPainter* p, PostScriptStream* ps, int colour);

// Erases data window n (its pixel rectangle rect, labels included) on the
// canvas in white and marks it for redraw, with its automatic graphics
// objects; only a window that was drawn, and never while printing.
void drawWindowRect(QPainter* p, WindowSettings& window, int n, const QRect& rect, int printing);

// The section's bottom polygon filled in its colour under a section window
// (depths, or pressures on a pressure axis, against the section coordinate),
// held within ten window extents; nothing for fewer than two points or when
// the window's y axis is neither variable 1 nor a depth or pressure axis.
// Without a window it is drawn against variable 1. The
// "QEL_SectionTopography" object.
void writePSSectionTopography(QPainter* p, PostScriptStream* ps, const VariableSet& variables,
                              const SectionDefinition& section, const WindowSettings* window);

// Lines of equal potential density of the window's salinity (x) and
// temperature (y) ranges at its reference pressure, labelled, and the sigma
// label at the top left corner; the "QEL_Isopycnals" object.
void writePSIsopycnals(QPainter* p, PostScriptStream* ps, const VariableSet& variables, int viewMode,
                       const WindowSettings& window);

// The label of isopycnals at reference pressure: a sigma in the symbol font
// with the pressure as subscript.
std::string isopycnalLabel(float referencePressure);

}  // namespace qel
