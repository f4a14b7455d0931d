#pragma once
// What every back end's contour output shares: the colours of a level, the
// places of the labels along a traced path (drawn from the labels' own
// pseudo-random sequence, which each field restarts so that a field redrawn
// shows its labels in the same places), a whole field laid out for drawing,
// and the PostScript text of a path and of a label. A single path is the one
// the tracer (contour.h) left in the point buffers: Vfp in user units, Vip in
// pixels, nVp points.
#include <functional>
#include <vector>

#include "bromlet/contour.h"
#include "bromlet/contour_label_layout.h"
#include "bromlet/contour_plane.h"

namespace bromlet {

class PostScriptFile;

// Paths the library labels: labelsPerPath labels for every started 1000 points.
inline constexpr int kLabelGroupPoints = 1000;

// The level with a line or label colour of -1 replaced by the colour map's
// colour of its value (CMapCalColor).
ContourLevel CTlevelColours(ContourLevel level);

// A direction of text in degrees (0..360) turned by 180 where it lies
// strictly between 90 and 270, and reduced by 360 above 360, so that text
// along it never stands upside down.
double CTuprightAngle(double degrees);

// Restarts the label places' sequence: seeded with 1, its first number drawn.
void CTseedLabelPlaces();
// The next number 0..32767 of the sequence.
int CTnextLabelPlace();

// One label the labelling rule asks for on a path: its preferred point and
// the piece of the path it stands for (points first..last).
struct LabelPlace {
  int point = 0, first = 0, last = 0;
};

// The labelling rule for a path of `points` points: on a path of more than 20
// points with labelsPerPath > 0, labelsPerPath * (1 + points / groupPoints)
// labels, the path cut into that many equal pieces and each label at a
// random point of its piece (a number of the sequence drawn for each).
std::vector<LabelPlace> CTlabelPlaces(int points, int labelsPerPath, int groupPoints);

// Places the labels of the path in the point buffers, for a path of more
// than 20 points and labelsPerPath > 0: labelsPerPath * (1 + nVp / groupPoints)
// labels, one at a random point of each equal piece of the path, turned along
// the path (never upside down). Each label is handed to keep, which stores it
// while there is room; a number of the sequence is drawn for every label,
// kept or not.
void CTplaceLabels(float level, int labelsPerPath, int labelColour, int labelSize, int labelFill, int groupPoints,
                   const std::function<void(const ContourLabel&)>& keep);

// A field's contours ready to draw: every traced path of every level cut
// round the boxes of the labels, in the order of the levels, and the labels.
struct ContourDrawing {
  std::vector<TracedPath> pieces;
  std::vector<ContourLabel> labels;
};

// Traces every level of the field (colours as drawn: none -1) in the current
// user system, lays out the labels in the viewport of VX and VY
// (CTlayOutLabels, groupPoints points to the rule's group) and cuts the lines
// round them. beforeLevel is told the index of each level before it is traced.
ContourDrawing CTlayOutField(const float* field, const float* x, int nx, const float* y, int ny,
                             const ContourLevel* levels, int n, int groupPoints, const LabelMeasure& measure,
                             const std::function<void(int)>& beforeLevel);

// The path in the point buffers in PostScript (user units): format 0 as the
// drawing commands "np", "M", "L" and "stroke" after the comment
// "%%labl: (<level>)"; format 1 as the point count (twice) and the points;
// any other format writes nothing. Nothing for fewer than 2 points.
void CTwritePath(PostScriptFile* ps, float level, int format);
// A traced path in PostScript, as above.
void CTwritePath(PostScriptFile* ps, float level, int format, const TracedPath& path);

// One label in PostScript: its colour, "<size> SetMyFont", its fill flag and
// "(<value>) <angle> <x> <y> rotatedText".
void CTwriteLabel(PostScriptFile* ps, const ContourLabel& label);

}  // namespace bromlet
