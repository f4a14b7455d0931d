#pragma once
// The map display options on the map settings. DlgParamBlock in: text2 the
// folder of the coastline data sets, ptr1 the collection. Out: result 1 when
// OK changed anything, and the map is then to be drawn anew. OK writes the settings;
// only the layer sets edited through Compose or set by the Layers defaults
// change at once.
#include <QComboBox>
#include <QWidget>
#include <QtGlobal>

#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/map/dialogs/map_dialog_folders.h"
#include "qelmp/views/map/dialogs/mapdopt.h"

namespace qel {

struct ViewModel;
class RCollection;
class UserDrawnWidget;
struct MapSettings;

// Projection types of the entries of the projection combo, in combo order.
inline constexpr int kMapProjectionEntries[6] = {0, 1, 2, 3, 5, 4};

class mapdoptDlg : public mapdopt {
  Q_OBJECT

 public:
  mapdoptDlg(ViewModel& model, const MapDialogFolders& folders, QWidget* parent = nullptr);

  UserDrawnWidget* preview() const { return preview_; }

 public slots:
  void processOK() override;
  void processHelp() override;
  void dfltGeneral() override;
  void dfltLayers() override;
  void dfltAnnotations() override;
  void processCompose() override;
  void processSetsList() override;
  void processFullDomain() override;
  void processGlobalDomain() override;
  void processPalette() override;
  void processDotColor() override;
  void processDotSize() override;
  void csAnnotations() override;
  void sAnnotations() override;
  void noAnnotations() override;

 private:
  void fillSeries(MapSettings& m);
  void selectAnnotation(int mode);
  int chosenAnnotation() const;
  void storeDomain(MapSettings& m);
  void storeLooks(MapSettings& m);
  bool storeProjection(MapSettings& m);

  ViewModel& model_;
  MapDialogFolders folders_;
  RCollection* collection_;
  UserDrawnWidget* preview_;
  PaletteControls palette_;
  int changes_ = 0;
  // What the pole and domain fields showed at construction, as read back.
  float shownLon_ = 0.0f;
  float shownLat_ = 0.0f;
  float shownDomain_[4] = {};
};

}  // namespace qel
