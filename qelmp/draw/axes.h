#pragma once
// Axes of a data or map window on the canvas: ticks, tick labels, grid lines
// at major ticks (when mCGS.gridLines is set) and titles; screen only (the
// PostScript window frame has axis procedures of its own).
#include <QPainter>

#include "bromlet/axes.h"
#include "bromlet/drawing/named_axes.h"

class QPainter;

namespace qel {

// Flags of the axis routines: graduated map bars with geographic labels,
// and y labels written horizontally.
inline constexpr int kAxisMap = bromlet::kMapAxis;
inline constexpr int kAxisHorizontalLabels = bromlet::kHorizontalLabels;

// The x axis at user height yPosition: minor ticks every minorStep and
// labelled major ticks every majorStep from start, xTitle below and title
// above the viewport.
void XAxisLabels(QPainter* p, float yPosition, float start, float minorStep, float majorStep, const char* xTitle,
                 const char* title, int flags);
// The y axis at user x position xPosition; the distance from the axis to the
// y title in cm.
float YAxisLabels(QPainter* p, float xPosition, float start, float minorStep, float majorStep, const char* yTitle,
                  int flags);

// The plain and the map forms of the axes, named as the library names them.
using CanvasAxes = bromlet::drawing::NamedAxes<QPainter, float, XAxisLabels, YAxisLabels>;
inline constexpr auto& XAxLabels = CanvasAxes::XAxLabels;
inline constexpr auto& XMapLabels = CanvasAxes::XMapLabels;
inline constexpr auto& YAxLabels = CanvasAxes::YAxLabels;
inline constexpr auto& YMapLabels = CanvasAxes::YMapLabels;

}  // namespace qel
