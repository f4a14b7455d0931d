// Map projections: orthographic (polar, equatorial, oblique) on the unit
// disk, and Mollweide (plain and oblique) on an ellipse approximated by
// polynomials in the squared latitude. Computations run in double precision;
// results are stored as floats.
#include "bromlet/projection.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bromlet/constants.h"

namespace bromlet {

// Shared by the whole module: Project, UnProject and the domain tests read it, and adjustMapLayout
// sets its type, centre and domain. kProjOblique also needs the sine and cosine of the centre
// latitude and the visible ranges, which scanVisibleRim fills; they go stale when the centre
// changes.
MapProjection proj;

namespace {

constexpr double kRad = 0.017453292519943295;  // degrees to radians
constexpr double kDeg = 57.29577951308232;     // radians to degrees

// Mollweide polynomials in s = B^2 (B a latitude in degrees).
double mollweideP(double s) {
  return 0.90560600567451 - 0.0001024921641431577 * s + 7.701145053304345e-09 * s * s -
         1.041717976402474e-12 * s * s * s;
}
// Gives y per degree of latitude. At the pole 90 * Q(8100) is about 1.417, close to sqrt(2), which
// is why the outline ellipse has 2 as its squared half axis in that direction.
double mollweideQ(double s) {
  return 0.01928310553799 - 2.918286130898466e-07 * s - 1.785287864372062e-11 * s * s;
}

// The latitude B with B * Q(B^2) = v (the inverse of the Mollweide y, and
// of the oblique form's x): the function rises steadily over
// -90..90, so Newton steps from the linear guess converge in a few passes.
double mollweideLatitude(double v) {
  const double limit = 90.0 * mollweideQ(8100.0);
  // Values at or past the pole's are settled here, so the iteration deals only with values that
  // have a solution within the range.
  if (v >= limit) return 90.0;
  if (v <= -limit) return -90.0;
  double b = v / mollweideQ(0.0);
  for (int i = 0; i < 50; ++i) {
    const double s = b * b;
    const double f = b * mollweideQ(s) - v;
    // The derivative of b * Q(b^2), with the coefficients of mollweideQ repeated; change both
    // together. At 90 degrees it is still about 0.0063, so the division below stays finite.
    const double df = 0.01928310553799 - 3.0 * 2.918286130898466e-07 * s -
                      5.0 * 1.785287864372062e-11 * s * s;
    const double step = f / df;
    // Keeps an overshooting step inside the range where the function is known to rise.
    b = std::clamp(b - step, -90.0, 90.0);
    if (std::fabs(step) < 1e-12) break;
  }
  return b;
}

double clampUnit(double v) { return std::clamp(v, -1.0, 1.0); }

// Pulls (x, y) onto radius `limit` of the unit disk when it lies beyond.
void pullIntoDisk(double& x, double& y, double limit) {
  const double rho = std::sqrt(x * x + y * y);
  if (rho > limit) {
    x *= limit / rho;
    y *= limit / rho;
  }
}

// Pulls (x, y) onto the ellipse x^2/ax2 + y^2/ay2 = limit^2 when it lies beyond.
void pullIntoEllipse(double& x, double& y, double ax2, double ay2, double limit) {
  const double e = std::sqrt(x * x / ax2 + y * y / ay2);
  if (e > limit) {
    x *= limit / e;
    y *= limit / e;
  }
}

// Inverse of the polar orthographic projections; `sign` is -1 for the north
// polar (central meridian towards -y) and +1 for the south polar type.
void unProjectPolar(double& x, double& y, double sign) {
  const double rho = std::sqrt(x * x + y * y);
  pullIntoDisk(x, y, 0.999999);
  // Within 0.01 of the centre the replacement point reads back as about 86 degrees from the
  // equator, 135 degrees of longitude from the centre in the north type and 45 in the south type.
  if (rho < 0.01) {
    // The centre itself has no direction: use a fixed point next to the pole.
    x = 0.05f;
    y = 0.05f;
  }
  const double yy = sign * y;  // distance along the central meridian from the pole
  const double t = std::atan2(x, yy);
  const double c = std::fabs(t) < 0.5 ? yy / std::cos(t) : x / std::sin(t);
  const double lon = proj.centreLon + kDeg * t;
  // The distance from the pole on the disk is the cosine of the latitude, so a distance of 0.5
  // gives 60 degrees, positive for the north type and negative for the south type.
  const double lat = -sign * kDeg * std::acos(clampUnit(c));
  x = lon;
  y = lat;
}

// Turns the sphere to rotated coordinates l and b in degrees, then applies the Mollweide
// polynomials to those. The point at centreLon on the equator has b = 90 and so lands at x =
// -1.417.
void projectObliqueMollweide(double lon, double lat, double& x, double& y) {
  const double a = kRad * (lon - proj.centreLon + 180.0);
  const double cosLat = std::cos(kRad * lat);
  const double bigX = std::sin(a) * cosLat;
  const double bigY = std::sin(kRad * lat);
  // When both arguments are only rounding residue, atan2 would return an arbitrary direction; this
  // happens on the equator at the central meridian and opposite it.
  const double t =
      (std::fabs(bigX) < 1e-8 && std::fabs(bigY) < 1e-8) ? 0.0 : std::atan2(bigX, bigY);
  const double l = kDeg * t + 90.0;
  const double b = kDeg * std::asin(clampUnit(-cosLat * std::cos(a)));
  // l can reach 270, because t runs up to 180. Values past 179.99 are all drawn on the edge and
  // cannot be told apart by the inverse.
  const double lClamped = std::clamp(l, -179.99, 179.99);
  const double s = b * b;
  // The axes are exchanged against the plain form: b drives x, negated, and l drives y. The
  // squared half axes are therefore 2 and 8 here but 8 and 2 there.
  x = -b * mollweideQ(s);
  y = kRad * lClamped * mollweideP(s);
}

// The true inverse of projectObliqueMollweide on its visible part: undo the
// polynomial ellipse, then turn the rotated coordinates (L, B) back.
void unProjectObliqueMollweide(double& x, double& y) {
  pullIntoEllipse(x, y, 2.0, 8.0, 0.999999);
  // The latitude b must come first, since the scale that turns y into l depends on it. The minus
  // sign undoes the negated x.
  const double b = mollweideLatitude(-x);
  const double l = kDeg * y / mollweideP(b * b);
  const double t = kRad * (l - 90.0);
  const double cosB = std::cos(kRad * b);
  const double sinB = std::sin(kRad * b);
  const double lat = kDeg * std::asin(clampUnit(cosB * std::cos(t)));
  // Uses the identities of the forward turn: cosB * sin(t) equals cos(lat) * sin(a), and -sinB
  // equals cos(lat) * cos(a), so their angle is a.
  const double a = std::atan2(cosB * std::sin(t), -sinB);
  // Removes the 180 degrees added by the forward mapping and wraps the result into -180..180: a =
  // -90 gives -270, then 90.
  double delta = kDeg * a - 180.0;
  if (delta <= -180.0) delta += 360.0;
  x = proj.centreLon + delta;
  y = lat;
}

}  // namespace

// Works in place: degrees of longitude and latitude go in, map x and y come out. A type without a
// case leaves both as they were.
void Project(float* lon, float* lat) {
  const double delta = static_cast<double>(*lon) - proj.centreLon;
  const double phi = *lat;
  double x = 0, y = 0;
  switch (proj.type) {
    case kProjNorthPolar: {
      // The cosine is the distance from the pole. Limiting phi to 0.01 puts southern points on the
      // rim instead of folding them over the northern ones. Latitude 60 at 90 degrees east of the
      // centre gives x = 0.5, y = 0.
      const double c = std::cos(kRad * std::max(phi, 0.01));
      x = std::sin(kRad * delta) * c;
      y = -std::cos(kRad * delta) * c;
      break;
    }
    case kProjEquatorial: {
      // Past 90 degrees the sine falls again, so without the limit a point 120 degrees away would
      // be drawn over the one at 60.
      const double d = std::clamp(delta, -89.99, 89.99);
      x = std::sin(kRad * d) * std::cos(kRad * phi);
      y = std::sin(kRad * phi);
      break;
    }
    case kProjSouthPolar: {
      const double c = std::cos(kRad * std::min(phi, -0.01));
      x = std::sin(kRad * delta) * c;
      y = std::cos(kRad * delta) * c;
      break;
    }
    case kProjMollweide: {
      const double d = std::clamp(delta, -179.99, 179.99);
      const double s = phi * phi;
      x = kRad * d * mollweideP(s);
      y = phi * mollweideQ(s);
      break;
    }
    case kProjOblique: {
      const double cosLat = std::cos(kRad * phi);
      x = cosLat * std::sin(kRad * delta);
      y = std::sin(kRad * phi) * proj.cosCentreLat -
          std::cos(kRad * delta) * proj.sinCentreLat * cosLat;
      // A range of 180 means the whole parallel shows, and 0 that none of it does, even at the
      // central meridian. delta is not wrapped, so the longitude must be given in the same turn as
      // centreLon.
      const double v = lonVisibleRange(*lat);
      if (v < 180.0 && (std::fabs(delta) > v || v == 0.0)) {
        // Far side of the globe: drawn on the rim.
        if (std::sqrt(x * x + y * y) < 0.01f) x = y = 0.01f;
        const double rho = std::sqrt(x * x + y * y);
        x /= rho;
        y /= rho;
      }
      break;
    }
    case kProjObliqueMollweide:
      projectObliqueMollweide(*lon, phi, x, y);
      break;
    default:
      return;
  }
  *lon = static_cast<float>(x);
  *lat = static_cast<float>(y);
}

// The cases must match those of Project: a type added there and not here would be reported as
// unprojected.
bool projectionIsIdentity() {
  switch (proj.type) {
    case kProjNorthPolar:
    case kProjEquatorial:
    case kProjSouthPolar:
    case kProjMollweide:
    case kProjOblique:
    case kProjObliqueMollweide:
      return false;
    default:
      return true;
  }
}

// Works in place as the inverse of Project. Points beyond the outline are first pulled onto it, so
// a position outside the map still yields a longitude and latitude; use IsProjMapCoord to tell
// such points apart.
void UnProject(float* x, float* y) {
  double px = *x, py = *y;
  switch (proj.type) {
    case kProjNorthPolar:
      unProjectPolar(px, py, -1.0);
      break;
    case kProjEquatorial: {
      // Pulling the point in keeps cos(phi) above zero for the division that follows. Rounding can
      // still take the quotient slightly past 1, hence clampUnit.
      pullIntoDisk(px, py, 0.999999);
      const double phi = std::asin(clampUnit(py));
      const double lon = proj.centreLon + kDeg * std::asin(clampUnit(px / std::cos(phi)));
      px = lon;
      py = kDeg * phi;
      break;
    }
    case kProjSouthPolar:
      unProjectPolar(px, py, 1.0);
      break;
    case kProjMollweide: {
      // The inverse of the polynomial forward mapping itself, so that map
      // points read back the positions they were drawn for.
      pullIntoEllipse(px, py, 8.0, 2.0, 0.999999);
      // The latitude is found first because the width of a degree of longitude depends on it.
      const double lat = mollweideLatitude(py);
      const double delta = std::clamp(kDeg * px / mollweideP(lat * lat), -180.0, 180.0);
      px = proj.centreLon + delta;
      py = lat;
      break;
    }
    case kProjOblique: {
      // The limit lies closer to 1 than in the other cases, so that the rim points of
      // scanVisibleRim, at radius 0.9999999, pass through unmoved.
      pullIntoDisk(px, py, 0.9999999999);
      const double rho = std::sqrt(px * px + py * py);
      const double c = std::sqrt(1.0 - rho * rho);
      const double lat = kDeg * std::asin(clampUnit(c * proj.sinCentreLat + py * proj.cosCentreLat));
      // Both arguments carry the factor rho, which avoids a division by it. At the centre they are
      // both zero, atan2 gives 0 and the result is centreLon.
      const double lon =
          proj.centreLon + kDeg * std::atan2(rho * px, proj.cosCentreLat * c * rho -
                                                           proj.sinCentreLat * rho * py);
      px = lon;
      py = lat;
      break;
    }
    case kProjObliqueMollweide:
      unProjectObliqueMollweide(px, py);
      break;
    default:
      return;
  }
  *x = static_cast<float>(px);
  *y = static_cast<float>(py);
}

// Replaces an oblique view by a polar one when the centre is within 5% of the latitude span from a
// pole. With a span of 60 degrees that is 3 degrees, so a centre at 88 switches and one at 86 does
// not.
int switchOrthoProj(int32_t* type, float centreLat, float latMin, float latMax) {
  if (*type != kProjOblique) return 0;
  const double k = 1.0 / (static_cast<double>(latMax) - latMin);
  if (std::fabs((centreLat - 90.0) * k) < 0.05) {
    *type = kProjNorthPolar;
    return 1;
  }
  if (std::fabs((centreLat + 90.0) * k) < 0.05) {
    *type = kProjSouthPolar;
    return 1;
  }
  return 0;
}

namespace {

// One pass of steps a-c of the oblique set-up: the visible ranges from the
// rim of the disk, and the box of longitudes and latitudes the rim reaches.
void scanVisibleRim(double& foundLonMin, double& foundLonMax, double& foundLatMin,
                    double& foundLatMax) {
  // UnProject reads these two values, so they must match the centre before the rim is walked.
  proj.sinCentreLat = std::sin(kRad * proj.centreLat);
  proj.cosCentreLat = std::cos(kRad * proj.centreLat);
  // The entries are built up as maxima, so those of an earlier centre have to be cleared first.
  std::fill(std::begin(proj.lonVisibleHalfRange), std::end(proj.lonVisibleHalfRange), 0.0);
  foundLonMin = foundLatMin = 1000.0;
  foundLonMax = foundLatMax = -1000.0;
  // Walks the rim in 720 steps of half a degree, staying just inside the unit circle.
  for (int k = 0; k < 720; ++k) {
    const double angle = kRad * k * 0.5;
    float x = static_cast<float>(std::cos(angle) * 0.9999999f);
    float y = static_cast<float>(std::sin(angle) * 0.9999999f);
    UnProject(&x, &y);
    // Each entry stands for one degree of latitude starting at -90: latitude 12.7 falls into entry
    // 102.
    const int i = std::clamp(static_cast<int>(y + 90.0), 0, 180);
    proj.lonVisibleHalfRange[i] =
        std::max(proj.lonVisibleHalfRange[i], std::fabs(x - proj.centreLon));
    foundLonMin = std::min<double>(foundLonMin, x);
    foundLonMax = std::max<double>(foundLonMax, x);
    foundLatMin = std::min<double>(foundLatMin, y);
    foundLatMax = std::max<double>(foundLatMax, y);
  }
  // Between the rim and the pole on the centre's side every longitude shows.
  if (proj.centreLat >= 0) {
    // With the centre at latitude 40 the rim reaches about 50, so the entries from about 140 up to
    // 180 get the full half range.
    const int i = static_cast<int>(foundLatMax + 90.0);
    if (i <= 180) std::fill(proj.lonVisibleHalfRange + std::max(i, 0), proj.lonVisibleHalfRange + 181, 180.0);
    foundLatMax = 90.0;
  } else {
    const int i = static_cast<int>(foundLatMin + 90.0);
    if (i >= 0) std::fill(proj.lonVisibleHalfRange, proj.lonVisibleHalfRange + std::min(i, 180) + 1, 180.0);
    foundLatMin = -90.0;
  }
}

}  // namespace

// Narrows the requested domain to what the disk can show, then moves the centre if it no longer
// fits that domain. A moved centre has a different rim, hence the repeated passes. Changes the
// caller's values and proj together; returns 1 when a domain limit changed, whether or not the
// centre did.
int setupGenOrthoProj(float* lonMin, float* lonMax, float* centreLon, float* latMin,
                      float* latMax, float* centreLat) {
  if (proj.type != kProjOblique) return 0;
  const float entry[4] = {*lonMin, *lonMax, *latMin, *latMax};

  // A very wide domain, or one whose latitudes leave out the centre, is opened to a full turn and
  // extended to the pole on the centre's side before fitting starts.
  if (*lonMax - *lonMin > 320.0f || *latMax < *centreLat || *latMin > *centreLat) {
    *lonMin = static_cast<float>(proj.centreLon - 180.0);
    *lonMax = static_cast<float>(proj.centreLon + 180.0);
    if (*centreLat >= 0)
      *latMax = 90.0f;
    else
      *latMin = -90.0f;
  }

  for (int pass = 1; pass <= 6; ++pass) {
    double fLonMin, fLonMax, fLatMin, fLatMax;
    scanVisibleRim(fLonMin, fLonMax, fLatMin, fLatMax);
    // These passes are reached only if the centre was still moving in the fourth; they bring the
    // sines and visible ranges up to date with its final place.
    if (pass >= 5) continue;  // the last two passes only refresh the visible ranges

    fLonMin = std::max<double>(fLonMin, *lonMin);
    fLonMax = std::min<double>(fLonMax, *lonMax);
    fLatMin = std::max<double>(fLatMin, *latMin);
    fLatMax = std::min<double>(fLatMax, *latMax);
    proj.lonMin = fLonMin;
    proj.lonMax = fLonMax;
    proj.latMin = fLatMin;
    proj.latMax = fLatMax;
    // The tolerance keeps rounding noise from altering the caller's limits and so from being
    // reported as a change.
    if (std::fabs(fLonMin - *lonMin) > 0.001 || std::fabs(fLonMax - *lonMax) > 0.001 ||
        std::fabs(fLatMin - *latMin) > 0.001 || std::fabs(fLatMax - *latMax) > 0.001) {
      *lonMin = static_cast<float>(fLonMin);
      *lonMax = static_cast<float>(fLonMax);
      if (*lonMax - *lonMin > 320.0f) {
        *lonMin = static_cast<float>(proj.centreLon - 180.0);
        *lonMax = static_cast<float>(proj.centreLon + 180.0);
      }
      *latMin = static_cast<float>(fLatMin);
      *latMax = static_cast<float>(fLatMax);
    }
    checkMapDomain(lonMin, lonMax, latMin, latMax);

    bool moved = false;
    const double middle = (static_cast<double>(*lonMin) + *lonMax) / 2.0;
    // Also follows a shift by checkMapDomain: a domain of -30..-10 becomes 330..350, and a centre
    // of -20 then moves to 340. Differences up to 5 degrees are left alone so that the passes
    // settle.
    if (std::fabs(middle - proj.centreLon) > 5.0) {
      proj.centreLon = middle;
      *centreLon = static_cast<float>(middle);
      moved = true;
    }
    if (*latMin > proj.centreLat || *latMax < proj.centreLat) {
      proj.centreLat = (static_cast<double>(*latMin) + *latMax) / 2.0;
      *centreLat = static_cast<float>(proj.centreLat);
      moved = true;
    }
    // After a switch to a polar type the rim scan no longer applies, because UnProject would
    // follow the new type.
    if (switchOrthoProj(&proj.type, static_cast<float>(proj.centreLat), *latMin, *latMax)) break;
    if (!moved) break;
  }
  return (*lonMin != entry[0] || *lonMax != entry[1] || *latMin != entry[2] || *latMax != entry[3])
             ? 1
             : 0;
}

// Finds the box by projecting points along the domain's outline, as its sides can be curved and
// the corners alone would not do. The box starts inverted, which relies on xmiss being a large
// negative number, so that the first point sets all four limits.
void getMapProjBB(float lonMin, float lonMax, float latMin, float latMax, float* xMin, float* xMax,
                  float* yMin, float* yMax) {
  *xMin = *yMin = -xmiss;
  *xMax = *yMax = xmiss;
  auto widen = [&](float lon, float lat) {
    Project(&lon, &lat);
    *xMin = std::min(*xMin, lon);
    *xMax = std::max(*xMax, lon);
    *yMin = std::min(*yMin, lat);
    *yMax = std::max(*yMax, lat);
  };
  // For a nearly global oblique view the outline of the domain says little about the disk, so the
  // rim itself is walked and its points are limited to the domain.
  if (proj.type == kProjOblique && (lonMax - lonMin > 330.0f || latMax - latMin > 150.0f)) {
    for (int k = 0; k <= 360; ++k) {
      float x = static_cast<float>(std::cos(kRad * k));
      float y = static_cast<float>(std::sin(kRad * k));
      UnProject(&x, &y);
      // (The latitudes of a domain are not reordered, so no std::clamp.)
      widen(std::min(std::max(x, lonMin), lonMax), std::min(std::max(y, latMin), latMax));
    }
    return;
  }
  // The factor is 1/49, matching the 49 steps taken along each side.
  const float dLon = (lonMax - lonMin) * 0.020408163f;
  const float dLat = (latMax - latMin) * 0.020408163f;
  widen(lonMin, latMin);
  for (int k = 1; k <= 49; ++k) widen(lonMin + k * dLon, latMin);
  for (int k = 1; k <= 49; ++k) widen(lonMax, latMin + k * dLat);
  for (int k = 1; k <= 49; ++k) widen(lonMax - k * dLon, latMax);
  for (int k = 1; k <= 49; ++k) widen(lonMin, latMax - k * dLat);
}

// Brings the longitudes into order and into a common turn, and cuts the latitudes at the poles.
// The swap comes first because the width test needs ordered limits. Returns 1 if anything changed.
int checkMapDomain(float* lonMin, float* lonMax, float* latMin, float* latMax) {
  int changes = 0;
  if (*lonMin > *lonMax) {
    std::swap(*lonMin, *lonMax);
    ++changes;
  }
  if (*lonMax - *lonMin > 360.0f) {
    *lonMax = *lonMin + 360.0f;
    ++changes;
  }
  // Shifts only when both limits are negative: -30..-10 becomes 330..350, while -30..20 stays as
  // it is.
  if (*lonMin < 0.0f && *lonMax < 0.0f) {
    *lonMin += 360.0f;
    *lonMax += 360.0f;
    ++changes;
  }
  // The opposite shift keeps the width: 350..370 becomes -10..10.
  if (*lonMax > 360.0f) {
    *lonMin -= 360.0f;
    *lonMax -= 360.0f;
    ++changes;
  }
  if (*latMin < -90.0f) {
    *latMin = -90.0f;
    ++changes;
  }
  if (*latMax > 90.0f) {
    *latMax = 90.0f;
    ++changes;
  }
  return changes > 0 ? 1 : 0;
}

// Interpolates between whole degrees: latitude 12.25 takes entry 102 plus a quarter of the step to
// entry 103.
double lonVisibleRange(float lat) {
  // std::clamp would let a NaN through, and converting it to an index is undefined.
  if (std::isnan(lat)) return 0.0;
  const double phi = std::clamp(static_cast<double>(lat), -90.0, 90.0);
  const int i = static_cast<int>(phi + 90.0);
  const double v = proj.lonVisibleHalfRange[i];
  // At latitude 90 the last entry is used alone, since there is no next one to read.
  if (i >= 180) return v;
  return v + (proj.lonVisibleHalfRange[i + 1] - v) * ((phi + 90.0) - i);
}

int IsInsideGlobalMapDomain(float lon, float lat) {
  if (proj.type != kProjOblique) return 1;
  // Written as a negated comparison so that NaN is rejected too; what passes gives an index of 0
  // to 180.
  if (!(std::fabs(lat) <= 90.0f)) return 0;
  const int i = static_cast<int>(static_cast<double>(lat) + 90.0);
  return std::fabs(lon - proj.centreLon) <= proj.lonVisibleHalfRange[i] ? 1 : 0;
}

int IsInsideMapDomain(float lon, float lat) {
  if (lon < proj.lonMin || lon > proj.lonMax || lat < proj.latMin || lat > proj.latMax) return 0;
  // NaN makes every comparison above false and would pass as inside without this test.
  if (std::isnan(lon) || std::isnan(lat)) return 0;
  return IsInsideGlobalMapDomain(lon, lat);
}

// For x and y on the map, not degrees. The limits are no wider than those in UnProject, so a point
// accepted here is not pulled inward there.
int IsProjMapCoord(float x, float y) {
  const double px = x, py = y;
  switch (proj.type) {
    case kProjNorthPolar:
    case kProjEquatorial:
    case kProjSouthPolar:
    case kProjOblique:
      return std::sqrt(px * px + py * py) <= 0.999999 ? 1 : 0;
    case kProjMollweide:
      return std::sqrt(px * px / 8.0 + py * py / 2.0) <= 0.999999 ? 1 : 0;
    case kProjObliqueMollweide:
      return std::sqrt(px * px / 2.0 + py * py / 8.0) <= 0.999999 ? 1 : 0;
    default:
      return 1;
  }
}

void AdjustLongitude(float* lon, int n, float lonMin, float lonMax, int mode) {
  // A domain that starts at or above zero takes this branch in every mode, including 2. Mode 3
  // then lowers all values by a full turn, so -10 returns to -10 and 20 becomes -340.
  if (mode == 1 || mode == 3 || lonMin >= 0.0f) {
    for (int i = 0; i < n; ++i)
      if (lon[i] < 0.0f) lon[i] += 360.0f;
    if (mode == 3)
      for (int i = 0; i < n; ++i) lon[i] -= 360.0f;
  } else if (mode == 2) {
    // With lonMax = 20, a longitude of 350 becomes -10. A single turn is taken off, not as many as
    // needed.
    for (int i = 0; i < n; ++i)
      if (lon[i] > lonMax) lon[i] -= 360.0f;
  }
}

float DfltPoleLat(int type, float latMin, float latMax, float current) {
  switch (type) {
    case kProjDefault:
      return (latMin + latMax) / 2.0f;
    case kProjNorthPolar:
      return 90.0f;
    case kProjEquatorial:
    case kProjMollweide:
      return 0.0f;
    case kProjSouthPolar:
      return -90.0f;
    default:
      // Both oblique types have a free centre latitude and keep the one passed in.
      return current;
  }
}

// Sets up proj, trims the domain to what the type can show, finds its box on the map and fits that
// box centred into the available area. The domain and centre arguments are read and written back.
// Returns 1 when the domain had to change.
int adjustMapLayout(float* xMin, float* xMax, float* width, float* left, float* yMin, float* yMax,
                    float* height, float* top, float* lonMin, float* lonMax, float* centreLon,
                    float* latMin, float* latMax, float* centreLat, int type, float availWidth,
                    float availLeft, float availHeight, float availTop) {
  proj.type = type;
  proj.centreLon = *centreLon;
  proj.centreLat = *centreLat;
  int changes = 0;
  double w = 0, h = 0;

  auto storeDomain = [&]() {
    // Recentres on the final domain, so limitToCentre must run before this with the caller's
    // centre. An equatorial map centred on 0 with -120..60 is cut to -89.99..60 and then centred
    // on -14.995.
    changes += checkMapDomain(lonMin, lonMax, latMin, latMax);
    *centreLon = (*lonMin + *lonMax) / 2.0f;
    proj.centreLon = *centreLon;
    proj.lonMin = *lonMin;
    proj.lonMax = *lonMax;
    proj.latMin = *latMin;
    proj.latMax = *latMax;
  };
  auto limitToCentre = [&](float halfRange) {
    const float west = static_cast<float>(proj.centreLon - halfRange);
    const float east = static_cast<float>(proj.centreLon + halfRange);
    if (*lonMin < west) {
      *lonMin = west;
      ++changes;
    }
    if (*lonMax > east) {
      *lonMax = east;
      ++changes;
    }
  };
  auto atLeast = [&](float* v, float bound) {
    if (*v < bound) {
      *v = bound;
      ++changes;
    }
  };
  auto atMost = [&](float* v, float bound) {
    if (*v > bound) {
      *v = bound;
      ++changes;
    }
  };
  auto wholeCap = [&](float south, float north) {
    *lonMin = static_cast<float>(proj.centreLon - 180.0);
    *lonMax = static_cast<float>(proj.centreLon + 180.0);
    *latMin = south;
    *latMax = north;
    ++changes;
  };

  switch (type) {
    case kProjNorthPolar:
      atLeast(latMin, 0.1f);
      atLeast(latMax, 0.1f);
      // A domain wholly on the other hemisphere has both limits raised to 0.1 and would be empty;
      // it is replaced by the whole cap. Latitudes -60..-10 end as 0.1..90.
      if (*latMax == *latMin) wholeCap(0.1f, 90.0f);
      break;
    case kProjEquatorial:
      limitToCentre(89.99f);
      break;
    case kProjSouthPolar:
      atMost(latMin, -0.1f);
      atMost(latMax, -0.1f);
      if (*latMax == *latMin) wholeCap(-90.0f, -0.1f);
      break;
    case kProjMollweide:
    case kProjObliqueMollweide:
      limitToCentre(179.99f);
      break;
    case kProjOblique:
      changes = setupGenOrthoProj(lonMin, lonMax, centreLon, latMin, latMax, centreLat);
      break;
    default:
      break;
  }

  if (type >= kProjNorthPolar && type <= kProjObliqueMollweide) {
    // The oblique set-up has stored its own domain and centre in proj, and recentring here would
    // put them out of step with the visible ranges.
    if (type != kProjOblique) storeDomain();
    getMapProjBB(*lonMin, *lonMax, *latMin, *latMax, xMin, xMax, yMin, yMax);
    w = std::fabs(static_cast<double>(*xMax) - *xMin);
    h = std::fabs(static_cast<double>(*yMax) - *yMin);
  } else {
    storeDomain();
    *xMin = *lonMin;
    *xMax = *lonMax;
    *yMin = *latMin;
    *yMax = *latMax;
    // The factor is half a degree in radians, so the sum of the limits becomes the mean latitude.
    // For 50..70 the cosine is 0.5, and 20 degrees of longitude are drawn as wide as 10 of
    // latitude.
    w = std::fabs(static_cast<double>(*lonMax) - *lonMin) *
        std::cos((static_cast<double>(*latMin) + *latMax) * 0.00872665);
    h = std::fabs(static_cast<double>(*latMax) - *latMin);
  }

  // The smaller ratio fits both directions without distortion: a 2 x 1 box in an area of 10 x 8
  // gets scale 5, becomes 10 x 5 and is moved down by 1.5.
  double s = std::min(availWidth / w, availHeight / h);
  if (!std::isfinite(s)) s = 0.0;  // an empty domain gets an empty map
  *width = static_cast<float>(s * w);
  *height = static_cast<float>(s * h);
  *left = static_cast<float>((availWidth - *width) / 2.0 + availLeft);
  *top = static_cast<float>((availHeight - *height) / 2.0 + availTop);
  return changes != 0 ? 1 : 0;
}

}  // namespace bromlet
