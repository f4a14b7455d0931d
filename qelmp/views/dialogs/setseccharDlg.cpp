/*
 * Loads the current section into the form and writes it back on OK. The dialog works on the
 * model's own SectionDefinition: edits stay in the widgets and coordinateKind_ until processOK,
 * apart from the width, which processWidth lends to the section for one preview call. Bathymetry
 * sources are stored one below their list position: -1 none, 0 station depths, 1 ETOPO.
 */
#include "qelmp/views/dialogs/setseccharDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <string>

#include "bromlet/files.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/windows/section_windows.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr float kNarrowestPreview = 0.001f;  // km
constexpr int kSectionColours = 32;

bool readWidthText(const QLineEdit* edit, float& km) {
  return platform::parseFloat(platform::fromQString(edit->text()), km);
}

}  // namespace

setseccharDlg::setseccharDlg(ViewModel& model, QWidget* parent, std::function<void()> preview)
    : setsecchar(parent), model_(model), section_(&model.section), preview_(std::move(preview)) {
  DlgParamBlock.result = 0;
  SectionDefinition& s = *section_;
  LineEdit1->setText(platform::toQString(std::string(s.name, strnlen(s.name, sizeof s.name))));
  const bool gridExists = bromlet::IsFileExisting(DlgParamBlock.text2) != 0;
  ComboBox1->addItems({"none", "Station Depths"});
  if (gridExists) ComboBox1->addItem("ETOPO");
  // Without the grid a stored 1 is clamped to 0 and selects entry 1, Station Depths, because no
  // ETOPO entry was added.
  const int source = std::clamp(s.bathymetrySource, -1, gridExists ? 1 : 0);
  ComboBox1->setCurrentIndex(source + 1);
  chooseCoordinate(s.coordinateKind);
  shownWidth_ = s.width * sectionWidthUnit;
  // A changed text fires textChanged and so calls processWidth from here; section_ and preview_
  // must be set by now.
  LineEdit2->setText(platform::toQString(platform::cformat("%12.3f", static_cast<double>(shownWidth_))));
  fillColorCombo(ComboBox2, DlgParamBlock.text, 0, kSectionColours - 1, 0, 0, 1, s.colour);
}

// Sets all three buttons because they are not auto-exclusive: a click on the checked one has just
// unchecked it, and this checks it again.
void setseccharDlg::chooseCoordinate(int kind) {
  coordinateKind_ = kind;
  RadioButton1->setChecked(kind == 0);
  RadioButton2->setChecked(kind == 1);
  RadioButton3->setChecked(kind == 2);
}

void setseccharDlg::processDist() { chooseCoordinate(0); }
void setseccharDlg::processLon() { chooseCoordinate(1); }
void setseccharDlg::processLat() { chooseCoordinate(2); }

void setseccharDlg::processWidth() {
  float km = 0.0f;
  if (!readWidthText(LineEdit2, km) || !preview_) return;
  const float stored = section_->width;
  // A text of 0 or less is previewed as 0.001 km. The stored width returns right after the call,
  // so previews leave no change behind for Cancel to undo.
  section_->width = std::max(km, kNarrowestPreview) / sectionWidthUnit;
  preview_();
  section_->width = stored;
}

void setseccharDlg::processOK() {
  SectionDefinition& s = *section_;
  const std::string title = platform::fromQString(LineEdit1->text());
  // strnlen bounds the read when the name fills its array without a final zero. Clearing first and
  // copying at most one byte less than the size keeps the last byte zero; a longer title is cut.
  if (title != std::string(s.name, strnlen(s.name, sizeof s.name))) {
    std::memset(s.name, 0, sizeof s.name);
    std::strncpy(s.name, title.c_str(), sizeof s.name - 1);
  }
  s.bathymetrySource = ComboBox1->currentIndex() - 1;
  // The ranges are freed just when the kind differs, and after the new kind is stored.
  if (coordinateKind_ != s.coordinateKind) {
    s.coordinateKind = coordinateKind_;
    freeSectionCoordinateRanges(model_);
  }
  float km = 0.0f;
  if (readWidthText(LineEdit2, km) && km != shownWidth_) s.width = km / sectionWidthUnit;
  // Index -1 means that nothing is selected; the old colour then stays.
  if (ComboBox2->currentIndex() >= 0) s.colour = ComboBox2->currentIndex();
  DlgParamBlock.result = 1;
}

}  // namespace qel
