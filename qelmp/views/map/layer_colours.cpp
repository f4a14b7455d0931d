#include "qelmp/views/map/layer_colours.h"

#include <QComboBox>
#include <QDir>

#include "platform/latin1.h"
#include "qelmp/views/map_settings.h"
#include "qelmp/views/window_geometry.h"

namespace qel {
namespace {

constexpr int kAutoColour = -2;

QString withoutExtension(const QString& name) {
  const int dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

}  // namespace

void fillPaletteCombo(QComboBox& combo, const std::string& paletteDir, const std::string& current,
                      bool stripExtension, int& defaultIndex) {
  const QStringList files = QDir(platform::toQString(paletteDir), "*.pal", QDir::Name | QDir::IgnoreCase,
                                 QDir::AllEntries)
                                .entryList();
  combo.clear();
  defaultIndex = 0;
  QString wanted = platform::toQString(current);
  if (stripExtension) wanted = withoutExtension(wanted);
  int selected = -1;
  for (int i = 0; i < files.size(); ++i) {
    const QString shown = stripExtension ? withoutExtension(files[i]) : files[i];
    combo.addItem(shown);
    if (shown == wanted) selected = i;
    if (withoutExtension(files[i]).toLower() == "qel") defaultIndex = i;
  }
  combo.setCurrentIndex(selected >= 0 ? selected : defaultIndex);
}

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
    case kLayerKindCoastlines: return map.layerCount[kLayerKindTopography] != 0 ? 161 : 160;
    default: return -1;
  }
}

}  // namespace qel
