#pragma once
// The data points of a SCATTER, SECTION or SURFACE window drawn as symbols,
// numbers or arrows, in one colour or coloured through the window's colour
// mapping, on the canvas and as the "QEL_ScatterData" PostScript object.
#include "bromlet/objective_analysis.h"
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

class CollectionHost;
struct GriddingProperties;
class RunStatus;
struct VariableSet;
struct WindowSettings;

// What the point drawing reads besides the window record.
struct WindowPointContext {
  const VariableSet& variables;
  CollectionHost& host;  // events pumped while the points are drawn
  RunStatus& run;  // progress and the abort flag of the plot
  int viewMode = 0;
  bool mapWindow = false;  // arrows are turned into the map projection
};

// Whether the points of the window come with a colour bar: symbols or
// arrows coloured through the colour mapping, with the window's bar on.
bool pointsShowColourBar(const WindowSettings& window);

// Chooses colours, sizes and the colour bar of the window's plot mode (0
// symbols, 4 numbers, 6 arrows) and draws its points.
void plotWindowSymbols(QPainter* p, PostScriptStream* ps, const WindowPointContext& context, const bromlet::OASet& set,
                       const WindowSettings& window, const GriddingProperties& grid);

// Draws the points inside the window's range in the way of plotMode:
// sizePx the symbol radius in pixels, size the symbol size (tenths of a cm),
// colored 1 colours each point by its value.
void plotWindowPoints(QPainter* p, PostScriptStream* ps, const WindowPointContext& context, const bromlet::OASet& set,
                      const WindowSettings& window, int plotMode, int sizePx, float size, int colored);

}  // namespace qel
