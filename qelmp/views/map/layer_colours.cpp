/*
 * Turns the automatic colour -2 into a palette index by layer kind, a ramp for the depth and
 * height layers and a fixed index for coastlines; other colours, -1 for none included, pass
 * through.
 */
#include "qelmp/views/map/layer_colours.h"

#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {
namespace {

constexpr int kAutoColour = -2;

}  // namespace

int autoLayerLineColor(int colour, int i, int n, int kind, int useRamp) {
  if (colour != kAutoColour) return colour;
  switch (kind) {
    case kLayerKindBathymetry: return rampColorIndex(i, n, useRamp, 145, 159);
    case kLayerKindTopography: return rampColorIndex(i, n, 1, 176, 162);
    case kLayerKindCoastlines: return 0;
    default: return -1;
  }
}

int autoLayerFillColor(int colour, int i, int n, int kind, int useRamp, const MapSettings& map) {
  if (colour != kAutoColour) return colour;
  switch (kind) {
    case kLayerKindBathymetry: return rampColorIndex(i, n, useRamp, 145, 159);
    case kLayerKindTopography: return rampColorIndex(i, n, 1, 176, 162);
    // The 161 is also what writePSMapColorBar gives its 0 m box, so the two have to change
    // together.
    case kLayerKindCoastlines: return map.layerCount[kLayerKindTopography] != 0 ? 161 : 160;
    default: return -1;
  }
}

}  // namespace qel
