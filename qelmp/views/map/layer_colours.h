#pragma once
// The colours of map layers whose line or fill colour is automatic (-2).

namespace qel {

struct MapSettings;

// Layer kinds with automatic colours: the layer sets they come from.
inline constexpr int kLayerKindBathymetry = 1;
inline constexpr int kLayerKindCoastlines = 3;
inline constexpr int kLayerKindTopography = 5;

// Colour index of layer i of n of a kind, or the colour itself when it is
// not automatic; -1 for none.
int autoLayerLineColor(int colour, int i, int n, int kind, int useRamp);
int autoLayerFillColor(int colour, int i, int n, int kind, int useRamp, const MapSettings& map);

}  // namespace qel
