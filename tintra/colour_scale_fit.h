#pragma once
// The three intensity curves of the colour scale as planar cubic B-splines:
// x is the entry number, y the intensity. Each spline is a least-squares fit
// to its channel over the scale entries; moving a control point reshapes
// the curve, and evaluating it writes the curve back into the scale.
#include "tintra/palette_model.h"

namespace tintra {

inline constexpr int kSplineDegree = 3;
inline constexpr int kMaxControlPoints = 50;
inline constexpr int kKnotCapacity = 56;
inline constexpr int kDefaultControlPoints = 15;
// A cubic needs four control points; with fewer the knot vector has no span.
inline constexpr int kFewestControlPoints = kSplineDegree + 1;
inline constexpr int kMostControlPoints = 49;  // what the control-point dialog allows
// Curve points evaluated per scale entry.
inline constexpr int kEvalStepsPerEntry = 5;

struct ChannelSpline {
  float points[2 * kMaxControlPoints] = {};  // (x, y) pairs
  float knots[kKnotCapacity] = {};
};

struct ColourScaleFit {
  ChannelSpline spline[3];  // red, green, blue
  int n = kDefaultControlPoints;  // control points of each spline
  float weights[kMaxControlPoints] = {};
  ColourScaleFit();
};

// The splines of the program; the count and weights survive from one palette to the next.
extern ColourScaleFit theFit;
void resetColourScaleFit();

// Clamped uniform knots for n control points: four zeros, n - 4 inner knots
// k / (n - 3) (a running sum of the float step), four ones.
void makeKnotVector(int n, float* knots);

// Least-squares fit of the n control points to the entries first..last of
// intensities (indexed by entry number): x targets are the entry numbers,
// y targets the intensities, at the parameters 0 .. 1 in equal steps.
// 1 on success; 0 with the control points unchanged when the normal
// equations are singular, or when n or the range cannot define a fit.
int FitChannelSpline(float* points, const float* weights, const float* knots, int n, const float* intensities,
                     int first, int last);

// New knot vectors for the current count and a fit of each channel of the
// palette to the scale entries; the blue fit's result.
int FitAllChannels();

// Writes the selected channel's curve into the scale entries: each of the
// evaluated points sets the intensity of the entry its x falls into (the
// last point wins); an entry whose intensity changes marks the palette
// modified. Nothing without a selected channel.
void evaluateSelectedCurve();

// Copies the selected channel's scale entries into the other two channels
// (an entry that changes marks the palette modified) and refits; 1 when a
// channel is selected, else 0.
int SyncChannels();

// The selected channel's control point nearest to back-buffer pixel (x, y),
// closer than 20 pixels in the current user coordinate system (the
// intensity plot); -1 when there is none or no channel is selected.
int FindControlPoint(int x, int y);

}  // namespace tintra
