/*
 * Declares the form half of the dialog: the widgets are public pointers and the actions are
 * virtual slots, so that a derived class can fill the widgets, read them back and override the
 * actions. mapdoptDlg is that class: its constructor fills the fields once this class's
 * constructor has run, and its processOK writes them to the map settings.
 */
#pragma once
// Form of the map display options: projection, pole, graticule, palette,
// colours and station dots ("General"); coastline data set, layer sets and
// colour bar ("Layers"); the map domain ("Domain"); station labels
// ("Annotations").
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class mapdopt : public QDialog {
  Q_OBJECT

 public:
  mapdopt(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QTabWidget* TabWidget;
  // General
  QWidget* MapDOGeneral;
  QComboBox* ProjectionCombo;
  QLineEdit* PoleLonEdit;
  QLineEdit* PoleLatEdit;
  QCheckBox* DrawGridCheck;
  QComboBox* PaletteCombo;
  QComboBox* AxisColorCombo;
  QComboBox* BackgroundCombo;
  QComboBox* DotColorCombo;
  // Counts the dot size in tenths: 9 stands for 0.9.
  QSpinBox* DotSizeSpin;
  // mapdoptDlg hands this frame to its preview widget in the initialiser list, so it must exist
  // when this constructor returns.
  QFrame* DotPreviewFrame;
  QPushButton* GeneralDefaultButton;
  // Layers
  QWidget* MapDOLayers;
  // Stays empty when no coastline data set is found, which OK and Compose check before they use
  // its text.
  QComboBox* SeriesCombo;
  QListWidget* LayerSetList;
  QPushButton* ComposeButton;
  QCheckBox* DrawColorBarCheck;
  QPushButton* LayersDefaultButton;
  // Domain
  QWidget* MapDODomain;
  QLineEdit* LonMinEdit;
  QLineEdit* LonMaxEdit;
  QLineEdit* LatMinEdit;
  QLineEdit* LatMaxEdit;
  QPushButton* FullDomainButton;
  QPushButton* GlobalMapButton;
  // Annotations
  QWidget* MapDOAnnotations;
  QLineEdit* FontSizeEdit;
  QRadioButton* StationLabelsRadio;
  QRadioButton* NoAnnotationsRadio;
  QRadioButton* CruiseStationLabelsRadio;
  QPushButton* AnnotationsDefaultButton;

  QPushButton* HelpButton;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 public slots:
  virtual void processOK();
  virtual void processHelp();
  virtual void dfltGeneral();
  virtual void dfltLayers();
  virtual void dfltAnnotations();
  virtual void processCompose();
  virtual void processSetsList();
  virtual void processFullDomain();
  virtual void processGlobalDomain();
  virtual void processPalette();
  virtual void processDotColor();
  virtual void processDotSize();
  virtual void csAnnotations();
  virtual void sAnnotations();
  virtual void noAnnotations();

 private:
  void buildGeneral();
  void buildLayers();
  void buildDomain();
  void buildAnnotations();
};

}  // namespace qel
