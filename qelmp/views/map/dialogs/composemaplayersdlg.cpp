/*
 * Edits one map layer set directly in the view model, so an addition, deletion or reset takes
 * effect before OK is pressed. The constructor picks the set from DlgParamBlock, keeps copies of
 * the map settings and of the set's records, and fills the lists and combos. Each edit changes the
 * records and then calls updateAlready(), which rebuilds the Selected list and goes on to
 * updateAvailable() for the choices. OK only reports whether something changed, while
 * processCancel() writes the copies back.
 */
#include "qelmp/views/map/dialogs/composemaplayersdlg.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>

#include "bromlet/strings.h"
#include "platform/latin1.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/map/map_layer_sets.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {
namespace {

constexpr int kLastLayerColour = 176;
constexpr int kSpecialColours = 2;  // "automatic", "none" before the palette colours

// An index outside the sets is pulled to the nearest one, since it goes on to subscript the
// model's arrays: -1 gives set 0.
int setOfBlock() { return std::clamp(static_cast<int>(DlgParamBlock.index), 0, kMapLayerSetCount - 1); }

// A layer as the lists show it: its file name without the extension.
QString layerName(const MapLayer& layer) {
  return platform::toQString(std::filesystem::path(layer.fileName).stem().string());
}

}  // namespace

// records_ and count_ refer into the live model, and both need set_, which is therefore declared
// before them. mapCopy_ also holds the layer count as it was on entry.
composemaplayersDlg::composemaplayersDlg(ViewModel& model, const MapDialogFolders& folders, QWidget* parent)
    : composemaplayers(parent),
      model_(model),
      set_(setOfBlock()),
      records_(model_.layerSets.layers[set_]),
      count_(model_.map.layerCount[set_]),
      mapCopy_(model_.map) {
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  std::copy(records_, records_ + std::clamp(static_cast<int>(count_), 0, MAX_MAP_LAYERS), setCopy_.begin());

  const MapSettings& m = model_.map;
  ListBox2->clear();
  for (const std::string& file :
       availableLayerFiles(layerFolderPath(folders.coastDir, m.coastlineSet, mapLayerSetFolders[set_])))
    ListBox2->addItem(platform::toQString(file));

  const std::string palette = paletteFileIn(folders.paletteDir, m.palette);
  fillColorCombo(ComboBox3, palette.c_str(), 0, kLastLayerColour, 1, 1, 1, 0);
  fillColorCombo(ComboBox4, palette.c_str(), 0, kLastLayerColour, 1, 1, 1, 0);
  fillLineWidthCombo(ComboBox1, 0, 0);
  fillLineStyleCombo(ComboBox2, 0, 0);
  // Has to follow the combo fillers, because it ends by choosing an entry in each combo.
  updateAlready();
}

int composemaplayersDlg::selectedCount() const { return static_cast<int>(ListBox1->selectedItems().size()); }

void composemaplayersDlg::updateAlready() {
  ListBox1->clear();
  for (int i = 0; i < count_; ++i)
    ListBox1->addItem(layerName(records_[i]));
  updateAvailable();
}

// One selected layer shows its choices and its file among the available
// ones; otherwise the choices are the set's defaults.
void composemaplayersDlg::updateAvailable() {
  // Rows of ListBox1 stand in the order of records_, so the row number is the record's index. A
  // layer whose file is not in the folder leaves nothing selected in ListBox2.
  if (selectedCount() == 1) {
    const MapLayer& layer = records_[ListBox1->row(ListBox1->selectedItems().front())];
    showChoices(layer);
    const QString name = layerName(layer);
    for (int i = 0; i < ListBox2->count(); ++i) ListBox2->item(i)->setSelected(ListBox2->item(i)->text() == name);
    return;
  }
  MapLayer defaults;
  defaults.fillColor = kLayerColorAuto;
  defaults.lineColor = set_ == kLayerSetBathymetry || set_ == kLayerSetTopography ? kLayerColorNone : 0;
  showChoices(defaults);
}

void composemaplayersDlg::showChoices(const MapLayer& looks) {
  ComboBox1->setCurrentIndex(looks.lineWidth);
  ComboBox2->setCurrentIndex(looks.lineStyle);
  // The two special entries shift the palette colours: colour 0 is at index 2, colour 5 at index
  // 7. processAdd() subtracts the same amount.
  ComboBox3->setCurrentIndex(looks.lineColor + kSpecialColours);
  ComboBox4->setCurrentIndex(looks.fillColor + kSpecialColours);
}

void composemaplayersDlg::processSelected() {
  // With several layers selected the combos keep what they show; without this test
  // updateAvailable() would put the defaults there.
  if (selectedCount() == 1) updateAvailable();
}

void composemaplayersDlg::processAvailable() {}

// The selected files from the last one up; a full set ends the walk.
void composemaplayersDlg::processAdd() {
  // Read once before the walk, so all files added together get the same looks. The closing
  // updateAlready() empties the selection in ListBox1 and thereby returns the combos to the
  // defaults.
  const int lineWidth = ComboBox1->currentIndex();
  const int lineStyle = ComboBox2->currentIndex();
  const int lineColor = ComboBox3->currentIndex() - kSpecialColours;
  const int fillColor = ComboBox4->currentIndex() - kSpecialColours;
  for (int i = ListBox2->count() - 1; i >= 0; --i) {
    if (!ListBox2->item(i)->isSelected()) continue;
    const std::string file = platform::fromQString(ListBox2->item(i)->text()) + ".cdt";
    if (addMapLayer(records_, count_, set_, file.c_str(), lineColor, lineWidth, lineStyle, fillColor) == 0) break;
    changed_ = true;
  }
  updateAlready();
}

void composemaplayersDlg::processDelete() {
  // From the bottom up, so that a removal does not disturb the indices still to come: with rows 1
  // and 3 selected, 3 goes first and 1 is still record 1.
  for (int i = ListBox1->count() - 1; i >= 0; --i) {
    if (!ListBox1->item(i)->isSelected()) continue;
    removeMapLayer(records_, count_, i);
    changed_ = true;
  }
  updateAlready();
}

void composemaplayersDlg::setDefaults() {
  setDefaultBathymetry(model_, set_);
  // Counts as a change even when the set already had its defaults, so OK then reports 1.
  changed_ = true;
  updateAlready();
}

void composemaplayersDlg::processHelp() { openHelpTopic("IDH_QEL_DISPOPT"); }

void composemaplayersDlg::processOK() { DlgParamBlock.result = changed_ ? 1 : 0; }

void composemaplayersDlg::processCancel() {
  // The settings go back first because count_ lives in them: the copy below then takes the number
  // of records on entry, not the edited number.
  model_.map = mapCopy_;
  std::copy(setCopy_.begin(), setCopy_.begin() + std::clamp(static_cast<int>(count_), 0, MAX_MAP_LAYERS), records_);
}

}  // namespace qel
