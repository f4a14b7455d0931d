/*
 * Bounds a requested longitude and latitude range, stores it in the model's map settings and
 * passes it to the collection, whose selection criteria follow it. The global and full domain
 * commands each work out a range and share one path, from applyDomain through clampMapDomain to
 * tellCollection. projectedRectToLonLat stands apart: it turns a projected rectangle into such a
 * range and reads bromlet::proj, so the projection must be set up before the call.
 */
#include "qelmp/views/map/map_domain.h"

#include <algorithm>

#include "bromlet/projection.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"

namespace qel {
namespace {

// Tells the collection the map's domain; 1 when its criteria changed.
int tellCollection(const MapSettings& m, RCollection& c) {
  // The corners go in as longitude, latitude pairs, while MapDomain takes both longitudes first; a
  // mix-up would still compile.
  return c.setMapDomain(m.lonMin, m.latMin, m.lonMax, m.latMax, MapDomain{m.lonMin, m.lonMax, m.latMin, m.latMax});
}

int applyDomain(ViewModel& model, RCollection& c, float lonMin, float latMin, float lonMax, float latMax) {
  const int changed = clampMapDomain(model, c, lonMin, latMin, lonMax, latMax);
  // clampMapDomain does not tell the collection when the stored domain stays the same, so it is
  // told here too. The call stands first in the condition so that it runs even after a change.
  return tellCollection(model.map, c) != 0 || changed != 0 ? 1 : 0;
}

void boundDomain(float& lonMin, float& latMin, float& lonMax, float& latMax) {
  bromlet::checkMapDomain(&lonMin, &lonMax, &latMin, &latMax);
  latMin = std::max(latMin, -90.0f);
  latMax = std::min(latMax, 90.0f);
}

}  // namespace

int clampMapDomain(ViewModel& model, RCollection& c, float lonMin, float latMin, float lonMax, float latMax) {
  boundDomain(lonMin, latMin, lonMax, latMax);
  MapSettings& m = model.map;
  // Compared after bounding, so a request that bounds to the stored domain returns 0 and leaves
  // the centre longitude alone.
  if (lonMin == m.lonMin && lonMax == m.lonMax && latMin == m.latMin && latMax == m.latMax) return 0;
  m.lonMin = lonMin;
  m.lonMax = lonMax;
  m.latMin = latMin;
  m.latMax = latMax;
  m.centerLon = (lonMin + lonMax) / 2.0f;
  tellCollection(m, c);
  return 1;
}

int setGlobalMap(ViewModel& model, RCollection& c) {
  // With centre 20 the equatorial range is -70..110 and the others are -160..200, before bounding.
  // The polar ranges stop 0.1 degree short of the equator, the same limit setFullDomain tests.
  const float centre = model.map.centerLon;
  switch (model.map.projection) {
    case bromlet::kProjNorthPolar: return applyDomain(model, c, centre - 180.0f, 0.1f, centre + 180.0f, 90.0f);
    case bromlet::kProjEquatorial: return applyDomain(model, c, centre - 90.0f, -90.0f, centre + 90.0f, 90.0f);
    case bromlet::kProjSouthPolar: return applyDomain(model, c, centre - 180.0f, -90.0f, centre + 180.0f, -0.1f);
    default: return applyDomain(model, c, centre - 180.0f, -90.0f, centre + 180.0f, 90.0f);
  }
}

int setFullDomain(ViewModel& model, RCollection& c) {
  const MapSettings& m = model.map;
  bool shown = true;
  switch (m.projection) {
    case bromlet::kProjNorthPolar: shown = m.fullLatMax >= 0.1f; break;
    case bromlet::kProjSouthPolar: shown = m.fullLatMin <= -0.1f; break;
    case bromlet::kProjOblique:
      // The comparisons are strict: a centre on the border of the full domain leads to the global
      // map.
      shown = m.centerLon > m.fullLonMin && m.centerLon < m.fullLonMax && m.centerLat > m.fullLatMin &&
              m.centerLat < m.fullLatMax;
      break;
    default: break;
  }
  if (!shown) return setGlobalMap(model, c);
  return applyDomain(model, c, m.fullLonMin, m.fullLatMin, m.fullLonMax, m.fullLatMax);
}

void projectedRectToLonLat(float* x0, float* x1, float* y0, float* y1) {
  constexpr int kSteps = 49;
  const float ax = *x0, bx = *x1, ay = *y0, by = *y1;
  const float dx = (bx - ax) / kSteps, dy = (by - ay) / kSteps;
  const int type = bromlet::proj.type;
  // A polar rectangle that crosses the date line below (north) or above
  // (south) the pole: its points right of the centre line lie east of it.
  const bool dateLine = ax * bx < 0.0f && ay * by > 0.0f &&
                        ((type == bromlet::kProjNorthPolar && ay > 0.0f) || (type == bromlet::kProjSouthPolar && ay < 0.0f));
  float lonMin = 1.0e10f, lonMax = -1.0e10f, latMin = 1.0e10f, latMax = -1.0e10f;
  const auto widen = [&](float x, float y, bool shift) {
    bromlet::UnProject(&x, &y);
    // With centre 0, points at -170 and 170 either side of the date line would span 340 degrees;
    // 170 becomes -190, and the range is -190..-170.
    if (shift) x -= 360.0f;
    lonMin = std::min(lonMin, x);
    lonMax = std::max(lonMax, x);
    latMin = std::min(latMin, y);
    latMax = std::max(latMax, y);
  };
  // Takes 50 points on each edge, corners included. Under dateLine the x0 edge is never shifted
  // and the x1 edge is, so x0 must be the left one.
  for (int i = 0; i <= kSteps; ++i) {
    const float x = ax + static_cast<float>(i) * dx, y = ay + static_cast<float>(i) * dy;
    widen(x, ay, dateLine && x > 0.0f);
    widen(x, by, dateLine && x > 0.0f);
    widen(ax, y, false);
    widen(bx, y, dateLine);
  }
  // Edge samples miss a pole inside the rectangle, so its latitude and the full circle are set
  // here; the other latitude limit still comes from the edges.
  if (ax * bx <= 0.0f && ay * by <= 0.0f && (type == bromlet::kProjNorthPolar || type == bromlet::kProjSouthPolar)) {
    lonMin = static_cast<float>(bromlet::proj.centreLon) - 180.0f;
    lonMax = static_cast<float>(bromlet::proj.centreLon) + 180.0f;
    if (type == bromlet::kProjNorthPolar)
      latMax = 90.0f;
    else
      latMin = -90.0f;
  }
  *x0 = lonMin;
  *x1 = lonMax;
  *y0 = latMin;
  *y1 = latMax;
}

void defineAsFullDomain(ViewModel& model) {
  MapSettings& m = model.map;
  m.fullLonMin = m.lonMin;
  m.fullLonMax = m.lonMax;
  m.fullLatMin = m.latMin;
  m.fullLatMax = m.latMax;
}

void settleMapDomain(ViewModel& model, RCollection& c) {
  MapSettings& m = model.map;
  // Bounds the stored fields in place through the references; centerLon is not recomputed, unlike
  // in clampMapDomain.
  boundDomain(m.lonMin, m.latMin, m.lonMax, m.latMax);
  tellCollection(m, c);
}

}  // namespace qel
