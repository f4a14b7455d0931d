#pragma once
// Palette lists of the display dialogs and the colours of map layers whose
// line or fill colour is automatic (-2).
#include <string>

class QComboBox;

namespace qel {

struct MapSettings;

// Layer kinds with automatic colours: the layer sets they come from.
inline constexpr int kLayerKindBathymetry = 1;
inline constexpr int kLayerKindCoastlines = 3;
inline constexpr int kLayerKindTopography = 5;

// Fills combo with the "*.pal" files of paletteDir (sorted by name, case
// ignored) and selects current, else the default palette "Qel.pal", else the
// first; stripExtension lists and compares names without ".pal".
// defaultIndex receives the default palette's position.
void fillPaletteCombo(QComboBox& combo, const std::string& paletteDir, const std::string& current,
                      bool stripExtension, int& defaultIndex);

// Colour index of layer i of n of a kind, or the colour itself when it is
// not automatic; -1 for none.
int autoLayerLineColor(int colour, int i, int n, int kind, int useRamp);
int autoLayerFillColor(int colour, int i, int n, int kind, int useRamp, const MapSettings& map);

}  // namespace qel
