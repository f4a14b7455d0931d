/*
 * Lets the user set header line, first data line, missing value and separator of a spreadsheet
 * while watching the column labels that result. The constructor takes settings, state and path
 * from DlgParamBlock, so the block must be filled before the dialog is built. Header line and
 * separator are stored at once and updateControls splits the header again; the other two wait for
 * processOK, which also sets result to 1.
 */
#include "qelmp/io/import/dialogs/spreadshpropertiesdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>
#include <algorithm>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/spreadsheet_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

constexpr int kListedLines = 9;
// Matches the upper limit of the header line spin box, so each line it can reach is in lines_ if
// the file has it.
constexpr int kMaxHeaderLine = 999;

}  // namespace

spreadshpropertiesDlg::spreadshpropertiesDlg(QWidget* parent)
    : spreadshproperties(parent),
      settings_(static_cast<SpreadsheetImportSettings*>(DlgParamBlock.ptr1)),
      state_(static_cast<ImportState*>(DlgParamBlock.ptr2)) {
  DlgParamBlock.result = 0;
  // A header line may lie beyond the lines listed: the lines the spin box
  // reaches are kept.
  platform::LineReader in(DlgParamBlock.text);
  for (std::string line; static_cast<int>(lines_.size()) < kMaxHeaderLine && in.next(line);) lines_.push_back(line);
  for (int i = 0; i < std::min<int>(kListedLines, static_cast<int>(lines_.size())); ++i)
    ListBox1->addItem(platform::toQString(platform::cformat("%1d: ", i + 1) + lines_[static_cast<size_t>(i)]));
  for (const ColumnSeparator& sep : ColumnSeparatorTable) ComboBox1->addItem(platform::toQString(sep.name));
  if (!settings_ || !state_) return;
  LineEdit1->setText(platform::toQString(platform::cformat("%g", static_cast<double>(settings_->missingValue))));
  // Keeps setValue from running newHeaderLine before the separator is shown; updateControls is
  // called once at the end instead.
  const QSignalBlocker quiet(SpinBox1);
  SpinBox1->setValue(settings_->headerLine);
  SpinBox2->setValue(settings_->firstDataLine);
  ComboBox1->setCurrentIndex(std::clamp(settings_->separatorIndex, 0, kColumnSeparatorCount - 1));
  updateControls();
}

std::string spreadshpropertiesDlg::headerText() const {
  const size_t line = static_cast<size_t>(std::max(settings_->headerLine, 1)) - 1;
  return line < lines_.size() ? lines_[line] : std::string();
}

void spreadshpropertiesDlg::updateControls() {
  if (!settings_ || !state_) return;
  state_->lineBuffer = headerText();
  ListBox2->clear();
  for (const std::string& label : splitSpreadsheetLine(state_->lineBuffer, settings_->separator()))
    ListBox2->addItem(platform::toQString(label));
}

void spreadshpropertiesDlg::newHeaderLine() {
  if (!settings_) return;
  settings_->headerLine = std::max(SpinBox1->value(), 1);
  updateControls();
}

void spreadshpropertiesDlg::newColSepChar() {
  if (!settings_) return;
  settings_->separatorIndex = std::clamp(ComboBox1->currentIndex(), 0, kColumnSeparatorCount - 1);
  updateControls();
}

void spreadshpropertiesDlg::processOK() {
  if (!settings_ || !state_) return;
  float missing = 0.0f;
  // Text that is no number leaves the old missing value in place.
  if (platform::parseFloat(platform::fromQString(LineEdit1->text()), missing)) settings_->missingValue = missing;
  settings_->firstDataLine = std::max(SpinBox2->value(), 1);
  state_->lineBuffer = headerText();
  DlgParamBlock.result = 1;
}

void spreadshpropertiesDlg::processHelp() { showDialogHelp("IDH_IMPDAT_SPREADSHT"); }

// Returns 1 after OK and 0 on cancel, since the constructor clears result and only processOK sets
// it.
int runSpreadsheetPropertiesDialog(SpreadsheetImportSettings& settings, ImportState& state, const std::string& path) {
  DlgParamBlock.ptr1 = &settings;
  DlgParamBlock.ptr2 = &state;
  DlgParamBlock.setText(path);
  spreadshpropertiesDlg dialog;
  platform::prompter().runDialog(dialog);
  return DlgParamBlock.result;
}

}  // namespace qel
