/*
 * Loads the map settings into the form, and on OK writes back what differs. The constructor
 * remembers the numbers that the pole and domain fields show, and the store functions compare
 * against these, so rounding in the display does not pass for an edit. changes_ gathers the
 * differences, and processOK turns it into DlgParamBlock.result. The order in processOK matters:
 * the typed domain is stored first, because storeProjection then shifts that domain along with the
 * pole. DlgParamBlock is shared with the layer composer, so processCompose resets its result after
 * use.
 */
#include "qelmp/views/map/dialogs/mapdoptdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/filelists.h"
#include "bromlet/projection.h"
#include "bromlet/rounding.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/map/dialogs/composemaplayersdlg.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

namespace qel {
namespace {

using platform::cformat;

constexpr int kLastMapColour = 31;
// Added to no count: processCompose assigns it, and processOK asks just whether changes_ is
// non-zero.
constexpr int kComposeChange = 10;
// Runs parallel to kMapProjectionEntries, whose last two types are swapped: row 4, the oblique
// view, is type 5, and row 5, Mollweide, is type 4.
const char* const kProjectionNames[6] = {"Default Projection",         "Orthographic (North Polar)",
                                         "Orthographic (Equatorial)",  "Orthographic (South Polar)",
                                         "Orthographic (Oblique)",     "Mollweide"};

// The number a field shows once it holds text: what OK reads back from it.
float shownNumber(QLineEdit* field, float value) {
  // The text may carry fewer digits than the stored float. Reading it back gives the value an
  // untouched field yields on OK, so an exact comparison with it is valid.
  field->setText(gText(value));
  float read = 0.0f;
  readFloat(field, read);
  return read;
}

int projectionEntry(int type) {
  for (int i = 0; i < 6; ++i)
    if (kMapProjectionEntries[i] == type) return i;
  return 0;  // the oblique Mollweide has no entry: the default is offered
}

}  // namespace

mapdoptDlg::mapdoptDlg(ViewModel& model, const MapDialogFolders& folders, QWidget* parent)
    : mapdopt(parent),
      model_(model),
      folders_(folders),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      preview_(new UserDrawnWidget(DotPreviewFrame, kUserDrawnSymbol)),
      palette_(PaletteCombo, AxisColorCombo, BackgroundCombo, folders.paletteDir) {
  // folders_ is this dialog's own copy, and processCompose passes it on, so the composer gets this
  // coastline folder too. The closing '/' is needed because fillSeries cuts exactly this prefix
  // off the paths found.
  folders_.coastDir = DlgParamBlock.text2;
  if (!folders_.coastDir.empty() && folders_.coastDir.back() != '/') folders_.coastDir += '/';
  // A dialog left without OK must report no change.
  DlgParamBlock.result = 0;
  MapSettings& m = model_.map;

  palette_.addColourCombo(DotColorCombo, 0, kLastMapColour, 0);
  palette_.show(m.palette, m.axisColor, m.backgroundColor);
  palette_.selectColour(DotColorCombo, m.dotColor);
  for (const char* projection : kProjectionNames) ProjectionCombo->addItem(projection);
  ProjectionCombo->setCurrentIndex(projectionEntry(m.projection));
  DotSizeSpin->setValue(tenths(m.dotSize));

  shownLon_ = shownNumber(PoleLonEdit, static_cast<float>(bromlet::roundf(m.centerLon, 1)));
  // The pole latitude is shown as DfltPoleLat gives it for the stored projection and domain, which
  // need not be centerLat itself. storeProjection passes its latitude through the same function
  // before comparing.
  const float poleLat = bromlet::DfltPoleLat(m.projection, m.latMin, m.latMax, m.centerLat);
  shownLat_ = shownNumber(PoleLatEdit, static_cast<float>(bromlet::roundf(poleLat, 1)));
  DrawGridCheck->setChecked(m.gridOn != 0);

  fillSeries(m);
  LayerSetList->clear();
  for (const char* set : mapLayerSetNames) LayerSetList->addItem(set);
  // No layer set is selected yet; processSetsList enables the button once a row is chosen.
  ComposeButton->setEnabled(false);
  DrawColorBarCheck->setChecked(m.drawColorBar != 0);

  QLineEdit* domain[4] = {LonMinEdit, LonMaxEdit, LatMinEdit, LatMaxEdit};
  const float values[4] = {m.lonMin, m.lonMax, m.latMin, m.latMax};
  // The order lonMin, lonMax, latMin, latMax is shared with storeDomain, which looks up
  // shownDomain_ by the same index.
  for (int i = 0; i < 4; ++i) shownDomain_[i] = shownNumber(domain[i], values[i]);
  FontSizeEdit->setText(QString::number(m.annotationFontSize));
  selectAnnotation(m.annotationMode);
  // The preview takes its colour and size from the controls, so it is set up after both have been
  // filled.
  processDotSize();
}

// The coastline data sets: the folders below the coastline directory that
// hold a "World.cdt", named from there with their trailing '/'.
void mapdoptDlg::fillSeries(MapSettings& m) {
  // The names found below use '/', so a setting written with backslashes would otherwise match
  // none of them and the first entry would stay selected.
  bromlet::ReplaceInString(m.coastlineSet, "\\", "/", sizeof m.coastlineSet);
  SeriesCombo->clear();
  const std::string& dir = folders_.coastDir;
  std::vector<std::string> sets;
  bromlet::GenerateFileListEx(
      dir.c_str(), "World.cdt", 1,
      [&](const char* path) {
        const std::string found = path;
        const size_t slash = found.rfind('/');
        if (found.compare(0, dir.size(), dir) != 0 || slash == std::string::npos || slash + 1 < dir.size()) return;
        // With the directory "/d/coast/" (9 characters), the path "/d/coast/A/World.cdt" has its
        // last slash at 10, so 2 characters are taken from position 9: "A/".
        sets.push_back(found.substr(dir.size(), slash + 1 - dir.size()));
      },
      nullptr, 0);
  for (const std::string& set : sets) {
    SeriesCombo->addItem(platform::toQString(set));
    if (set == m.coastlineSet) SeriesCombo->setCurrentIndex(SeriesCombo->count() - 1);
  }
}

void mapdoptDlg::selectAnnotation(int mode) {
  CruiseStationLabelsRadio->setChecked(mode == 2);
  StationLabelsRadio->setChecked(mode == 1);
  // A mode other than 1 or 2 counts as no annotations, and chosenAnnotation reads it back as 0.
  NoAnnotationsRadio->setChecked(mode != 1 && mode != 2);
}

int mapdoptDlg::chosenAnnotation() const {
  if (CruiseStationLabelsRadio->isChecked()) return 2;
  return StationLabelsRadio->isChecked() ? 1 : 0;
}

// A field the user left as shown keeps the stored value as it is.
void mapdoptDlg::storeDomain(MapSettings& m) {
  const QLineEdit* fields[4] = {LonMinEdit, LonMaxEdit, LatMinEdit, LatMaxEdit};
  float* targets[4] = {&m.lonMin, &m.lonMax, &m.latMin, &m.latMax};
  for (int i = 0; i < 4; ++i) {
    float value = 0.0f;
    // A value must pass three tests to count: the text reads as a number, it differs from the
    // number first shown, and it differs from the stored value. An emptied field therefore keeps
    // the old limit.
    if (readFloat(fields[i], value) && value != shownDomain_[i]) changes_ += storeIfDiffers(*targets[i], value);
  }
}

void mapdoptDlg::storeLooks(MapSettings& m) {
  int fontSize = 0;
  // Text that yields no integer, such as an empty field, leaves the font size alone.
  if (platform::csscanf(platform::fromQString(FontSizeEdit->text()).c_str(), "%d", &fontSize) == 1)
    changes_ += storeIfDiffers(m.annotationFontSize, fontSize);
  changes_ += storeIfDiffers(m.annotationMode, chosenAnnotation());
  // Without any data set the combo is empty, and its empty text would wipe out the stored name.
  if (SeriesCombo->count() > 0)
    changes_ += storeTextIfDiffers(m.coastlineSet, sizeof m.coastlineSet,
                                   platform::fromQString(SeriesCombo->currentText()));
  changes_ += storeIfDiffers(m.drawColorBar, DrawColorBarCheck->isChecked() ? 1 : 0);
  bool paletteChanged = false;
  changes_ += palette_.store(m.palette, sizeof m.palette, m.axisColor, m.backgroundColor, paletteChanged);
  changes_ += storeIfDiffers(m.dotColor, DotColorCombo->currentIndex());
  // Compared in tenths, the precision of the spin box: a stored 0.92 shows as 9, and an untouched
  // 9 must not turn it into 0.9.
  if (DotSizeSpin->value() != tenths(m.dotSize)) changes_ += storeIfDiffers(m.dotSize, DotSizeSpin->value() * 0.1f);
  changes_ += storeIfDiffers(m.gridOn, DrawGridCheck->isChecked() ? 1 : 0);
}

// The projection of the chosen entry (the polar views become the oblique
// one) and its pole; a moved pole turns the domain with it, or shows the
// globe around the pole when the domain cannot be seen from it. True when
// the pole moved.
bool mapdoptDlg::storeProjection(MapSettings& m) {
  // A combo without a selection reports -1, which is taken as the first entry.
  int type = kMapProjectionEntries[std::max(ProjectionCombo->currentIndex(), 0)];
  if (type == bromlet::kProjNorthPolar || type == bromlet::kProjSouthPolar) type = bromlet::kProjOblique;
  float lon = 0.0f, lat = 0.0f;
  readFloat(PoleLonEdit, lon);
  readFloat(PoleLatEdit, lat);
  lat = bromlet::DfltPoleLat(type, m.latMin, m.latMax, lat);
  changes_ += storeIfDiffers(m.projection, type);
  // Read after the projection is stored, so this tells whether the new projection is oblique, not
  // the former one.
  const bool oblique = m.projection == bromlet::kProjOblique;
  // For a projection that is not oblique, a different latitude alone does not count as a moved
  // pole; a different longitude always does.
  if (lon == shownLon_ && (lat == shownLat_ || !oblique)) return false;
  if (lon != shownLon_) ++changes_;
  if (lat != shownLat_) ++changes_;
  const float dLon = lon - shownLon_;
  m.centerLat = lat;
  // The domain is shifted by the same angle as the pole: moving the pole from 10 to 30 turns
  // longitudes -20..60 into 0..80. The limits go in as lonMin, latMin, lonMax, latMax, unlike the
  // order of the field arrays.
  clampMapDomain(model_, *collection_, m.lonMin + dLon, m.latMin, m.lonMax + dLon, m.latMax);
  // The latitudes within 90 degrees of the pole: a pole at 60 gives -30..90. A domain of -80..-40
  // lies wholly outside and is replaced by the globe. An oblique view also needs the pole inside
  // the domain, so 0..50 is replaced as well.
  const float top = std::min(lat + 90.0f, 90.0f), bottom = std::max(lat - 90.0f, -90.0f);
  if (m.latMin > top || m.latMax < bottom || (oblique && (lat < m.latMin || lat > m.latMax)))
    clampMapDomain(model_, *collection_, lon - 180.0f, -90.0f, lon + 180.0f, 90.0f);
  return true;
}

void mapdoptDlg::processOK() {
  MapSettings& m = model_.map;
  // Taken before anything is stored, so that the comparison below sees changes made by storeDomain
  // as well as by storeProjection.
  const float before[4] = {m.lonMin, m.lonMax, m.latMin, m.latMax};
  storeDomain(m);
  storeLooks(m);
  // Without a collection the projection and pole are not stored, since clamping the domain needs
  // one.
  const bool poleMoved = collection_ && storeProjection(m);
  const bool domainTyped = before[0] != m.lonMin || before[1] != m.lonMax || before[2] != m.latMin ||
                           before[3] != m.latMax;
  // The selection follows the domain, which is kept in order and on the globe.
  if (collection_ && (poleMoved || domainTyped)) settleMapDomain(model_, *collection_);
  DlgParamBlock.result = changes_ != 0 ? 1 : 0;
}

void mapdoptDlg::processHelp() { openHelpTopic("IDH_QEL_DISPOPT"); }

void mapdoptDlg::processCompose() {
  const int set = chosenRow(*LayerSetList);
  if (set < 0) return;
  MapSettings& m = model_.map;
  // A copy is needed because the buffer is overwritten below. The setting holds the data set shown
  // in the combo while the composer runs and gets its old name back afterwards, so that OK still
  // notices the difference.
  const std::string coastlineSet = m.coastlineSet;
  DlgParamBlock.index = set;
  DlgParamBlock.result = 0;
  if (SeriesCombo->count() > 0) {
    const std::string series = platform::fromQString(SeriesCombo->currentText());
    std::snprintf(m.coastlineSet, sizeof m.coastlineSet, "%s", series.c_str());
  }
  DlgParamBlock.setCaption(cformat("%s Layer Set", mapLayerSetNames[set]));
  {
    composemaplayersDlg composer(model_, folders_, this);
    platform::prompter().runDialog(composer);
  }
  // The change is kept in changes_ until OK, because the shared result is cleared again on the
  // next line.
  if (DlgParamBlock.result != 0) changes_ = kComposeChange;
  DlgParamBlock.result = 0;
  std::snprintf(m.coastlineSet, sizeof m.coastlineSet, "%s", coastlineSet.c_str());
}

void mapdoptDlg::processSetsList() { ComposeButton->setEnabled(chosenRow(*LayerSetList) >= 0); }

// Fills just the fields; the settings change on OK, through storeDomain.
void mapdoptDlg::processFullDomain() {
  const MapSettings& m = model_.map;
  LonMinEdit->setText(gText(m.fullLonMin));
  LonMaxEdit->setText(gText(m.fullLonMax));
  LatMinEdit->setText(gText(m.fullLatMin));
  LatMaxEdit->setText(gText(m.fullLatMax));
}

void mapdoptDlg::processGlobalDomain() {
  LonMinEdit->setText("-180");
  LonMaxEdit->setText("180");
  LatMinEdit->setText("-90");
  LatMaxEdit->setText("90");
}

void mapdoptDlg::processPalette() {
  palette_.paletteChosen();
  // The preview is refreshed as well, since the dot may look different under the new palette.
  processDotSize();
}

void mapdoptDlg::processDotColor() { processDotSize(); }

void mapdoptDlg::processDotSize() {
  // The row of the colour combo serves directly as the colour index, and the size is passed in
  // tenths, as the spin box holds it.
  preview_->colorIndex = DotColorCombo->currentIndex();
  preview_->symbolSize = DotSizeSpin->value();
  preview_->update();
}

void mapdoptDlg::csAnnotations() { selectAnnotation(2); }
void mapdoptDlg::sAnnotations() { selectAnnotation(1); }
void mapdoptDlg::noAnnotations() { selectAnnotation(0); }

void mapdoptDlg::dfltGeneral() {
  const MapSettings& m = model_.map;
  ProjectionCombo->setCurrentIndex(0);
  DrawGridCheck->setChecked(true);
  DotSizeSpin->setValue(9);
  palette_.setDefaults();
  DotColorCombo->setCurrentIndex(1);
  // The stored limits are the starting values and the fields are read over them, so the default
  // pole follows a domain typed but not yet accepted.
  float lonMin = m.lonMin, lonMax = m.lonMax, latMin = m.latMin, latMax = m.latMax;
  readFloat(LonMinEdit, lonMin);
  readFloat(LonMaxEdit, lonMax);
  readFloat(LatMinEdit, latMin);
  readFloat(LatMaxEdit, latMax);
  // The middle is cut towards zero to whole degrees: -75 and 20 give -27.5, shown as -27.
  PoleLonEdit->setText(QString::number(static_cast<int>((lonMin + lonMax) / 2.0f)));
  PoleLatEdit->setText(QString::number(static_cast<int>(bromlet::DfltPoleLat(0, latMin, latMax, 0.0f))));
  processDotSize();
}

// Resets every layer set in the model, not just the selected one, while the colour bar is merely
// unchecked and waits for OK.
void mapdoptDlg::dfltLayers() {
  for (int set = 0; set < kMapLayerSetCount; ++set) setDefaultBathymetry(model_, set);
  DrawColorBarCheck->setChecked(false);
}

void mapdoptDlg::dfltAnnotations() {
  FontSizeEdit->setText("10");
  selectAnnotation(0);
}

}  // namespace qel
