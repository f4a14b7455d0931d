#pragma once
// What every back end's contour output shares: the colours of a level, the
// places of the labels along a traced path (drawn from the labels' own
// pseudo-random sequence, which each field restarts so that a field redrawn
// shows its labels in the same places), and the PostScript text of a path
// and of a label. The path is the one the tracer (contour.h) left in the
// point buffers: Vfp in user units, Vip in pixels, nVp points.
#include <functional>

#include "bromlet/contour.h"

namespace bromlet {

class PostScriptFile;

// Paths the library labels: labelsPerPath labels for every started 1000 points.
inline constexpr int kLabelGroupPoints = 1000;

// The level with a line or label colour of -1 replaced by the colour map's
// colour of its value (CMapCalColor).
ContourLevel CTlevelColours(ContourLevel level);

// Restarts the label places' sequence: seeded with 1, its first number drawn.
void CTseedLabelPlaces();
// The next number 0..32767 of the sequence.
int CTnextLabelPlace();

// Places the labels of the path in the point buffers, for a path of more
// than 20 points and labelsPerPath > 0: labelsPerPath * (1 + nVp / groupPoints)
// labels, one at a random point of each equal piece of the path, turned along
// the path (never upside down). Each label is handed to keep, which stores it
// while there is room; a number of the sequence is drawn for every label,
// kept or not.
void CTplaceLabels(float level, int labelsPerPath, int labelColour, int labelSize, int labelFill, int groupPoints,
                   const std::function<void(const ContourLabel&)>& keep);

// The path in the point buffers in PostScript (user units): format 0 as the
// drawing commands "np", "M", "L" and "stroke" after the comment
// "%%labl: (<level>)"; format 1 as the point count (twice) and the points;
// any other format writes nothing. Nothing for fewer than 2 points.
void CTwritePath(PostScriptFile* ps, float level, int format);

// One label in PostScript: its colour, "<size> SetMyFont", its fill flag and
// "(<value>) <angle> <x> <y> rotatedText".
void CTwriteLabel(PostScriptFile* ps, const ContourLabel& label);

}  // namespace bromlet
