/*
 * Lets the user settle how an import maps onto a collection: mode, cruise labels and variable
 * pairs. The constructor fills the widgets from the import state, and the slots write pairs,
 * conversions and cruise labels straight back as the user works, while mode and existence check
 * are stored by processOK. List rows count from 0 and variables from 1, and 0 in an association
 * means none. The remembered rows sourceRow_ and targetRow_ drive the buttons; filling_ keeps list
 * changes made by the code from being taken for the user's.
 */
#include "qelmp/io/import/dialogs/import_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <string>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {

// The chooser returns a position in this table, so the order of the rows decides which entry is
// applied. With offset 0 the conversion is linear: 5 ml/l of oxygen in row 4 gives 5 * 43.53 + 0 =
// 217.65 umol/kg. With offset xmiss the factor is a code instead, and it need not equal the first
// column: row 3 has factor 1. The degree strings are split after \xB0 because the C that follows
// is a hex digit and would join the escape.
const VarConversion VarConversionTable[kVarConversionCount] = {
    {0, "Identity Transformation", 1.0f, 0.0f},
    {1, "Press [dB] -> Depth [m]", 0.0f, bromlet::xmiss},
    {2, "Depth [m] -> Press [dB]", 2.0f, bromlet::xmiss},
    {3, "Pot. Temp [\xB0" "C] -> Temp [\xB0" "C]", 1.0f, bromlet::xmiss},
    {4, "Oxygen [ml/l] -> Oxygen [umol/kg]", 43.53f, 0.0f},
    {5, "Oxygen [umol/kg] -> Oxygen [ml/l]", 0.022972664f, 0.0f},
    {6, "Any [umol/kg] -> Any [umol/l]", 1.0249997f, 0.0f},
    {7, "Any [umol/l] -> Any [umol/kg]", 0.97561f, 0.0f},
    {8, "General Linear Transformation", 1.0f, 0.0f},
};

namespace {

const char* const kModes[] = {"Add/Replace Station Data", "Merge Data (selected variables)",
                              "Update Data (selected variables)"};

// The conversion chooser: a list of the table's names.
int chooseConversion(const std::string& caption, int preselected) {
  QDialog dialog;
  dialog.setWindowTitle(platform::toQString(caption));
  auto* list = new QListWidget(&dialog);
  // Filled in table order, so the chosen row is also the index into VarConversionTable.
  for (const VarConversion& c : VarConversionTable) list->addItem(platform::toQString(c.name));
  list->setCurrentRow(preselected);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  dialog.setObjectName("selconversion");
  if (platform::prompter().runDialog(dialog) != QDialog::Accepted) return -1;
  return chosenRow(*list);
}

// Y = a * X + b; false unless both numbers read.
bool askLinearConversion(const std::string& caption, float& a, float& b) {
  QDialog dialog;
  dialog.setObjectName("deflinconversion");
  dialog.setWindowTitle(platform::toQString(caption));
  auto* aEdit = new QLineEdit("1.0", &dialog);
  auto* bEdit = new QLineEdit("0.0", &dialog);
  aEdit->setObjectName("LineEdit1");
  bEdit->setObjectName("LineEdit2");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Y =", &dialog));
  row->addWidget(aEdit);
  row->addWidget(new QLabel("* X ", &dialog));
  row->addWidget(new QLabel("+", &dialog));
  row->addWidget(bEdit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(row);
  layout->addWidget(buttons);
  if (platform::prompter().runDialog(dialog) != QDialog::Accepted) return false;
  // Both texts must parse; processConvert passes local copies, so a pair that is only half
  // readable never reaches the association.
  return platform::parseFloat(platform::fromQString(aEdit->text()), a) &&
         platform::parseFloat(platform::fromQString(bEdit->text()), b);
}

}  // namespace

ImportOptionsDialog::ImportOptionsDialog(CollectionImport& run, int menuId, QWidget* parent)
    : QDialog(parent),
      run_(run),
      collection_(run.collection()),
      state_(run.state),
      spreadsheet_(menuId == cmd::ImportSpreadsheet) {
  setWindowTitle("Import Options");
  mode_ = new QComboBox(this);
  for (const char* m : kModes) mode_->addItem(m);
  check_ = new QCheckBox("Check for Existing Stations", this);
  cruises_ = new QListWidget(this);
  sourceCruise_ = new QLineEdit(this);
  sourceCruise_->setMaxLength(20);  // the association label holds 20 characters
  sources_ = new QListWidget(this);
  targets_ = new QListWidget(this);
  associate_ = new QPushButton("Associate", this);
  convert_ = new QPushButton("Convert", this);
  useDefault_ = new QPushButton("Use Default", this);
  undo_ = new QPushButton("Undo", this);
  auto* help = new QPushButton("Help", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* ok = new QPushButton("OK", this);

  auto* modeBox = new QGroupBox("Import Mode", this);
  auto* modeLayout = new QVBoxLayout(modeBox);
  modeLayout->addWidget(mode_);
  modeLayout->addWidget(check_);
  auto* cruiseBox = new QGroupBox("Cruise Label Association", this);
  auto* cruiseLayout = new QGridLayout(cruiseBox);
  cruiseLayout->addWidget(new QLabel("Target Collection", cruiseBox), 0, 0);
  cruiseLayout->addWidget(cruises_, 1, 0);
  cruiseLayout->addWidget(new QLabel("Source File", cruiseBox), 0, 1);
  cruiseLayout->addWidget(sourceCruise_, 1, 1, Qt::AlignTop);
  auto* varBox = new QGroupBox("Variable Association", this);
  auto* varLayout = new QGridLayout(varBox);
  varLayout->addWidget(new QLabel("Source File", varBox), 0, 0);
  varLayout->addWidget(sources_, 1, 0, 5, 1);
  varLayout->addWidget(new QLabel("Target Collection", varBox), 0, 2);
  varLayout->addWidget(targets_, 1, 2, 5, 1);
  varLayout->addWidget(associate_, 1, 1);
  varLayout->addWidget(convert_, 2, 1);
  varLayout->addWidget(useDefault_, 3, 1);
  varLayout->addWidget(undo_, 4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  auto* top = new QHBoxLayout;
  top->addWidget(modeBox);
  top->addWidget(cruiseBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(varBox);
  layout->addLayout(buttons);

  // The state counts modes from 1 and the combo box from 0; a mode outside 1 to 3 is pulled to the
  // nearest, so 0 shows the first entry.
  mode_->setCurrentIndex(std::clamp(state_.mode, 1, 3) - 1);
  check_->setChecked(state_.checkExisting != 0);
  run.assocWhpVariables();
  filling_ = true;
  for (CRUISEINFO& c : collection_.cruises) {
    // Input cruise labels start empty on each opening, so none entered earlier carries over.
    c.spareLabel[0] = '\0';
    cruises_->addItem(platform::toQString(c.label));
  }
  filling_ = false;
  if (!collection_.cruises.empty()) {
    cruises_->setCurrentRow(0);
    newTrgCruise();
    sourceCruise_->clear();
  }
  updateControls();

  connect(help, &QPushButton::clicked, this, &ImportOptionsDialog::processHelp);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Slots run in the order connected: accept closes the dialog first, then processOK stores the
  // options. A refusal there can therefore only be reported through result_, not by keeping the
  // dialog open.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(ok, &QPushButton::clicked, this, &ImportOptionsDialog::processOK);
  connect(associate_, &QPushButton::clicked, this, &ImportOptionsDialog::processAssociate);
  connect(convert_, &QPushButton::clicked, this, &ImportOptionsDialog::processConvert);
  connect(undo_, &QPushButton::clicked, this, &ImportOptionsDialog::processUndo);
  connect(useDefault_, &QPushButton::clicked, this, &ImportOptionsDialog::processUseDefault);
  connect(cruises_, &QListWidget::currentRowChanged, this, &ImportOptionsDialog::newTrgCruise);
  connect(sourceCruise_, &QLineEdit::textChanged, this, &ImportOptionsDialog::newSrcCruise);
  connect(sources_, &QListWidget::itemSelectionChanged, this, &ImportOptionsDialog::newSrcVar);
  connect(targets_, &QListWidget::itemSelectionChanged, this, &ImportOptionsDialog::newTrgVar);
}

// Rebuilds both lists from the association records. One array serves both sides: record k holds
// the target, factor and offset of source variable k, and also the source and default value of
// collection variable k. With source 3 paired to target 5, record 3 has target 5 and record 5 has
// source 3, and both rows get a star; a plus marks a default value.
void ImportOptionsDialog::updateControls() {
  filling_ = true;
  sources_->clear();
  for (int k = 1; k <= state_.sourceVariableCount; ++k) {
    AssociationRecord& r = state_.sourceVariables[k];
    sources_->addItem(platform::toQString(std::string(assocTarget(r) != 0 ? "* " : "  ") + r.plainLabel));
  }
  targets_->clear();
  for (int k = 1; k <= std::min(collection_.variables().varCount, kMaxVariables); ++k) {
    const int s = assocSource(state_.sourceVariables[k]);
    targets_->addItem(platform::toQString(std::string(s >= 1    ? "* "
                                                      : s == -1 ? "+ "
                                                                : "  ") +
                                          collection_.variables().vars[k].plainLabel));
  }
  // clear() dropped the selection, so it is restored from the remembered rows if they still exist;
  // filling_ is still set, which stops newSrcVar and newTrgVar from changing those rows.
  if (sourceRow_ >= 0 && sourceRow_ < sources_->count()) sources_->setCurrentRow(sourceRow_);
  if (targetRow_ >= 0 && targetRow_ < targets_->count()) targets_->setCurrentRow(targetRow_);
  filling_ = false;
  setButtons();
}

// A new association needs both rows and no existing one, Undo needs an existing one. A default
// value needs only a target row and is offered for spreadsheets alone.
void ImportOptionsDialog::setButtons() {
  const bool both = sourceRow_ >= 0 && targetRow_ >= 0;
  associate_->setEnabled(both && !associated_);
  convert_->setEnabled(both && !associated_);
  undo_->setEnabled(associated_);
  useDefault_->setEnabled(spreadsheet_ && targetRow_ >= 0 && !associated_);
}

void ImportOptionsDialog::newSrcVar() {
  if (filling_) return;
  sourceRow_ = chosenRow(*sources_);
  associated_ = false;
  if (sourceRow_ >= 0) {
    const int t = assocTarget(state_.sourceVariables[sourceRow_ + 1]);
    associated_ = t != 0;
    // Selecting a paired source also selects its partner: target 5 gives row 4. Nonzero counts as
    // associated, but only a positive number names a row.
    if (t > 0) {
      targetRow_ = t - 1;
      filling_ = true;
      targets_->setCurrentRow(targetRow_);
      filling_ = false;
    }
  }
  setButtons();
}

// Mirror of newSrcVar from the target side; only a source number of 1 or more counts as a pair,
// since -1 stands for a default value and has no source row to select.
void ImportOptionsDialog::newTrgVar() {
  if (filling_) return;
  targetRow_ = chosenRow(*targets_);
  associated_ = false;
  if (targetRow_ >= 0) {
    const int s = assocSource(state_.sourceVariables[targetRow_ + 1]);
    associated_ = s >= 1;
    if (associated_) {
      sourceRow_ = s - 1;
      filling_ = true;
      sources_->setCurrentRow(sourceRow_);
      filling_ = false;
    }
  }
  setButtons();
}

void ImportOptionsDialog::newTrgCruise() {
  if (filling_ || collection_.cruises.empty()) return;
  currentCruise_ = cruises_->currentRow();
  if (currentCruise_ < 0 || currentCruise_ >= static_cast<int>(collection_.cruises.size())) return;
  // Without the flag setText would fire newSrcCruise and write the label just read back into the
  // cruise.
  filling_ = true;
  sourceCruise_->setText(platform::toQString(collection_.cruises[currentCruise_].spareLabel));
  filling_ = false;
}

void ImportOptionsDialog::newSrcCruise() {
  if (filling_ || collection_.cruises.empty()) return;
  currentCruise_ = cruises_->currentRow();
  if (currentCruise_ < 0 || currentCruise_ >= static_cast<int>(collection_.cruises.size())) return;
  CRUISEINFO& c = collection_.cruises[currentCruise_];
  setHeaderText(c.spareLabel, sizeof c.spareLabel, platform::fromQString(sourceCruise_->text()).c_str());
}

void ImportOptionsDialog::processAssociate() {
  if (sourceRow_ < 0 || targetRow_ < 0) return;
  AssociationRecord& s = state_.sourceVariables[sourceRow_ + 1];
  // Both directions are written together, because the lists, the selection slots and processUndo
  // look the pair up from either side.
  assocTarget(s) = targetRow_ + 1;
  assocSource(state_.sourceVariables[targetRow_ + 1]) = sourceRow_ + 1;
  assocFactor(s) = 1.0f;
  assocOffset(s) = 0.0f;
  associated_ = true;
  updateControls();
}

void ImportOptionsDialog::processConvert() {
  if (sourceRow_ < 0 || targetRow_ < 0) return;
  AssociationRecord& s = state_.sourceVariables[sourceRow_ + 1];
  const std::string caption =
      std::string("Conversion ") + s.plainLabel + " -> " + collection_.variables().vars[targetRow_ + 1].plainLabel;
  const int c = chooseConversion(caption, lastConversion_);
  if (c < 0 || c >= kVarConversionCount) {
    // After a cancel the chooser opens on the identity row next time, not on the last conversion
    // used.
    lastConversion_ = 0;
    return;
  }
  const VarConversion& entry = VarConversionTable[c];
  float factor = entry.factor;
  float offset = entry.offset;
  // Code 3 also asks for depth and salinity and is given up if either stays unidentified.
  if (entry.code == 3) {
    int depth = 0, salinity = 0;
    if (!identifyVariable(collection_, 1, entry.name, "Depth [m]", "Depth [m]", depth) ||
        !identifyVariable(collection_, 1, entry.name, "Salinity [psu]", "Salinity [psu]", salinity))
      return;
  }
  if (entry.code == 8 && !askLinearConversion(entry.name, factor, offset)) return;
  // Stored only after every question is answered, so leaving at any of them keeps the old
  // association. For Depth -> Press the stored pair is factor 2 and offset xmiss, as in the table.
  assocTarget(s) = targetRow_ + 1;
  assocSource(state_.sourceVariables[targetRow_ + 1]) = sourceRow_ + 1;
  assocFactor(s) = factor;
  assocOffset(s) = offset;
  lastConversion_ = c;
  associated_ = true;
  updateControls();
}

void ImportOptionsDialog::processUseDefault() {
  if (!spreadsheet_ || targetRow_ < 0) return;
  AssociationRecord& target = state_.sourceVariables[targetRow_ + 1];
  DlgParamBlock.setCaption(std::string("Default Value ") + collection_.variables().vars[targetRow_ + 1].plainLabel);
  DlgParamBlock.setText(platform::cformat("%g", static_cast<double>(assocDefaultValue(target))));
  smpleditDlg ask(this);
  platform::prompter().runDialog(ask);
  float value = 0.0f;
  // A cancelled question or unreadable text leaves the record as it was.
  if (!DlgParamBlock.result || !platform::parseFloat(DlgParamBlock.text, value)) return;
  assocSource(target) = -1;
  assocDefaultValue(target) = value;
  associated_ = true;
  updateControls();
}

// Takes back the association of the selection: a default value, or the
// pair of source and target, both sides together.
void ImportOptionsDialog::processUndo() {
  AssociationRecord* source = sourceRow_ >= 0 ? &state_.sourceVariables[sourceRow_ + 1] : nullptr;
  AssociationRecord* target = targetRow_ >= 0 ? &state_.sourceVariables[targetRow_ + 1] : nullptr;
  // A default value belongs to the target alone, so a source that happens to be selected keeps its
  // own pair.
  if (target && assocSource(*target) == -1) {
    assocSource(*target) = 0;
  } else {
    // Apart from a target of -1, each side is cleared only if it points at the other selected row:
    // with source 3 and target 5 selected, record 3 must have target 5 and record 5 source 3.
    // Factor and offset stay, as the next association overwrites them.
    if (source && (assocTarget(*source) == targetRow_ + 1 || assocTarget(*source) == -1)) assocTarget(*source) = 0;
    if (target && assocSource(*target) == sourceRow_ + 1) assocSource(*target) = 0;
  }
  associated_ = false;
  updateControls();
}

void ImportOptionsDialog::processHelp() {
  if (run_.showHelpTopic) run_.showHelpTopic("IDH_IMPDAT_DIALOG");
}

void ImportOptionsDialog::processOK() {
  result_ = 1;
  state_.mode = mode_->currentIndex() + 1;
  state_.checkExisting = check_->isChecked() ? 1 : 0;
  // Merge and update overrule the check box: the existence check is on whatever the user ticked.
  if (state_.mode == kImportMerge || state_.mode == kImportUpdate) state_.checkExisting = 1;
  // An empty collection has nothing to merge into or update; the mode stays stored, but result_
  // goes back to 0 so that the caller sees a refusal.
  if (collection_.stationCount == 0 && state_.mode != kImportAddReplace) {
    platform::showMessage(platform::MessageIcon::None, "Collection is empty ...",
                          "Merge/Update not possible for empty collections.");
    result_ = 0;
  }
}

int runImportOptionsDialog(CollectionImport& run, int menuId) {
  ImportOptionsDialog dialog(run, menuId);
  platform::prompter().runDialog(dialog);
  // This is the class's own result_, not the code of QDialog, so an accepted dialog can still give
  // 0 when processOK refused.
  return dialog.result();
}

}  // namespace qel
