#pragma once
// Contour lines of a gridded field with value labels, on the canvas and in
// PostScript. Where the labels stand and where the lines leave gaps for them
// is laid out once by the library (CTlayOutField): no two labels overlap,
// none touches the frame, and each sits in a gap of its own line, which no
// other line crosses. This layer draws the result: the labels, then the
// lines in pieces round them. Label places follow a pseudo-random sequence
// that starts afresh with every field, so a field redrawn shows its labels in
// the same places.
#include <vector>

#include "bromlet/contour.h"
#include "bromlet/contour_plane.h"
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

using ContourLevelDef = bromlet::ContourLevel;
using bromlet::ContourLabel;

// Contours of the nx * ny grid (node (i, j) at j * nx + i, at x[i], y[j]) at
// the levels; a line or label colour of -1 stands for the colour map's colour
// of the level. A path may carry labelsPerPath labels for every started 250
// of its points. Leaves the painter clipped to the viewport and the current
// colour as it was; frames the viewport after when mCGS.frameAfterContour.
void ContourField(QPainter* p, PostScriptStream* ps, const float* field, const float* x, int nx, const float* y, int ny,
                  const ContourLevelDef* levels, int nLevels);

// Outputs one piece of a contour line of level `value`: a polyline of its
// canvas points with the painter's pen and/or a PostScript path of its user
// points.
void CToutpth(QPainter* p, PostScriptStream* ps, const bromlet::TracedPath& piece, float value);

// Draws the labels, centred on their points and turned by their angles; in
// PostScript within the viewport's clip.
void CToutlbl(QPainter* p, PostScriptStream* ps, const std::vector<ContourLabel>& labels);

}  // namespace qel
