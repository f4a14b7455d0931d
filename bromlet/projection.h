#pragma once
// Map projections and the map domain. The library keeps one current
// projection, `proj`; a caller sets it up with adjustMapLayout before drawing
// each map window. Longitudes and latitudes are in degrees (east and north
// positive); map coordinates are plane coordinates without unit. Longitudes
// are never wrapped by the projection: bring them into the map's range first
// (AdjustLongitude).
#include <cstdint>

namespace bromlet {

// Projection types (names in szProjLabel). Any other value behaves like
// kProjDefault.
enum : int32_t {
  kProjDefault = 0,       // x = longitude, y = latitude
  kProjNorthPolar = 1,    // orthographic, unit disk, north pole at the centre
  kProjEquatorial = 2,    // orthographic, unit disk, centred on (lon0, 0)
  kProjSouthPolar = 3,    // orthographic, unit disk, south pole at the centre
  kProjMollweide = 4,     // ellipse with half-axes 2*sqrt(2) (x) and sqrt(2) (y)
  kProjOblique = 5,       // orthographic, unit disk, centred on (lon0, lat0)
  kProjObliqueMollweide = 6,  // Mollweide ellipse upright, rotated pole at (lon0, 0)
};

struct MapProjection {
  int32_t type = kProjDefault;
  // Per whole-degree latitude band i - 90 (i = 0..180): the largest distance
  // in longitude from the centre at which the band is on the visible half of
  // the globe (180 all, 0 none). Type 5 only.
  double lonVisibleHalfRange[181] = {};
  double centreLon = 0;  // lon0, degrees
  double centreLat = 0;  // lat0, degrees (type 5)
  double sinCentreLat = 0;
  double cosCentreLat = 0;
  double lonMin = 0, lonMax = 0, latMin = 0, latMax = 0;  // the map domain
};

// The current projection; all zero (type 0) at start.
extern MapProjection proj;

// In place: longitude/latitude to map x/y in the current projection.
void Project(float* lon, float* lat);
// Whether Project leaves every point as it is (the default projection and
// the types that behave like it): a loop over many points can skip it.
bool projectionIsIdentity();
// In place: map x/y to longitude/latitude. Points outside the disk or ellipse
// are pulled onto its rim first.
void UnProject(float* x, float* y);

// Sets up `proj` for one map window: repairs the domain and centre (in place)
// for the projection type, stores them, computes the projected bounding box
// (xMin..yMax) and fits the map into the available space with its aspect
// ratio kept (width, left, height, top). 1 when the domain had to change.
int adjustMapLayout(float* xMin, float* xMax, float* width, float* left, float* yMin, float* yMax,
                    float* height, float* top, float* lonMin, float* lonMax, float* centreLon,
                    float* latMin, float* latMax, float* centreLat, int type, float availWidth,
                    float availLeft, float availHeight, float availTop);
// Completes the set-up of type 5 (visible ranges, centre, domain); may turn
// `proj.type` into 1 or 3. 1 when a domain value changed; 0 when not type 5.
int setupGenOrthoProj(float* lonMin, float* lonMax, float* centreLon, float* latMin,
                      float* latMax, float* centreLat);
// Turns type 5 into 1 or 3 when the centre lies within 5 % of the latitude
// span from a pole; 1 when it switched.
int switchOrthoProj(int32_t* type, float centreLat, float latMin, float latMax);
// Bounding box of a domain in map coordinates of the current projection.
void getMapProjBB(float lonMin, float lonMax, float latMin, float latMax, float* xMin, float* xMax,
                  float* yMin, float* yMax);
// Orders and bounds a domain in place (span at most 360, latitudes within
// +-90); 1 when it changed anything.
int checkMapDomain(float* lonMin, float* lonMax, float* latMin, float* latMax);
// Visible longitude half-range (degrees) at a latitude, interpolated between
// whole degrees; latitudes beyond +-90 count as the pole, NaN sees nothing.
double lonVisibleRange(float lat);
// 1 when the position lies on the visible part of the globe (type 5), else
// 1 for every other type.
int IsInsideGlobalMapDomain(float lon, float lat);
// 1 when the position lies in the domain of `proj` (bounds inclusive) and is visible.
int IsInsideMapDomain(float lon, float lat);
// 1 when map coordinates lie within the projection's disk or ellipse.
int IsProjMapCoord(float x, float y);
// Shifts n longitudes by +-360 in place: mode 1 into 0..360, mode 3 into
// -360..0, mode 2 into a map range that starts west of 0 (lonMin < 0).
void AdjustLongitude(float* lon, int n, float lonMin, float lonMax, int mode);
// Default centre latitude for a projection type.
float DfltPoleLat(int type, float latMin, float latMax, float current);

}  // namespace bromlet
