#pragma once
// Where the value labels of a contoured field stand and which are dropped:
// plane geometry on the traced paths, done once for every back end.
//
// The labelling rule (CTlabelPlaces) chooses the paths that carry labels,
// how many labels each may carry and a preferred point for each. The layout
// keeps those choices and moves each label along its own path to the nearest
// place where its box
//  - lies inside the viewport, clear of the frame (and so of the colour bar
//    beside it);
//  - overlaps no label placed before it;
//  - is crossed by no other line, while its own line runs straight through
//    it, in at one end and out at the other;
//  - stands at least the label spacing, a fraction of the viewport's size,
//    along its path from the other labels of the path;
// and drops it where its path offers no such place. The first label of every
// path is placed before the second of any, so that each labelled line gets
// one wherever it can. A box is the label's text with a margin round it; the
// lines are cut where they cross one (LabelGaps).
#include <functional>
#include <string>
#include <vector>

#include "bromlet/contour.h"
#include "bromlet/contour_plane.h"

namespace bromlet {

// Extent of a label's text in the plane: its advance width and its height
// (ascent and descent of the font).
struct TextExtent {
  double width = 0, height = 0;
};
using LabelMeasure = std::function<TextExtent(const std::string& text, int size)>;

// The distance along a path between its labels in a viewport: a fixed part
// of the viewport's size, so that a window shows its labels alike at every
// resolution.
double CTlabelSpacing(const PlaneRect& viewport);

// The labels of the paths, at most kContourLabelCapacity. levels[path.level]
// gives a path its value and label words (colours as drawn: none is -1);
// groupPoints is the rule's number of points per started group. Each label
// shows its value as "%g", measured by measure.
std::vector<PlacedLabel> CTlayOutLabels(const std::vector<TracedPath>& paths, const ContourLevel* levels,
                                        const PlaneRect& viewport, int groupPoints, const LabelMeasure& measure);

}  // namespace bromlet
