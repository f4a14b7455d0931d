/*
 * Shows the font settings, the collection's coverage criteria and the two commands in the form's
 * controls and writes them back on OK. The constructor copies the inputs into working copies, and
 * updateControls refills every control from these and from the global commands. The two default
 * slots change only the working copies, so nothing outside the dialog moves before processOK. That
 * slot reads the controls rather than the copies, passes the values through store, which counts
 * real changes, and reports the outcome in DlgParamBlock.result.
 */
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "bromlet/fonts.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {
namespace {

// Text fields of the settings: a family name of 80 characters, a command of 255.
constexpr size_t kFamilyLength = 80;
constexpr size_t kCommandLength = 255;

// The limit counts chars of the converted string and cuts without notice: a command of 300 keeps
// its first 255.
std::string fieldText(const QString& text, size_t length) {
  std::string s = platform::fromQString(text);
  if (s.size() > length) s.resize(length);
  return s;
}

// Gives nullopt for text that does not parse, so processOK skips the field and the former value
// stays. Blanks around the number are trimmed first.
std::optional<int> intOf(const QLineEdit* edit) {
  int value = 0;
  if (!platform::parseInt(platform::fromQString(edit->text().trimmed()), value)) return std::nullopt;
  return value;
}

std::optional<float> floatOf(const QLineEdit* edit) {
  float value = 0;
  if (!platform::parseFloat(platform::fromQString(edit->text().trimmed()), value)) return std::nullopt;
  return value;
}

// The PostScript font of the family and style (the library's rule).
std::string postScriptFontName(const FontSettings& fonts) {
  bromlet::FontSet set;
  std::strncpy(set.textFace, fonts.fontName.c_str(), sizeof set.textFace - 1);
  set.weightIndex = fonts.fontWeight;
  set.italic = fonts.fontItalic;
  set.underline = fonts.fontUnderline;
  bromlet::SetPSFontName(&set);
  return set.psFontName;
}

// Both arguments must have the same type T, hence the int32_t casts in processOK. An equal value
// is neither written nor counted, so confirming an untouched flag leaves changes as it was.
template <class T>
void store(T value, T& home, int& changes) {
  if (value == home) return;
  home = value;
  ++changes;
}

}  // namespace

// fonts is kept by reference and must outlive the dialog. DlgParamBlock has to be filled before
// construction, because its inputs are read here.
generalsettingsDlg::generalsettingsDlg(FontSettings& fonts, QWidget* parent, const char* name, bool modal,
                                       Qt::WindowFlags flags)
    : generalsettings(parent, name, modal, flags), fonts_(fonts) {
  collection_ = static_cast<RCollection*>(DlgParamBlock.ptr1);
  // Cleared at once, so a dialog left without OK reports no change.
  DlgParamBlock.result = 0;
  printFlag_ = DlgParamBlock.index;
  fontCopy_ = fonts_;
  // Without a collection limits_ keeps the defaults of CoverageCriteria, which are then merely
  // displayed.
  if (collection_)
    limits_ = {collection_->coverage.minCoverageLevels, collection_->coverage.minCoveragePercent,
               collection_->coverage.gapBase, collection_->coverage.gapFactor, collection_->coverage.gapMax};
  families_ = QFontDatabase::families();
  ComboBox1->addItems(families_);
  // The position in this list is the stored fontWeight: 0 is light, 3 is bold. Reordering the
  // entries would change the meaning of saved settings. Both lists must be filled before
  // updateControls selects from them.
  ComboBox2->addItems({"light", "normal", "medium", "bold"});
  updateControls();
}

void generalsettingsDlg::updateControls() {
  // indexOf gives -1 for a family that is not installed; the combo box then keeps its current
  // selection.
  const int family = families_.indexOf(platform::toQString(fontCopy_.fontName));
  if (family >= 0) ComboBox1->setCurrentIndex(family);
  ComboBox2->setCurrentIndex(fontCopy_.fontWeight);
  // The width of 5 pads a factor of 1 to " 1.00"; trimmed leaves "1.00" in the field.
  LineEdit1->setText(platform::toQString(platform::cformat("%5.2f", fontCopy_.fontScaleFac)).trimmed());
  LineEdit2->setText(QString::number(fontCopy_.txtFontPtSize));
  CheckBox1->setChecked(fontCopy_.fontItalic != 0);
  CheckBox2->setChecked(fontCopy_.fontUnderline != 0);
  CheckBox3->setChecked(printFlag_ != 0);
  LineEdit3->setText(QString::number(limits_.levels));
  LineEdit4->setText(QString::number(limits_.percent));
  LineEdit5->setText(platform::toQString(platform::cformat("%g", limits_.gapConstant)));
  LineEdit6->setText(platform::toQString(platform::cformat("%g", limits_.gapFactor)));
  LineEdit7->setText(platform::toQString(platform::cformat("%g", limits_.gapCap)));
  LEBrowser->setText(platform::toQString(gBrowserCommand));
  LEViewer->setText(platform::toQString(gViewerCommand));
}

void generalsettingsDlg::dfltFont() {
  fontCopy_.fontScaleFac = 1.0f;
  // Index 2 selects "medium" in the weight list.
  fontCopy_.fontWeight = 2;
  fontCopy_.fontItalic = 1;
  fontCopy_.fontUnderline = 0;
  fontCopy_.txtFontPtSize = 10;
  fontCopy_.fontName = installedFontFamily("Arial", fontCopy_.fontName);
  updateControls();
}

void generalsettingsDlg::dfltGCP() {
  // Back to 4 levels, 60 percent, gap constant 175, factor 0.5 and cap 700. The collection keeps
  // its own values until OK.
  limits_ = CoverageCriteria{};
  updateControls();
}

void generalsettingsDlg::processHelp() { openHelpTopic("IDH_GENERALSETTINGS"); }

void generalsettingsDlg::processOK() {
  int changes = 0;
  fontCopy_.fontName = fieldText(ComboBox1->currentText(), kFamilyLength);
  store(fontCopy_.fontName, fonts_.fontName, changes);
  store(ComboBox2->currentIndex(), fonts_.fontWeight, changes);
  if (const auto factor = floatOf(LineEdit1)) store(*factor, fonts_.fontScaleFac, changes);
  if (const auto points = intOf(LineEdit2)) store(*points, fonts_.txtFontPtSize, changes);
  store(CheckBox1->isChecked() ? 1 : 0, fonts_.fontItalic, changes);
  store(CheckBox2->isChecked() ? 1 : 0, fonts_.fontUnderline, changes);
  // Must stay behind the font fields and ahead of the other ones: at this point changes counts
  // font settings alone, and the name is derived from the values just stored. A new print flag or
  // criterion therefore does not trigger it.
  if (changes > 0) fonts_.PSFontName = postScriptFontName(fonts_);

  int printFlag = DlgParamBlock.index;
  store(CheckBox3->isChecked() ? 1 : 0, printFlag, changes);
  DlgParamBlock.index = printFlag;

  // With no collection open the criteria fields are ignored. Otherwise each is taken on its own,
  // so one unreadable number does not hold back the rest.
  if (collection_) {
    if (const auto v = intOf(LineEdit3))
      store(static_cast<int32_t>(*v), collection_->coverage.minCoverageLevels, changes);
    if (const auto v = intOf(LineEdit4))
      store(static_cast<int32_t>(*v), collection_->coverage.minCoveragePercent, changes);
    if (const auto v = floatOf(LineEdit5)) store(*v, collection_->coverage.gapBase, changes);
    if (const auto v = floatOf(LineEdit6)) store(*v, collection_->coverage.gapFactor, changes);
    if (const auto v = floatOf(LineEdit7)) store(*v, collection_->coverage.gapMax, changes);
  }
  gBrowserCommand = fieldText(LEBrowser->text(), kCommandLength);
  gViewerCommand = fieldText(LEViewer->text(), kCommandLength);
  DlgParamBlock.result = changes > 0 ? 1 : 0;
}

}  // namespace qel
