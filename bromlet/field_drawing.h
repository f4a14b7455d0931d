#pragma once
// The library's drawing of gridded fields: colour shading, erasing the cells
// of unreliable estimates, and contour lines with value labels, each on the
// device and/or into a PostScript file (either may be null). Grids as in
// contour.h: node (i, j) at index j * nx + i at (x[i], y[j]).
//
// ContourLine only traces and hands each path to CToutpth; everything else
// belongs to the back end. The main program's drawing layer has routines of
// these names of its own.
#include "bromlet/contour.h"

namespace bromlet {

class RasterSurface;
class PostScriptFile;
struct OASet;

// All levels, with labels laid out once for device and file
// (CTlayOutField: no two overlapping, inside the viewport, each in a gap of
// its own line): per level the lines, cut round the labels, on the device
// (line colour, pen style lStyle[lineStyle], the pixel width of lineWidth)
// and into the file (the ContourLines block), the labels after all lines
// (the ContourLabels block). A colour of -1 is the colour map's colour of
// the level; the levels themselves are left as given. The colour index
// current at the call is current again at the end; with
// mCGS.frameAfterContour the viewport is framed in it. Label places restart
// with every call.
void ContourField(const float* field, const float* x, int nx, const float* y, int ny, const ContourLevel* levels,
                  int n, RasterSurface* hdc, PostScriptFile* ps);

// Every path of one level, handed to CToutpth with the level's words; labels
// (room for kContourLabelCapacity) and *labelCount collect the labels placed.
void ContourLine(RasterSurface* hdc, PostScriptFile* ps, const float* field, ContourLabel* labels, int* labelCount,
                 const float* x, int nx, const float* y, int ny, ContourLevel level);

// The path in the point buffers: a polyline of Vip with the device's pen,
// the path in PostScript (CToutpthFormat), and on paths of more than 20
// points labelsPerPath labels per started 1000 points appended to labels
// while fewer than kContourLabelCapacity are stored.
void CToutpth(RasterSurface* hdc, PostScriptFile* ps, ContourLabel* labels, int* labelCount, float level, int colour,
              int style, int width, int labelsPerPath, int labelColour, int labelSize, int labelFill);

// The labels, centred on their points along their angles: on the device
// with DrawString (white boxes behind those with fill), in PostScript within
// the viewport clip. Ends with colour index 0 current.
void CToutlbl(RasterSurface* hdc, PostScriptFile* ps, const ContourLabel* labels, int count);

// Paints the cells whose grid value exceeds threshold in colour index colour
// (which stays current); the ErasedField block.
void EraseField(const float* grid, float threshold, const float* x, int nx, const float* y, int ny, int colour,
                RasterSurface* hdc, PostScriptFile* ps);

// Paints every cell in the colour map's colour of its value, the colour map
// first set with CMapInitialize(cm3, cm4, cm1, cm2); the ShadedField block.
// The two unnamed grids are not read.
void ShadeField(const float* field, const float*, const float*, const float* x, int nx, const float* y, int ny,
                float cm1, float cm2, float cm3, float cm4, RasterSurface* hdc, PostScriptFile* ps);

// The positions of the set's points as filled dots of size * 0.1 in colour
// index colour: on the device the points in use (which != 0) or those flagged
// off (which == 0), colour index 0 current afterwards; in the file (the
// DataPointMarks block, dots of `size`) always the points in use.
void OAMarkDataPos(RasterSurface* hdc, PostScriptFile* ps, const OASet* set, float size, int colour, int which);

}  // namespace bromlet
