// Contour level colours and the places of the labels along a path.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/contour.h"
#include "bromlet/contour_output.h"
#include "bromlet/geometry.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

namespace {

// The labels' own linear congruential sequence of numbers 0..32767, the same
// on every platform, so label places do not depend on the C library.
uint32_t labelPlaceState = 1;

constexpr int kUnlabelledPathPoints = 20;  // paths this short carry no label
constexpr int kMostWidenings = 10;

// Pixel distance between two points of the path.
double pixelDistance(int a, int b) {
  return std::hypot(static_cast<double>(Vip[2 * b] - Vip[2 * a]), static_cast<double>(Vip[2 * b + 1] - Vip[2 * a + 1]));
}

// Direction of the chord lo..hi in page units, turned so that text along it
// never stands upside down.
float uprightAngle(int lo, int hi) {
  double a = angle(Vfp[2 * lo], Vfp[2 * lo + 1], Vfp[2 * hi], Vfp[2 * hi + 1], 1.0f / VX.userPerPage,
                   1.0f / VY.userPerPage);
  return static_cast<float>(CTuprightAngle(a));
}

}  // namespace

ContourLevel CTlevelColours(ContourLevel level) {
  if (level.lineColour == -1) level.lineColour = CMapCalColor(level.level);
  if (level.labelColour == -1) level.labelColour = CMapCalColor(level.level);
  return level;
}

double CTuprightAngle(double degrees) {
  if (degrees > 90.0 && degrees < 270.0) degrees += 180.0;
  if (degrees > 360.0) degrees -= 360.0;
  return degrees;
}

void CTseedLabelPlaces() {
  labelPlaceState = 1;
  CTnextLabelPlace();
}

int CTnextLabelPlace() {
  labelPlaceState = labelPlaceState * 214013u + 2531011u;
  return static_cast<int>((labelPlaceState >> 16) & 0x7FFFu);
}

std::vector<LabelPlace> CTlabelPlaces(int points, int labelsPerPath, int groupPoints) {
  std::vector<LabelPlace> places;
  if (points <= kUnlabelledPathPoints || labelsPerPath <= 0 || groupPoints <= 0) return places;
  const int labels = labelsPerPath * (1 + points / groupPoints);
  const int piece = points / labels;
  for (int m = 0; m < labels; ++m) {
    const double r = CTnextLabelPlace() / 32767.0;
    const int point = std::clamp(static_cast<int>(std::trunc(piece * (m + r))), 0, points - 2);
    places.push_back({point, m * piece, std::min(points - 1, (m + 1) * piece)});
  }
  return places;
}

void CTplaceLabels(float level, int labelsPerPath, int labelColour, int labelSize, int labelFill, int groupPoints,
                   const std::function<void(const ContourLabel&)>& keep) {
  const int n = nVp;
  if (!Vfp || !Vip) return;
  // The text's chord: 0.03 page units per point of label size.
  const double chord = labelSize * 0.03 * VY.pixPerPage;
  for (const LabelPlace& place : CTlabelPlaces(n, labelsPerPath, groupPoints)) {
    int lo = place.point, hi = place.point;
    for (int widened = 0; widened < kMostWidenings; ++widened) {
      lo = std::max(0, lo - 1);
      hi = std::min(n - 1, hi + 1);
      if (pixelDistance(lo, hi) >= chord) break;
    }
    const int middle = (lo + hi) / 2;
    keep(ContourLabel{level, Vfp[2 * middle], Vfp[2 * middle + 1], uprightAngle(lo, hi), labelColour, labelSize,
                      labelFill});
  }
}

}  // namespace bromlet
