/*
 * Lets the user pair spreadsheet columns with station header items, choose conversions and enter
 * defaults, writing each change straight into the assoc of the import settings. Two tables hold
 * the pairs, column[source] and meta[target], with -1 for no partner, and they must stay each
 * other's inverse. A selection in either list moves the other to its partner and sets the buttons;
 * a changed pair is followed by updateControls, which rebuilds both lists. Parameters and answers
 * travel through the global DlgParamBlock, which the nested dialogs use too, so its values must be
 * taken before the next dialog runs.
 */
#include "qelmp/io/import/dialogs/hvarassocdlg.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/deflinconversiondlg.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/meta_conversions.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/io/import/spreadsheet_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"
#include "qelmp/widgets/smalldialogs/selconversion.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {

namespace {

constexpr int kTargets = 8;
constexpr int kFirstConvertible = kMetaDate;  // cruise, station and type take no conversion

// What "Set Default" asks for each header item.
constexpr const char* kDefaultPrompts[kTargets] = {"Enter Default Cruise Label:",
                                                   "Enter Default Station Label:",
                                                   "Enter Default Station Type:",
                                                   "Enter Default Date (mm/dd/yyyy):",
                                                   "Enter Default Time (hh.sMM):",
                                                   "Enter Default Longitude (\xB0"
                                                   "E):",
                                                   "Enter Default Latitude (\xB0"
                                                   "N):",
                                                   "Enter Default Bot. Depth [m]:"};

// Formats the stored default as the starting text of the prompt, in the layout takeDefault reads
// back: 7 March 1994 is offered as 03/07/1994. Any target not listed is treated as the bottom
// depth.
std::string defaultText(const StationHeader& d, int target) {
  switch (target) {
    case kMetaCruise:
      return d.cruise;
    case kMetaStation:
      return d.station;
    case kMetaType:
      return d.type;
    case kMetaDate:
      return platform::cformat("%02d/%02d/%4d", d.month, d.day, d.year);
    case kMetaTime:
      return platform::cformat("%02d:%02d", d.hour, d.minute);
    case kMetaLon:
      return platform::cformat("%g", static_cast<double>(d.lon));
    case kMetaLat:
      return platform::cformat("%g", static_cast<double>(d.lat));
    default:
      return platform::cformat("%g", static_cast<double>(d.bottomDepth));
  }
}

// Takes the answer into the default header; an answer that does not read
// changes nothing.
void takeDefault(StationHeader& d, int target, const std::string& answer) {
  // Numbers are scanned into locals and stored only after all of them were read, so "3/7" yields
  // two of three and leaves the whole date as it was.
  int a = 0, b = 0, c = 0;
  float x = 0.0f;
  switch (target) {
    case kMetaCruise:
      setHeaderText(d.cruise, sizeof d.cruise, answer.substr(0, 20).c_str());
      return;
    case kMetaStation:
      setHeaderText(d.station, sizeof d.station, answer.substr(0, 20).c_str());
      return;
    case kMetaType:
      setHeaderText(d.type, sizeof d.type, answer.substr(0, 1).c_str());
      return;
    case kMetaDate:
      if (platform::csscanf(answer.c_str(), "%d/%d/%d", &a, &b, &c) != 3) return;
      // Clamping keeps the narrowing cast within 16 bits: 40000 is stored as 32767 instead of
      // wrapping to a negative number.
      d.month = static_cast<int16_t>(std::clamp(a, -32768, 32767));
      d.day = static_cast<int16_t>(std::clamp(b, -32768, 32767));
      d.year = static_cast<int16_t>(std::clamp(c, -32768, 32767));
      return;
    case kMetaTime:
      if (platform::csscanf(answer.c_str(), "%d:%d", &a, &b) != 2) return;
      d.hour = static_cast<int16_t>(std::clamp(a, -32768, 32767));
      d.minute = static_cast<int16_t>(std::clamp(b, -32768, 32767));
      return;
    default:
      if (!platform::parseFloat(answer, x)) return;
      (target == kMetaLon ? d.lon : target == kMetaLat ? d.lat : d.bottomDepth) = x;
  }
}

}  // namespace

// The caller must have filled DlgParamBlock before construction, since the parameters are read in
// the initialisers.
hvarassocDlg::hvarassocDlg(QWidget* parent)
    : hvarassoc(parent),
      columns_(std::max(DlgParamBlock.index, 0)),
      labels_(static_cast<const std::vector<std::string>*>(DlgParamBlock.ptr2)),
      settings_(static_cast<SpreadsheetImportSettings*>(DlgParamBlock.ptr3)),
      helpTopic_(DlgParamBlock.text3) {
  // Columns are limited to what both arrays hold, so one index is valid in either: 30 labels with
  // room for 25 columns show 25 rows.
  if (labels_) columns_ = std::min<int>(columns_, static_cast<int>(labels_->size()));
  if (settings_) columns_ = std::min<int>(columns_, static_cast<int>(settings_->assoc.column.size()));
  for (QPushButton* b : {PushButton1, PushButton2, PushButton3, PushButton4}) b->setEnabled(false);
  // Without labels or settings the lists stay empty and the four action buttons disabled.
  if (labels_ && settings_) updateControls();
  DlgParamBlock.result = 0;
}

// Selects a row from code without triggering lbSource or lbTarget. The earlier value of filling_
// is restored rather than set to false, so a call made during a refill does not end the
// suppression early.
void hvarassocDlg::showRow(QListWidget* list, int row) {
  if (row < 0 || row >= list->count()) return;
  const bool wasFilling = filling_;
  filling_ = true;
  list->setCurrentRow(row);
  // Leaves up to three rows of context above the selection: for row 10 item 7 goes to the top, for
  // row 1 item 0.
  list->scrollToItem(list->item(std::max(row - 3, 0)), QAbstractItemView::PositionAtTop);
  filling_ = wasFilling;
}

// Rebuilds both lists from the association and puts the selection back. An asterisk marks a paired
// row, and columns are numbered from 1, so a paired first column named Cruise reads "* 1: Cruise".
void hvarassocDlg::updateControls() {
  if (!labels_ || !settings_) return;
  const HeaderAssociation& a = settings_->assoc;
  // Clearing and refilling change the selection; without the flag the slots would overwrite
  // source_ before showRow can use it.
  filling_ = true;
  ListBox1->clear();
  for (int j = 0; j < columns_; ++j)
    ListBox1->addItem(
        platform::toQString(std::string(a.column[static_cast<size_t>(j)] != -1 ? "* " : "  ") +
                            platform::cformat("%d: %s", j + 1, (*labels_)[static_cast<size_t>(j)].c_str())));
  filling_ = false;
  showRow(ListBox1, source_);
  // Called by hand because showRow kept the signal from being handled. The same is done for the
  // target below, which runs last and so decides the final state.
  lbSource();
  filling_ = true;
  ListBox2->clear();
  for (int i = 0; i < kTargets; ++i)
    ListBox2->addItem(platform::toQString(std::string(a.meta[i] != -1 ? "* " : "  ") + MetaVariableLabels[i]));
  filling_ = false;
  showRow(ListBox2, target_);
  lbTarget();
}

// Associate and Convert need an unpaired selection on both sides, Convert also an item from the
// date on. Set Default needs only a target, and Undo only an existing pair.
void hvarassocDlg::setButtons() {
  const bool both = source_ > -1 && target_ > -1;
  PushButton1->setEnabled(both && !associated_);
  PushButton4->setEnabled(associated_);
  PushButton2->setEnabled(both && !associated_ && target_ >= kFirstConvertible);
  PushButton3->setEnabled(!associated_ && target_ > -1);
}

// A paired column pulls its target along. An unpaired one leaves target_ alone, so that the two
// selections can then be associated.
void hvarassocDlg::lbSource() {
  if (filling_ || !settings_) return;
  source_ = chosenRow(*ListBox1);
  associated_ = source_ >= 0 && source_ < columns_ && settings_->assoc.column[static_cast<size_t>(source_)] != -1;
  if (associated_) {
    target_ = settings_->assoc.column[static_cast<size_t>(source_)];
    showRow(ListBox2, target_);
  }
  setButtons();
}

void hvarassocDlg::lbTarget() {
  if (filling_ || !settings_) return;
  target_ = chosenRow(*ListBox2);
  associated_ = target_ >= 0 && target_ < kTargets && settings_->assoc.meta[target_] != -1;
  if (associated_) {
    source_ = settings_->assoc.meta[target_];
    showRow(ListBox1, source_);
  }
  setButtons();
}

// Callers check that source_ and target_ are in range. Example: with pairs 2-5 and 4-3
// (column-target), pairing column 2 with target 3 frees column 4 and target 5 and leaves only 2-3.
void hvarassocDlg::pair() {
  HeaderAssociation& a = settings_->assoc;
  // Each side keeps at most one partner, so the two tables stay each other's inverse.
  if (const int old = a.meta[target_]; old >= 0) a.column[static_cast<size_t>(old)] = -1;
  if (const int old = a.column[static_cast<size_t>(source_)]; old >= 0) a.meta[old] = -1;
  a.column[static_cast<size_t>(source_)] = target_;
  a.meta[target_] = source_;
}

void hvarassocDlg::processAssociate() {
  if (!settings_ || source_ < 0 || source_ >= columns_ || target_ < 0 || target_ >= kTargets) return;
  pair();
  updateControls();
}

// Returns the index of the chosen table entry, or -1 when either dialog is cancelled or the index
// is out of range.
int hvarassocDlg::chooseConversion() {
  DlgParamBlock.setCaption(platform::cformat("Conversion %s -> %s", (*labels_)[static_cast<size_t>(source_)].c_str(),
                                             MetaVariableLabels[target_]));
  DlgParamBlock.ptr1 = MetaConversionTable;
  DlgParamBlock.mode = kMetaConversionCount;
  DlgParamBlock.index = lastConversion_;
  selconversionDlg chooser(this);
  platform::prompter().runDialog(chooser);
  if (!DlgParamBlock.result || DlgParamBlock.index < 0 || DlgParamBlock.index >= kMetaConversionCount) return -1;
  // Saved now, because the linear dialog below reuses DlgParamBlock.
  const int entry = DlgParamBlock.index;
  if (entry != kLinearMetaConversion) return entry;
  deflinconversionDlg linear(this);
  platform::prompter().runDialog(linear);
  if (!DlgParamBlock.result) {
    lastConversion_ = 0;
    return -1;
  }
  // The entered numbers go into the shared table, so processConvert can copy the linear entry like
  // any other.
  MetaConversionTable[kLinearMetaConversion].factor = DlgParamBlock.fval1;
  MetaConversionTable[kLinearMetaConversion].offset = DlgParamBlock.fval2;
  return entry;
}

void hvarassocDlg::processConvert() {
  if (!settings_ || source_ < 0 || source_ >= columns_ || target_ < 0 || target_ >= kTargets) return;
  // For the date, the column label may already determine the conversion; the user is asked only
  // when it gives none.
  int entry = target_ == kMetaDate ? timeUnitsConversion((*labels_)[static_cast<size_t>(source_)]) : -1;
  if (entry < 0) entry = chooseConversion();
  if (entry < 0) return;
  // Pairing waits until a conversion is certain, so a cancelled choice leaves existing pairs
  // untouched.
  pair();
  const VarConversion& c = MetaConversionTable[entry];
  HeaderAssociation& a = settings_->assoc;
  a.code[target_] = c.code;
  a.factor[target_] = c.factor;
  a.offset[target_] = c.offset;
  lastConversion_ = entry;
  updateControls();
}

// Edits the default of the selected header item; no source column is needed.
void hvarassocDlg::processDefault() {
  if (!settings_ || target_ < 0 || target_ >= kTargets) return;
  StationHeader& d = settings_->assoc.defaults;
  DlgParamBlock.setCaption(kDefaultPrompts[target_]);
  DlgParamBlock.setText(defaultText(d, target_));
  smpleditDlg ask(this);
  platform::prompter().runDialog(ask);
  if (DlgParamBlock.result) takeDefault(d, target_, DlgParamBlock.text);
}

// Releases the pair of the selection on both sides.
void hvarassocDlg::processUndo() {
  // The source side is tried first, the target side only if the source has no partner. In both
  // branches the partner's entry is cleared first, because its index is read from the entry that
  // is cleared next.
  if (!settings_) return;
  HeaderAssociation& a = settings_->assoc;
  if (source_ >= 0 && source_ < columns_ && a.column[static_cast<size_t>(source_)] != -1) {
    a.meta[a.column[static_cast<size_t>(source_)]] = -1;
    a.column[static_cast<size_t>(source_)] = -1;
  } else if (target_ >= 0 && target_ < kTargets && a.meta[target_] != -1) {
    a.column[static_cast<size_t>(a.meta[target_])] = -1;
    a.meta[target_] = -1;
  }
  updateControls();
}

void hvarassocDlg::processOK() { DlgParamBlock.result = 1; }

void hvarassocDlg::processHelp() { showDialogHelp(helpTopic_); }

// Fills the parameter block before creating the dialog, whose constructor reads it. labels and
// settings are passed by address and must outlive the run; the constructor takes labels back as
// const.
int runHeaderAssociationDialog(const std::vector<std::string>& labels, SpreadsheetImportSettings& settings,
                               const std::string& helpTopic) {
  DlgParamBlock.index = static_cast<int>(labels.size());
  DlgParamBlock.ptr2 = const_cast<std::vector<std::string>*>(&labels);
  DlgParamBlock.ptr3 = &settings;
  DlgParamBlock.setText3(helpTopic);
  hvarassocDlg dialog;
  platform::prompter().runDialog(dialog);
  return DlgParamBlock.result;
}

}  // namespace qel
