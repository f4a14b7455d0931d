#pragma once
// The layer composer of one map layer set. DlgParamBlock in: caption, index
// the set (0..6). Out: result 1 when OK closes a changed set. Additions,
// deletions and defaults act on the live set at once; every way of leaving
// but OK puts the map settings and the set back as they were.
#include <QWidget>
#include <QtGlobal>
#include <array>
#include <cstdint>

#include "qelmp/views/map/dialogs/composemaplayers.h"
#include "qelmp/views/map/dialogs/map_dialog_folders.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"

namespace qel {

struct ViewModel;
class composemaplayersDlg : public composemaplayers {
  Q_OBJECT

 public:
  composemaplayersDlg(ViewModel& model, const MapDialogFolders& folders, QWidget* parent = nullptr);

 public slots:
  void processSelected() override;
  void processAvailable() override;
  void processAdd() override;
  void processDelete() override;
  void setDefaults() override;
  void processHelp() override;
  void processOK() override;
  void processCancel() override;
  void updateAlready() override;
  void updateAvailable() override;

 private:
  int selectedCount() const;
  // The line and fill choices of looks in the combos.
  void showChoices(const MapLayer& looks);

  ViewModel& model_;
  int set_;
  MapLayer* records_;
  int32_t& count_;
  MapSettings mapCopy_;
  std::array<MapLayer, MAX_MAP_LAYERS> setCopy_{};
  bool changed_ = false;
};

}  // namespace qel
