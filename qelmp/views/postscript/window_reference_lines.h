#pragma once
// The longitude or latitude axis that replaces the x axis of a section
// window plotted along the section distance, when the section's coordinate
// is longitude or latitude.
#include <string>

#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

struct WindowSettings;

// A horizontal axis at user height y0 across the window's x range, with
// minor ticks, labelled major ticks (longitudes for kind 1, latitudes for
// kind 2) and, when the drawing state asks for them, grid lines; caption
// (may be empty) above the window; fontSize in points.
void drawWindowReferenceLines(QPainter* p, PostScriptStream* ps, const WindowSettings& window, float y0, int kind,
                              const std::string& caption, float fontSize);

}  // namespace qel
