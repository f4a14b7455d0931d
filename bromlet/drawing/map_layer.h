#pragma once
// Map layer files (coastlines, depth contours, topography) over a drawing
// device: each record in the current projection, filled and/or outlined on
// the surface and on the 0..5000 grid of the map viewport in PostScript.
#include <limits>
#include <vector>

#include "bromlet/drawing/device.h"
#include "bromlet/map_frame.h"

namespace bromlet {

// The box round a record's points: a point outside it lies outside the
// record's polygon, whatever the polygon's shape. Outside the drawing
// routines' namespace, as the main program keeps one with each record of a
// file it keeps.
struct PointBox {
  float xMin = std::numeric_limits<float>::infinity(), xMax = -std::numeric_limits<float>::infinity();
  float yMin = std::numeric_limits<float>::infinity(), yMax = -std::numeric_limits<float>::infinity();
  bool holds(float x, float y) const { return xMin <= x && x <= xMax && yMin <= y && y <= yMax; }
};

namespace [[gnu::visibility("hidden")]] drawing {

using bromlet::PointBox;

// One record of a layer file: n longitude, latitude pairs, the first m of
// them its outline line; the box round its points when the records' source
// keeps one (then a record the domain cannot meet is passed over unplaced).
struct LayerRecord {
  const float* points = nullptr;
  int n = 0;
  int m = 0;
  const PointBox* box = nullptr;
};

// The box round n points, as placeRecord makes it round points unmoved.
PointBox boxRound(const float* points, int n);

// The records of a layer file in file order, read from it or kept from an
// earlier reading.
class LayerRecords {
 public:
  virtual ~LayerRecords() = default;
  // The next record, its points valid until the next call; false after the last.
  virtual bool next(LayerRecord& record) = 0;
};

// What every record of a file is drawn with: the map domain in degrees, the
// map window, whether closed records are filled and outlines drawn; the
// buffers reused from record to record, as a file holds thousands of them;
// and the box round the points placeRecord placed last (left empty on an
// oblique orthographic map).
struct LayerPass {
  float lonMin = 0, lonMax = 0, latMin = 0, latMax = 0;
  MapWindow window;
  int fill = 0, outline = 0;
  std::vector<float> xs, ys;
  PointBox placed;
};

// Moves the record's n >= 1 points by -lonShift into the pass's buffers;
// *fill tells whether the pass fills it (it is closed). Whether the record
// is drawn: a point of it lies in the domain (on an oblique orthographic map
// on the visible side, points beyond that side moved onto its edge, worked
// out in single precision or else double), or it is filled and encloses the
// domain's corner (any map but the oblique orthographic one).
bool placeRecord(LayerPass& pass, float lonShift, const LayerRecord& record, bool singlePrecision, bool* fill);

// Draws the record with its longitudes moved by -lonShift when placeRecord
// says it is drawn.
void DrawWorldPass(Device& dev, LayerPass& pass, float lonShift, const LayerRecord& record);

// Draws every record of the layer file at path (a second time a turn west
// when lonMin < 0) in the current colour, line style and width, inside the
// PostScript object "CDT=path".
void DrawWorld(Device& dev, LayerRecords& records, const char* path, LayerPass& pass);

}  // namespace drawing
}  // namespace bromlet
