#pragma once
// Contour lines of a gridded field with value labels, on the canvas and in
// PostScript. The labels are placed and drawn first; the lines drawn after
// them leave the label boxes free (a clip region with holes on the screen,
// "clipRotatedText" in PostScript). Label places follow a pseudo-random
// sequence that starts afresh with every field, so a field redrawn shows its
// labels in the same places.
#include <vector>

#include "bromlet/contour.h"
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

using ContourLevelDef = bromlet::ContourLevel;
using bromlet::ContourLabel;

// Contours of the nx * ny grid (node (i, j) at j * nx + i, at x[i], y[j]) at
// the levels; a line or label colour of -1 stands for the colour map's colour
// of the level. Leaves the painter clipped to the viewport and the current
// colour as it was; frames the viewport after when mCGS.frameAfterContour.
void ContourField(QPainter* p, PostScriptStream* ps, const float* field, const float* x, int nx, const float* y,
                  int ny, const ContourLevelDef* levels, int nLevels);

// Outputs the traced path in the point buffers (Vfp user, Vip pixels, nVp
// points): a polyline with the painter's pen and/or a PostScript path; on
// paths of more than 20 points, labelsPerPath labels per started 250 points
// are appended to labels (at most kContourLabelCapacity).
void CToutpth(QPainter* p, PostScriptStream* ps, std::vector<ContourLabel>* labels, float value, int lineColour,
              int lineStyle, int lineWidth, int labelsPerPath, int labelColour, int labelSize, int labelFill);

// Draws the labels and, on the screen, clips their boxes out of the viewport.
void CToutlbl(QPainter* p, PostScriptStream* ps, const std::vector<ContourLabel>& labels);

}  // namespace qel
