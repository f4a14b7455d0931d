#pragma once
// The command script "plot.vsu" with which an external plotting program
// rebuilds the layout from the exported files, and the files it refers to:
// the axis layout of a STATION window, the scene of a SECTION window and the
// bathymetry overlay of an iso-surface map. Script lines are appended to a
// text the caller writes out.
#include <string>

#include "qelmp/views/plotvalues/plot_value_context.h"

namespace qel {

struct WindowSettings;

// The head of plot.vsu: PostScript output with the layout's bounding box
// (left, top, right, bottom in points) and the prolog.
void writePlotScriptHead(std::string& script, const int box[4], const std::string& prologPath);
// The station map's lines of a SECTION export.
void writePlotScriptMap(std::string& script, const PlotValueContext& context);
void writePlotScriptEnd(std::string& script);

// The gridded field of window name: palette, field, shading, data marks and
// five contour bands of its colour scale.
void writeFieldPlotCommands(std::string& script, const std::string& name, const WindowSettings& window,
                            const PlotValueContext& context);
// The data points of window name, shaded by Z or plain.
void writeDataPlotCommands(std::string& script, const std::string& name, const WindowSettings& window);
// The bathymetry contour of the depth isoValue as an overlay file in dir,
// when the coastline set has one, and the coastline overlay again.
void writeBathymetryOverlayCommands(std::string& script, const std::string& dir, float isoValue,
                                    const PlotValueContext& context);

// base + ".oal": titles, ranges with their ticks, lengths and offsets.
void writeAxisLayoutFile(const std::string& base, const std::string& title, const std::string& xTitle, float xMin,
                         float xMax, float xLength, float xOffset, const std::string& yTitle, float yMin, float yMax,
                         float yLength, float yOffset);
// dir + name + ".q3d": the scene of a SECTION window for a 3-D viewer.
void writeSceneFile(const PlotValueContext& context, const std::string& dir, const std::string& name,
                    const WindowSettings& window);

}  // namespace qel
