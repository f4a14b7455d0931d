#pragma once
// Plane geometry and distances on the Earth. Positions on the Earth are
// longitude and latitude in degrees (east and north positive); distances use
// 111.19493 km per degree of arc.

namespace bromlet {

// Direction in degrees, 0 <= angle < 360 counter-clockwise from the x axis, of
// the line from (x1, y1) to (x2, y2) after scaling x by sx and y by sy (any
// unit); 0 when both scaled differences are at most 0.001.
double angle(float x1, float y1, float x2, float y2, float sx, float sy);

// Distance in km between two positions (degrees) in the flat approximation
// (east-west scaled by the cosine of the mean latitude); *dir = direction of
// the line from the first to the second position in degrees counter-clockwise
// from east, 0 <= *dir < 360 (0 for equal positions).
double distance(float lon1, float lat1, float lon2, float lat2, float* dir);

// Distance in km along the straight line between two positions in
// longitude/latitude (degrees), summed in trunc(|lat2 - lat1|) + 1 steps, each
// scaled by the cosine of its middle latitude; for equal longitudes the signed
// (lat2 - lat1) in km (negative southward).
double calDistance(float lon1, float lat1, float lon2, float lat2);

// Intersection (*xi, *yi) of the infinite lines through (x1, y1)-(x2, y2) and
// (x3, y3)-(x4, y4); 1 when written, 0 for parallel or degenerate lines.
int FindLineIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* xi,
                      float* yi);

// Where the segment (x1, y1)-(x2, y2) crosses the first of the lines y = ya,
// y = yb, x = xa, x = xb (in this order) within the segment's bounding box
// (inclusive); 1 when found, 0 when none. The rectangle's own extent is not
// tested.
int FindRectIntersect(float x1, float y1, float x2, float y2, float xa, float ya, float xb, float yb, float* xi,
                      float* yi);

// Foot (*xo, *yo) of the perpendicular from (px, py) onto the line through
// (x1, y1) and (x2, y2), taken in the plane scaled by sx in x and sy in y;
// 0 when done, 1 when the two line points coincide (the foot is then p).
int ProjectOntoLine(float x1, float y1, float x2, float y2, float sx, float sy, float px, float py, float* xo,
                    float* yo);

// 1 when (px, py) lies inside the polygon of n vertices xs, ys (closed by the
// caller: the last vertex repeats the first), else 0. A vertex level with the
// point is taken as moved off that level by a relative 1e-6 (y * (1 + 1e-6);
// a vertex at y = 0 cannot move); the caller's arrays are never changed.
int MyPtInPolygon(const float* xs, const float* ys, int n, float px, float py);
// The same on integer vertices (pixels).
int MyPtInPolygonI(const int* xs, const int* ys, int n, int px, int py);

// 1 when left <= x <= right and top <= y <= bottom (rect: left, top, right,
// bottom in pixels), else 0.
int MyPtInRect(const int* rect, int x, int y);

}  // namespace bromlet
