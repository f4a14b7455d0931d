/*
 * Builds the map options dialog: four tabbed pages above a row of Help, OK and Cancel buttons. The
 * constructor creates the tab widget, lets one build function fill each page, and only then
 * connects the signals, because most of the senders are members those functions set. User actions
 * end in the dialog's slots, whose bodies here log a warning and change nothing. Loading values
 * into the widgets and reading them back is not done in this code.
 */
#include "qelmp/views/map/dialogs/mapdopt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>

#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// The tab widget takes over the page, and pages appear in the order of the calls. The object name
// identifies the page to code, the title is what the user reads.
QWidget* addPage(QTabWidget& tabs, const char* name, const char* title) {
  auto* page = new QWidget(&tabs);
  page->setObjectName(name);
  tabs.addTab(page, title);
  return page;
}

}  // namespace

mapdopt::mapdopt(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "mapdopt", modal, 476, 401, "Map Display Options");
  setSizeGripEnabled(true);
  TabWidget = makeWidget<QTabWidget>(this, "TabWidget", 10, 10, 456, 340);
  // The order of these four calls is the order of the tabs: General is index 0, Layers 1, Domain 2
  // and Annotations 3. Code that picks a page by index depends on it.
  buildGeneral();
  buildLayers();
  buildDomain();
  buildAnnotations();
  HelpButton = makeButton(this, "HelpButton", "&Help", 10, 362);
  OKButton = makeButton(this, "OKButton", "&OK", 276, 362);
  CancelButton = makeButton(this, "CancelButton", "&Cancel", 376, 362);
  OKButton->setDefault(true);

  // Qt sends pressed before clicked, also when Enter triggers the default button, so processOK has
  // run by the time accept closes the dialog.
  connect(OKButton, &QPushButton::pressed, this, &mapdopt::processOK);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, &mapdopt::processHelp);
  connect(GeneralDefaultButton, &QPushButton::clicked, this, &mapdopt::dfltGeneral);
  connect(LayersDefaultButton, &QPushButton::clicked, this, &mapdopt::dfltLayers);
  connect(AnnotationsDefaultButton, &QPushButton::clicked, this, &mapdopt::dfltAnnotations);
  connect(ComposeButton, &QPushButton::clicked, this, &mapdopt::processCompose);
  // A double click does the same as the Compose button. If its first click selects another set,
  // processSetsList has run by then, so processCompose meets the new selection.
  connect(LayerSetList, &QListWidget::itemDoubleClicked, this, &mapdopt::processCompose);
  // Also sent when code changes the selection, not only the user, so filling or preselecting the
  // list can call processSetsList.
  connect(LayerSetList, &QListWidget::itemSelectionChanged, this, &mapdopt::processSetsList);
  connect(FullDomainButton, &QPushButton::clicked, this, &mapdopt::processFullDomain);
  connect(GlobalMapButton, &QPushButton::clicked, this, &mapdopt::processGlobalDomain);
  // activated comes only from a choice by the user, so setting the combo's index from code does
  // not call the slot; the same holds for the dot colour.
  connect(PaletteCombo, &QComboBox::activated, this, &mapdopt::processPalette);
  connect(DotColorCombo, &QComboBox::activated, this, &mapdopt::processDotColor);
  // Unlike activated, valueChanged is also sent when code sets a different size, so loading a
  // stored size calls processDotSize as well.
  connect(DotSizeSpin, &QSpinBox::valueChanged, this, &mapdopt::processDotSize);
  // clicked is not sent by setChecked, so code can set the three buttons to match the settings
  // without calling these slots.
  connect(CruiseStationLabelsRadio, &QRadioButton::clicked, this, &mapdopt::csAnnotations);
  connect(StationLabelsRadio, &QRadioButton::clicked, this, &mapdopt::sAnnotations);
  connect(NoAnnotationsRadio, &QRadioButton::clicked, this, &mapdopt::noAnnotations);

  // Follows the General page from top to bottom and then the buttons, with OK ahead of Help
  // although Help stands leftmost.
  setTabChain({TabWidget, ProjectionCombo, PoleLonEdit, PoleLatEdit, DrawGridCheck, PaletteCombo, AxisColorCombo,
              BackgroundCombo, DotColorCombo, DotSizeSpin, GeneralDefaultButton, OKButton, CancelButton, HelpButton});
}

// Group boxes and labels that need no later access stay local; their parents keep them alive. The
// numbered object names run on through the four build functions, GroupBox1 to 3 here and GroupBox4
// and 5 on the next page, so a new widget needs the next free number to stay unique.
void mapdopt::buildGeneral() {
  MapDOGeneral = addPage(*TabWidget, "MapDOGeneral", "General");
  QGroupBox* projection = formGroupBox(MapDOGeneral, "GroupBox1", "Map Projection", 10, 10, 430, 60);
  ProjectionCombo = formComboBox(projection, "ComboBox1", 10, 25, 190);
  formLabel(projection, "TextLabel1", "Pole (Lon/Lat):", 215, 25, 100);
  PoleLonEdit = formLineEdit(projection, "LineEdit1", 315, 25, 45);
  formLabel(projection, "TextLabel2", "/", 363, 25, 10);
  PoleLatEdit = formLineEdit(projection, "LineEdit2", 375, 25, 45);
  DrawGridCheck = formCheckBox(MapDOGeneral, "CheckBox1", "Draw Grid", 20, 78, 150);

  QGroupBox* general = formGroupBox(MapDOGeneral, "GroupBox2", "General", 10, 108, 210, 130);
  formLabel(general, "TextLabel3", "Palette", 10, 25, 80);
  PaletteCombo = formComboBox(general, "ComboBox2", 95, 25, 105);
  formLabel(general, "TextLabel4", "Axis Color", 10, 60, 80);
  AxisColorCombo = formComboBox(general, "ComboBox3", 95, 60, 105);
  formLabel(general, "TextLabel5", "Background", 10, 95, 80);
  BackgroundCombo = formComboBox(general, "ComboBox4", 95, 95, 105);

  QGroupBox* dots = formGroupBox(MapDOGeneral, "GroupBox3", "Station Dots", 230, 108, 210, 130);
  formLabel(dots, "TextLabel6", "Color:", 10, 25, 60);
  DotColorCombo = formComboBox(dots, "ComboBox5", 70, 25, 130);
  formLabel(dots, "TextLabel7", "Dot Size", 10, 70, 60);
  DotSizeSpin = formSpinBox(dots, "SpinBox1", 0, 50, 70, 70, 55);
  // Only an empty sunken panel is made here; showing a dot in it is left to whoever handles the
  // colour and size signals.
  DotPreviewFrame = makeWidget<QFrame>(dots, "Frame1", 140, 60, 60, 60);
  DotPreviewFrame->setFrameShape(QFrame::StyledPanel);
  DotPreviewFrame->setFrameShadow(QFrame::Sunken);
  GeneralDefaultButton = makeButton(MapDOGeneral, "PushButton1", "Default Setting", 10, 260, 130);
}

void mapdopt::buildLayers() {
  MapDOLayers = addPage(*TabWidget, "MapDOLayers", "Layers");
  QGroupBox* series = formGroupBox(MapDOLayers, "GroupBox4", "Series", 10, 10, 210, 60);
  SeriesCombo = formComboBox(series, "ComboBox6", 10, 25, 190);
  QGroupBox* sets = formGroupBox(MapDOLayers, "GroupBox5", "Layer Sets", 10, 80, 210, 220);
  // False here, where the layer composer passes true for its lists: there several rows can be
  // handled at once, while Compose works on one set.
  LayerSetList = formListBox(sets, "ListBox1", 10, 25, 190, 145, false);
  ComposeButton = makeButton(sets, "PushButton2", "Compose", 60, 180);
  DrawColorBarCheck = formCheckBox(MapDOLayers, "CheckBox2", "Draw Color Bar", 240, 25, 180);
  LayersDefaultButton = makeButton(MapDOLayers, "PushButton3", "Default Setting", 240, 260, 130);
}

// The edits form two rows, longitudes at y 30 and latitudes at y 80, and the buttons beside the
// group use the same two heights, so a row should be moved together with its button. No limits are
// set on the edits here, unlike the dot size with its range.
void mapdopt::buildDomain() {
  MapDODomain = addPage(*TabWidget, "MapDODomain", "Domain");
  QGroupBox* domain = formGroupBox(MapDODomain, "GroupBox6", "Map Domain", 10, 10, 300, 130);
  formLabel(domain, "TextLabel8", "lonMin:", 10, 30, 60);
  LonMinEdit = formLineEdit(domain, "LineEdit3", 70, 30, 70);
  formLabel(domain, "TextLabel9", "lonMax:", 155, 30, 60);
  LonMaxEdit = formLineEdit(domain, "LineEdit4", 215, 30, 70);
  formLabel(domain, "TextLabel10", "latMin:", 10, 80, 60);
  LatMinEdit = formLineEdit(domain, "LineEdit5", 70, 80, 70);
  formLabel(domain, "TextLabel11", "latMax:", 155, 80, 60);
  LatMaxEdit = formLineEdit(domain, "LineEdit6", 215, 80, 70);
  FullDomainButton = makeButton(MapDODomain, "PushButton4", "Full Domain", 330, 30, 110);
  GlobalMapButton = makeButton(MapDODomain, "PushButton5", "Global Map", 330, 80, 110);
}

// The order on screen is station, none, cruise and station. Each radio button has its own slot, so
// the order can change without affecting which choice is reported.
void mapdopt::buildAnnotations() {
  MapDOAnnotations = addPage(*TabWidget, "MapDOAnnotations", "Annotations");
  QGroupBox* labels = formGroupBox(MapDOAnnotations, "GroupBox7", "Station Annotations", 10, 10, 300, 170);
  formLabel(labels, "TextLabel12", "Font Size [pt]", 10, 30, 100);
  FontSizeEdit = formLineEdit(labels, "LineEdit7", 120, 30, 50);
  StationLabelsRadio = formRadioButton(labels, "RadioButton1", "Station Labels", 10, 70, 250);
  NoAnnotationsRadio = formRadioButton(labels, "RadioButton2", "No Annotations", 10, 100, 250);
  CruiseStationLabelsRadio = formRadioButton(labels, "RadioButton3", "Cruise + Station Labels", 10, 130, 250);
  AnnotationsDefaultButton = makeButton(MapDOAnnotations, "PushButton6", "Default Setting", 10, 260, 130);
}

// Each of these bodies logs its own name, so a signal that ends here can be traced in the message
// output to the slot it reached.
void mapdopt::processOK() { qWarning("mapdopt::processOK(): Not implemented yet!"); }
void mapdopt::processHelp() { qWarning("mapdopt::processHelp(): Not implemented yet!"); }
void mapdopt::dfltGeneral() { qWarning("mapdopt::dfltGeneral(): Not implemented yet!"); }
void mapdopt::dfltLayers() { qWarning("mapdopt::dfltLayers(): Not implemented yet!"); }
void mapdopt::dfltAnnotations() { qWarning("mapdopt::dfltAnnotations(): Not implemented yet!"); }
void mapdopt::processCompose() { qWarning("mapdopt::processCompose(): Not implemented yet!"); }
void mapdopt::processSetsList() { qWarning("mapdopt::processSetsList(): Not implemented yet!"); }
void mapdopt::processFullDomain() { qWarning("mapdopt::processFullDomain(): Not implemented yet!"); }
void mapdopt::processGlobalDomain() { qWarning("mapdopt::processGlobalDomain(): Not implemented yet!"); }
void mapdopt::processPalette() { qWarning("mapdopt::processPalette(): Not implemented yet!"); }
void mapdopt::processDotColor() { qWarning("mapdopt::processDotColor(): Not implemented yet!"); }
void mapdopt::processDotSize() { qWarning("mapdopt::processDotSize(): Not implemented yet!"); }
void mapdopt::csAnnotations() { qWarning("mapdopt::csAnnotations(): Not implemented yet!"); }
void mapdopt::sAnnotations() { qWarning("mapdopt::sAnnotations(): Not implemented yet!"); }
void mapdopt::noAnnotations() { qWarning("mapdopt::noAnnotations(): Not implemented yet!"); }

}  // namespace qel
