/*
 * A wizard of three pages that fills in the emulation settings of a netCDF source. Step 1 selects
 * dimensions and thereby the usable variables, step 2 pairs those with header targets in assoc_,
 * and entering step 3 copies the pairs into e_ before the primary coordinate is chosen. A change
 * on an earlier page sets needInit2_ or needInit3_, which makes the later page start again. The
 * sub-dialogs use the same DlgParamBlock as the wizard, so fields borrowed for them, such as ptr1
 * and ptr2, are restored afterwards.
 */
#include "qelmp/collection/dialogs/ncemulation.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QString>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/deflinconversiondlg.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/dialogs/ncsubsetdimdlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/selconversion.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

// Step 2 offers at most this many used variables, in file order; any further ones are left out.
constexpr int kMaxSources = 50;
constexpr size_t kDummyLabelLength = 60;  // what the emulation file keeps

QListWidget* listBox(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  return list;
}

QString row(const std::string& latin1) { return platform::toQString(latin1); }

// The question before the header step is left when no source fills the
// date or a position target and the user set no default for it: what every
// station gets instead. Empty when the file gives both.
std::string headerDefaultsQuestion(const HeaderAssociation& a, const std::array<bool, kMetaVariables>& defaultSet) {
  auto missing = [&](int target) { return a.meta[target] < 0 && !defaultSet[static_cast<size_t>(target)]; };
  // A position needs both coordinates, so one missing target is enough to ask. With the longitude
  // associated and no latitude, the text speaks of the position but lists the latitude alone.
  const bool date = missing(kMetaDate), position = missing(kMetaLon) || missing(kMetaLat);
  if (!date && !position) return {};
  const StationHeader& h = a.defaults;
  std::string text = date && position ? "The stations get no date and no position from the file."
                     : date           ? "The stations get no date from the file."
                                      : "The stations get no position from the file.";
  text += " Every station gets instead:\n\n";
  if (date)
    text += platform::cformat("  %s: %02d/%02d/%4d\n", MetaVariableLabels[kMetaDate], h.month, h.day, h.year);
  if (missing(kMetaLon)) text += platform::cformat("  %s: %g\n", MetaVariableLabels[kMetaLon], h.lon);
  if (missing(kMetaLat)) text += platform::cformat("  %s: %g\n", MetaVariableLabels[kMetaLat], h.lat);
  return text +
         "\nTo take them from the file, associate source variables with these targets; to give other values, "
         "use Set Default.\n\nGo on with these values?";
}

}  // namespace

// QWizard asks a page again whether it is complete when completeChanged arrives, and sets Next or
// Finish by the answer. The signal is sent on a real change only.
void ncemulationPage::setComplete(bool on) {
  if (on == complete_) return;
  complete_ = on;
  emit completeChanged();
}

ncemulation::ncemulation(QWidget* parent) : QWizard(parent) {
  initDialogForm(*this, "ncemulation", "Define netCDF Emulation");
  setOption(QWizard::HaveHelpButton, true);
  setWizardStyle(QWizard::ClassicStyle);
  buildPage1();
  buildPage2();
  buildPage3();
  connect(this, &QWizard::helpRequested, this, &ncemulation::ncemulation_helpClicked);
  connect(this, &QWizard::currentIdChanged, this, &ncemulation::ncemulation_selected);
  // Comes last because it fills page 1, whose widgets the build calls have to create first.
  init();
}

ncemulation::~ncemulation() { destroy(); }

void ncemulation::buildPage1() {
  page1 = new ncemulationPage(this);
  page1->setTitle("Subset and Select netCDF Coordinates (Step 1 of 3)");
  auto* grid = new QGridLayout(page1);
  TextLabel1 = new QLabel("Dimension", page1);
  LB_ncdim = listBox(page1, "LB_ncdim");
  // Several dimensions can be selected together; the variable list below is for display only and
  // follows from them.
  LB_ncdim->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PB_subset = namedButton(page1, "PB_subset", "Subset Dimension");
  PB_viewinfo = namedButton(page1, "PB_viewinfo", "View netCDF Info");
  TextLabel2 = new QLabel("Corresponding Variables", page1);
  LB_ncvar = listBox(page1, "LB_ncvar");
  LB_ncvar->setSelectionMode(QAbstractItemView::NoSelection);
  grid->addWidget(TextLabel1, 0, 0);
  grid->addWidget(LB_ncdim, 1, 0, 3, 1);
  grid->addWidget(PB_subset, 1, 1);
  grid->addWidget(PB_viewinfo, 2, 1);
  grid->addWidget(TextLabel2, 4, 0);
  grid->addWidget(LB_ncvar, 5, 0, 1, 2);
  setPage(kDimensionsPage, page1);
  connect(PB_subset, &QPushButton::clicked, this, &ncemulation::processSubset);
  connect(LB_ncdim, &QListWidget::itemDoubleClicked, this, &ncemulation::processSubset);
  connect(PB_viewinfo, &QPushButton::clicked, this, &ncemulation::showInfo);
  connect(LB_ncdim, &QListWidget::itemClicked, this, &ncemulation::lbDimension);
}

void ncemulation::buildPage2() {
  page2 = new ncemulationPage(this);
  page2->setTitle("Associate Header Variables (Step 2 of 3)");
  // Nothing on this page is mandatory, so it counts as complete from the start. What may hold the
  // user back is the question asked in validateCurrentPage.
  page2->setComplete(true);
  auto* grid = new QGridLayout(page2);
  TextLabel3 = new QLabel("Source Variables", page2);
  LB_srcvar = listBox(page2, "LB_srcvar");
  TextLabel4 = new QLabel("Target Variables", page2);
  LB_trgvar = listBox(page2, "LB_trgvar");
  PB_assoc = namedButton(page2, "PB_assoc", "Associate");
  PB_convert = namedButton(page2, "PB_convert", "Convert");
  PB_setdflt = namedButton(page2, "PB_setdflt", "Set Default");
  PB_undo = namedButton(page2, "PB_undo", "Undo");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {PB_assoc, PB_convert, PB_setdflt, PB_undo}) buttons->addWidget(b);
  buttons->addStretch();
  grid->addWidget(TextLabel3, 0, 0);
  grid->addWidget(LB_srcvar, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(TextLabel4, 0, 2);
  grid->addWidget(LB_trgvar, 1, 2);
  setPage(kHeaderPage, page2);
  connect(LB_srcvar, &QListWidget::itemClicked, this, &ncemulation::lbSource);
  connect(LB_trgvar, &QListWidget::itemClicked, this, &ncemulation::lbTarget);
  connect(PB_assoc, &QPushButton::clicked, this, &ncemulation::processAssociate);
  connect(PB_undo, &QPushButton::clicked, this, &ncemulation::processUndo);
  connect(PB_convert, &QPushButton::clicked, this, &ncemulation::processConvert);
  connect(PB_setdflt, &QPushButton::clicked, this, &ncemulation::processDefault);
}

// Finish stays disabled until one of the three ways to choose the coordinate calls
// setComplete(true) on this page.
void ncemulation::buildPage3() {
  page3 = new ncemulationPage(this);
  page3->setTitle("Select Primary Coordinate (Step 3 of 3)");
  page3->setFinalPage(true);
  auto* grid = new QGridLayout(page3);
  TextLabel5 = new QLabel("Coordinates", page3);
  RB_coords = new QRadioButton("Use Coordinate", page3);
  RB_coords->setObjectName("RB_coords");
  RB_decimaltime = new QRadioButton("Use Decimal Date/Time (Header)", page3);
  RB_decimaltime->setObjectName("RB_decimaltime");
  RB_dmyvar = new QRadioButton("Use Dummy Variable", page3);
  RB_dmyvar->setObjectName("RB_dmyvar");
  // The slots check and uncheck them.
  for (QRadioButton* b : {RB_coords, RB_decimaltime, RB_dmyvar}) b->setAutoExclusive(false);
  LB_coords = listBox(page3, "LB_coords");
  grid->addWidget(TextLabel5, 0, 0);
  grid->addWidget(RB_coords, 1, 0);
  grid->addWidget(LB_coords, 2, 0);
  grid->addWidget(RB_decimaltime, 3, 0);
  grid->addWidget(RB_dmyvar, 4, 0);
  setPage(kCoordinatePage, page3);
  connect(RB_coords, &QRadioButton::clicked, this, &ncemulation::useCoordinateLV);
  connect(RB_decimaltime, &QRadioButton::clicked, this, &ncemulation::useTimeLV);
  connect(RB_dmyvar, &QRadioButton::clicked, this, &ncemulation::useDummyLV);
  connect(LB_coords, &QListWidget::itemClicked, this, &ncemulation::lbCoordinates);
}

void ncemulation::init() {
  collection_ = static_cast<RCollection*>(DlgParamBlock.ptr1);
  source_ = static_cast<NetCdfCollection*>(DlgParamBlock.ptr2);
  // Null when no source was handed over; the slots that work on the emulation check it and do
  // nothing then.
  e_ = source_ ? &source_->emulation() : nullptr;
  DlgParamBlock.result = 0;
  // Each run starts with no dimension selected, whatever an earlier run left in the emulation.
  if (e_)
    for (EmulatedDimension& d : e_->dimensions) d.selected = 0;
  needInit2_ = needInit3_ = true;
  // Fills the first page directly instead of waiting for currentIdChanged.
  ncemulation_selected(kDimensionsPage);
}

void ncemulation::destroy() {}

void ncemulation::ncemulation_helpClicked() { showDialogHelp(DlgParamBlock.text3); }

// Each page has a pair of steps: the init part builds its state, for pages 2 and 3 only if their
// flag asks for it, and the update part redraws it. Ids other than the three pages are ignored.
void ncemulation::ncemulation_selected(int page) {
  switch (page) {
    case kDimensionsPage:
      initControls1();
      updateControls1();
      break;
    case kHeaderPage:
      initControls2();
      updateControls2();
      break;
    case kCoordinatePage:
      initControls3();
      updateControls3();
      break;
    default:
      break;
  }
}

// --- step 1: dimensions ----------------------------------------------------------

void ncemulation::initControls1() {}

// Redraws both lists from e_ and decides which variables are usable. The selection is restored
// from the dimensions' selected flags, so lbDimension has to store a click there before calling
// this.
void ncemulation::updateControls1() {
  if (!e_) return;
  {
    // Keeps the list silent while its rows are removed, added and selected again. The block ends
    // with the inner scope.
    const QSignalBlocker block(LB_ncdim);
    const int currentRow = LB_ncdim->currentRow();
    LB_ncdim->clear();
    selectedDims_ = 0;
    lastSelectedDim_ = -1;
    for (int d = 0; d < e_->ndims(); ++d) {
      const EmulatedDimension& dim = e_->dimensions[static_cast<size_t>(d)];
      LB_ncdim->addItem(row(platform::cformat("%s[%d]  use[%d:%d:%d]", dim.name.c_str(), dim.length, dim.start,
                                              dim.increment, dim.end)));
      if (!dim.selected) continue;
      LB_ncdim->item(d)->setSelected(true);
      ++selectedDims_;
      lastSelectedDim_ = d;
    }
    // NoUpdate moves the current row without touching the selection just restored; a plain
    // setCurrentRow would replace it with this one row.
    if (currentRow >= 0 && currentRow < LB_ncdim->count())
      LB_ncdim->setCurrentRow(currentRow, QItemSelectionModel::NoUpdate);
  }
  // A subset is defined for one dimension at a time. With exactly one selected, lastSelectedDim_
  // is that dimension, which processSubset relies on.
  PB_subset->setEnabled(selectedDims_ == 1);
  LB_ncvar->clear();
  for (int v = 0; v < e_->nvars(); ++v) {
    EmulatedVariable& var = e_->variables[static_cast<size_t>(v)];
    // A variable is usable when it is not text and all its dimensions are selected. With time and
    // depth selected, one over (time, depth) qualifies and one over (time, depth, lat) does not;
    // one without dimensions passes too, as all_of is true for an empty range. hasKnownDimensions
    // must be tested first, because the last test uses the ids as indexes.
    var.used = var.ncType != kNcChar && hasKnownDimensions(*e_, v) &&
               std::all_of(var.dimIds.begin(), var.dimIds.end(),
                           [&](int32_t d) { return e_->dimensions[static_cast<size_t>(d)].selected != 0; });
    if (var.used) LB_ncvar->addItem(row(var.label));
  }
  page1->setComplete(LB_ncvar->count() > 0);
  // The later pages depend on the used flags set above. As this also runs when the user comes back
  // to page 1, the pairs made in step 2 then start afresh.
  needInit2_ = needInit3_ = true;
}

void ncemulation::lbDimension() {
  if (!e_) return;
  for (int d = 0; d < e_->ndims() && d < LB_ncdim->count(); ++d)
    e_->dimensions[static_cast<size_t>(d)].selected = LB_ncdim->item(d)->isSelected() ? 1 : 0;
  updateControls1();
}

void ncemulation::processSubset() {
  if (!e_ || selectedDims_ != 1) return;
  // The block's ptr2 holds the wizard's netCDF source, but the subset dialog gets the emulation
  // there. Both ptr2 and result are put back after the dialog, and changed has to be read before
  // that.
  const int32_t savedResult = DlgParamBlock.result;
  void* const savedPtr2 = DlgParamBlock.ptr2;
  DlgParamBlock.index = lastSelectedDim_;
  DlgParamBlock.ptr2 = e_;
  DlgParamBlock.result = 0;
  ncsubsetdimDlg dialog(this);
  platform::prompter().runDialog(dialog);
  const bool changed = DlgParamBlock.result != 0;
  DlgParamBlock.ptr2 = savedPtr2;
  DlgParamBlock.result = savedResult;
  if (changed) updateControls1();
}

void ncemulation::showInfo() {
  if (source_ && !source_->infoPath().empty()) showDialogTextFile(source_->infoPath());
}

// --- step 2: header variables ------------------------------------------------------

void ncemulation::initControls2() {
  // Without this test, coming back from page 3 would throw away the pairs the user made.
  if (!needInit2_ || !e_) return;
  sourceVars_.clear();
  sourceLabels_.clear();
  for (int v = 0; v < e_->nvars() && static_cast<int>(sourceVars_.size()) < kMaxSources; ++v) {
    if (!e_->variables[static_cast<size_t>(v)].used) continue;
    // sourceVars_ maps a list row to a variable of the file: with variables 2, 5 and 7 in use, row
    // 1 stands for variable 5. sourceLabels_ runs parallel to it.
    sourceVars_.push_back(v);
    sourceLabels_.push_back(e_->variables[static_cast<size_t>(v)].label);
  }
  initHeaderAssociation(assoc_, static_cast<int>(sourceVars_.size()), collection_ ? collection_->paths.name : "");
  assocMetaVariables(assoc_, sourceLabels_, false);
  currentSource_ = currentTarget_ = -1;
  associated_ = both_ = false;
  lastConversion_ = 0;
  // headerDefaultsQuestion looks at these flags, so only defaults entered since this reset count
  // as given by the user.
  defaultSet_.fill(false);
  needInit2_ = false;
}

// QWizard calls this on Next and on Finish, and a false result keeps the page open. Going back
// does not pass through here.
bool ncemulation::validateCurrentPage() {
  if (currentId() == kHeaderPage && !acceptHeaderDefaults()) return false;
  return QWizard::validateCurrentPage();
}

bool ncemulation::acceptHeaderDefaults() {
  const std::string question = headerDefaultsQuestion(assoc_, defaultSet_);
  // An empty question means that date and position are covered, and nothing is asked. Otherwise
  // only the first button, Yes, lets the wizard go on.
  return question.empty() || platform::prompter().ask(platform::MessageIcon::Warning, "Define netCDF Emulation",
                                                      question, {"&Yes", "&No"}, 0, 1) == 0;
}

// Rebuilds both lists, with a star before each line that has a partner. The current lines are kept
// in currentSource_ and currentTarget_, since clearing a list loses its own, and are set again
// once the rows are back.
void ncemulation::updateControls2() {
  LB_srcvar->clear();
  for (size_t s = 0; s < sourceLabels_.size(); ++s)
    LB_srcvar->addItem(row(std::string(assoc_.column[s] >= 0 ? "* " : "  ") +
                           platform::cformat("%d: %s", static_cast<int>(s) + 1, sourceLabels_[s].c_str())));
  if (currentSource_ >= 0 && currentSource_ < LB_srcvar->count()) {
    LB_srcvar->setCurrentRow(currentSource_);
    // The current line shows as the fourth from the top.
    LB_srcvar->scrollToItem(LB_srcvar->item(std::max(currentSource_ - 3, 0)), QAbstractItemView::PositionAtTop);
  }
  // Runs while the target list still has its old rows, or none on the first visit, which is why
  // lbSource checks the row count before it selects a target. The target chosen there is shown
  // once that list is refilled below.
  lbSource();
  LB_trgvar->clear();
  for (int t = 0; t < kMetaVariables; ++t)
    LB_trgvar->addItem(row(std::string(assoc_.meta[t] >= 0 ? "* " : "  ") + MetaVariableLabels[t]));
  if (currentTarget_ >= 0) LB_trgvar->setCurrentRow(currentTarget_);
  lbTarget();
  // Page 3 copies the pairs into the emulation, so it must do so again after any redraw here.
  needInit3_ = true;
}

// Clicking a source that has a partner moves the target list to it. A free source leaves the
// current target alone, so that the two can be paired next.
void ncemulation::lbSource() {
  currentSource_ = chosenRow(*LB_srcvar);
  associated_ = currentSource_ >= 0 && assoc_.column[static_cast<size_t>(currentSource_)] >= 0;
  if (associated_) {
    currentTarget_ = assoc_.column[static_cast<size_t>(currentSource_)];
    if (currentTarget_ < LB_trgvar->count()) LB_trgvar->setCurrentRow(currentTarget_);
  }
  updateAssociationButtons();
}

// The mirror of lbSource. setCurrentRow does not send itemClicked, so the two slots do not set
// each other off.
void ncemulation::lbTarget() {
  currentTarget_ = chosenRow(*LB_trgvar);
  associated_ = currentTarget_ >= 0 && assoc_.meta[currentTarget_] >= 0;
  if (associated_) {
    currentSource_ = assoc_.meta[currentTarget_];
    LB_srcvar->setCurrentRow(currentSource_);
  }
  updateAssociationButtons();
}

void ncemulation::setAssociationButtons(bool associate, bool undo, bool convert, bool setDefault) {
  PB_assoc->setEnabled(associate);
  PB_undo->setEnabled(undo);
  PB_convert->setEnabled(convert);
  PB_setdflt->setEnabled(setDefault);
}

// associated_ speaks of the line clicked last: a paired source followed by a click on a free
// target counts as not associated, and Associate is offered. Convert is further limited to targets
// from kMetaDate on, and Set Default needs a target but no source.
void ncemulation::updateAssociationButtons() {
  both_ = currentSource_ >= 0 && currentTarget_ >= 0;
  setAssociationButtons(both_ && !associated_, associated_, both_ && !associated_ && currentTarget_ >= kMetaDate,
                        !associated_ && currentTarget_ >= 0);
}

// A source fills one target and a target has one source: a pairing made
// anew releases the earlier partners of both.
void ncemulation::processAssociate() {
  if (currentSource_ < 0 || currentTarget_ < 0) return;
  // Suppose source 1 fills target 4 and source 3 fills target 5, and now 1 is paired with 5. Then
  // meta[4] and column[3] become -1, column[1] becomes 5 and meta[5] becomes 1. The old partners
  // must be looked up before the new pair overwrites them.
  const int oldTarget = assoc_.column[static_cast<size_t>(currentSource_)];
  if (oldTarget >= 0) assoc_.meta[oldTarget] = -1;
  const int oldSource = assoc_.meta[currentTarget_];
  if (oldSource >= 0) assoc_.column[static_cast<size_t>(oldSource)] = -1;
  assoc_.column[static_cast<size_t>(currentSource_)] = currentTarget_;
  assoc_.meta[currentTarget_] = currentSource_;
  updateControls2();
  setAssociationButtons(false, true, false, false);
}

void ncemulation::processUndo() {
  // Undo is enabled when the current line has a partner, and lbSource and lbTarget have then made
  // both partners current. Clearing the two entries therefore removes one whole pair.
  if (currentSource_ >= 0) assoc_.column[static_cast<size_t>(currentSource_)] = -1;
  if (currentTarget_ >= 0) assoc_.meta[currentTarget_] = -1;
  updateControls2();
  // Both lines stay current, so the same pair can be made again or converted at once.
  setAssociationButtons(true, false, currentTarget_ > kMetaType, true);
}

// Finds a conversion for the current pair, stores it under the target and then makes the pair. For
// a date the units in the source label may settle it without a question; otherwise the user picks
// from the table, and a linear conversion also asks for factor and offset. Cancelling either
// dialog leaves the pairs as they were.
void ncemulation::processConvert() {
  if (currentSource_ < 0 || currentTarget_ < 0) return;
  DlgParamBlock.result = 0;
  // ptr1 carries the wizard's collection but is lent to the list dialog for the conversion table,
  // so each way out after that has to restore it.
  void* const savedPtr1 = DlgParamBlock.ptr1;
  const std::string& label = sourceLabels_[static_cast<size_t>(currentSource_)];
  int chosen = currentTarget_ == kMetaDate ? timeUnitsConversion(label) : -1;
  if (chosen < 0) {
    DlgParamBlock.setCaption(platform::cformat("Conversion %s -> %s", label.c_str(), MetaVariableLabels[currentTarget_]));
    DlgParamBlock.index = lastConversion_;
    DlgParamBlock.mode = kMetaConversionCount;
    DlgParamBlock.ptr1 = MetaConversionTable;
    selconversionDlg list(this);
    platform::prompter().runDialog(list);
    if (DlgParamBlock.result == 0 || DlgParamBlock.index < 0 || DlgParamBlock.index >= kMetaConversionCount) {
      DlgParamBlock.ptr1 = savedPtr1;
      DlgParamBlock.result = 0;
      return;
    }
    chosen = DlgParamBlock.index;
    // Remembered so that the next call passes this entry to the list dialog as its starting index.
    lastConversion_ = chosen;
    if (chosen == kLinearMetaConversion) {
      deflinconversionDlg linear(this);
      platform::prompter().runDialog(linear);
      if (DlgParamBlock.result) {
        // Factor and offset are written into the shared table entry. Targets converted earlier
        // keep their own numbers, because assoc_ holds copies.
        MetaConversionTable[chosen].factor = DlgParamBlock.fval1;
        MetaConversionTable[chosen].offset = DlgParamBlock.fval2;
      } else {
        chosen = -1;
      }
    }
  }
  DlgParamBlock.ptr1 = savedPtr1;
  DlgParamBlock.result = 0;
  if (chosen < 0) {
    lastConversion_ = 0;
    return;
  }
  // Indexed by target, not by source; initControls3 later hands the values to the variable that
  // fills the target.
  assoc_.code[currentTarget_] = MetaConversionTable[chosen].code;
  assoc_.factor[currentTarget_] = MetaConversionTable[chosen].factor;
  assoc_.offset[currentTarget_] = MetaConversionTable[chosen].offset;
  processAssociate();
}

// text is the proposal on the way in and the answer on the way out. After a cancel it keeps the
// proposal and the result is false.
bool ncemulation::askText(const std::string& prompt, std::string& text) {
  DlgParamBlock.setCaption(prompt);
  DlgParamBlock.setText(text);
  smpleditDlg dialog(this);
  platform::prompter().runDialog(dialog);
  if (!DlgParamBlock.result) return false;
  text = DlgParamBlock.text;
  return true;
}

// Edits the header values used where a target has no source. Each case proposes the present value
// and changes it only after an answer that was given and could be read.
void ncemulation::processDefault() {
  StationHeader& h = assoc_.defaults;
  std::string text;
  auto readFloat = [&](const char* prompt, float& value) {
    text = platform::cformat("%g", value);
    float read = 0.0f;
    // Returns true only for a number that was read, so a cancel or unreadable text leaves the
    // value alone and does not mark the default as set.
    if (!askText(prompt, text) || platform::csscanf(text.c_str(), "%g", &read) != 1) return false;
    value = read;
    return true;
  };
  switch (currentTarget_) {
    case kMetaCruise:
      text = h.cruise;
      if (askText("Enter Default Cruise Label:", text)) setHeaderText(h.cruise, sizeof h.cruise, text.c_str());
      break;
    case kMetaStation:
      text = h.station;
      if (askText("Enter Default Station Label:", text)) setHeaderText(h.station, sizeof h.station, text.c_str());
      break;
    case kMetaType:
      text = h.type;
      if (askText("Enter Default Station Type:", text)) setHeaderText(h.type, sizeof h.type, text.c_str());
      break;
    case kMetaDate: {
      text = platform::cformat("%02d/%02d/%4d", h.month, h.day, h.year);
      int month = 0, day = 0, year = 0;
      if (askText("Enter Default Date (mm/dd/yyyy):", text) &&
          platform::csscanf(text.c_str(), "%d/%d/%d", &month, &day, &year) == 3) {
        h.month = static_cast<int16_t>(month);
        h.day = static_cast<int16_t>(day);
        h.year = static_cast<int16_t>(year);
        // Flags are kept for date, longitude and latitude alone, the targets
        // headerDefaultsQuestion asks about.
        defaultSet_[kMetaDate] = true;
      }
      break;
    }
    case kMetaTime: {
      text = platform::cformat("%02d:%02d", h.hour, h.minute);
      int hour = 0, minute = 0;
      if (askText("Enter Default Time (hh.sMM):", text) &&
          platform::csscanf(text.c_str(), "%d:%d", &hour, &minute) == 2) {
        h.hour = static_cast<int16_t>(hour);
        h.minute = static_cast<int16_t>(minute);
      }
      break;
    }
    // The |= keeps the flag from an earlier entry when this one is cancelled. The string is split
    // after \xB0 because E is a hex digit and would otherwise be read as part of the escape.
    case kMetaLon: defaultSet_[kMetaLon] |= readFloat("Enter Default Longitude (\xB0" "E):", h.lon); break;
    case kMetaLat: defaultSet_[kMetaLat] |= readFloat("Enter Default Latitude (\xB0" "N):", h.lat); break;
    case kMetaBottomDepth: readFloat("Enter Default Bot. Depth [m]:", h.bottomDepth); break;
    default: break;
  }
  // askText leaves the small dialog's result in the block; cleared so that it is not taken for the
  // wizard's own.
  DlgParamBlock.result = 0;
}

// --- step 3: primary coordinate ----------------------------------------------------

void ncemulation::initControls3() {
  // Passing through page 2 sets the flag each time, so the pairs are copied again and the
  // coordinate has to be chosen anew.
  if (!needInit3_ || !e_) return;
  for (int t = 0; t < kMetaVariables; ++t) {
    const int s = assoc_.meta[t];
    // A target without a source is stored as -1, which also wipes what an earlier pass had put
    // there.
    if (s < 0 || s >= static_cast<int>(sourceVars_.size())) {
      e_->metaAssociations[t] = -1;
      continue;
    }
    // Translates from list row to variable: if target 3 has source 1 and sourceVars_[1] is 5,
    // metaAssociations[3] becomes 5.
    const int v = sourceVars_[static_cast<size_t>(s)];
    EmulatedVariable& var = e_->variables[static_cast<size_t>(v)];
    e_->metaAssociations[t] = v;
    var.conversionCode = assoc_.code[t];
    var.factor = assoc_.factor[t];
    var.offset = assoc_.offset[t];
    parseReferenceDate(assoc_.code[t], var.referenceDate, var.label);
  }
  e_->defaultHeader = assoc_.defaults;
  LB_coords->clear();
  coordCandidates_.clear();
  for (int v = 0; v < e_->nvars(); ++v) {
    const EmulatedVariable& var = e_->variables[static_cast<size_t>(v)];
    // The coordinate list offers one-dimensional variables only. coordCandidates_ maps its rows
    // back to variables, as sourceVars_ does in step 2.
    if (!var.used || var.ndims() != 1) continue;
    coordCandidates_.push_back(v);
    LB_coords->addItem(row(var.label));
  }
  // Decimal time is offered only when a variable of the file supplies the date.
  RB_decimaltime->setEnabled(e_->metaAssociations[kMetaDate] >= 0);
  useCoordinateLV();
  needInit3_ = false;
}

void ncemulation::updateControls3() {}

// Callers must have checked e_. It has to run before markProfileDimensions, which sets flags but
// does not remove old ones.
void ncemulation::clearProfileDimensions() {
  for (EmulatedDimension& d : e_->dimensions) d.isProfileDim = 0;
}

// The samples of a station are the product of the counts of the variable's dimensions: a depth of
// 40 gives 40, and 12 times by 40 depths gives 480. A number that is no variable, such as -1,
// marks nothing and leaves one sample.
void ncemulation::markProfileDimensions(int v) {
  e_->samplesPerStation = 1;
  if (v < 0 || v >= e_->nvars()) return;
  for (int32_t d : e_->variables[static_cast<size_t>(v)].dimIds) {
    EmulatedDimension& dim = e_->dimensions[static_cast<size_t>(d)];
    dim.isProfileDim = 1;
    e_->samplesPerStation *= dim.count;
  }
}

// Also called by initControls3 and lbCoordinates to put the radio buttons right. It can only take
// completeness away; lbCoordinates grants it once a row is chosen.
void ncemulation::useCoordinateLV() {
  RB_coords->setChecked(true);
  RB_decimaltime->setChecked(false);
  RB_dmyvar->setChecked(false);
  if (chosenRow(*LB_coords) < 0) page3->setComplete(false);
}

void ncemulation::lbCoordinates() {
  if (!e_) return;
  // Done before the row is checked, so a click that chooses nothing leaves no dimension marked
  // from the earlier choice.
  clearProfileDimensions();
  const int line = chosenRow(*LB_coords);
  if (line < 0 || line >= static_cast<int>(coordCandidates_.size())) {
    page3->setComplete(false);
    return;
  }
  e_->primaryCoordinate = coordCandidates_[static_cast<size_t>(line)];
  markProfileDimensions(e_->primaryCoordinate);
  useCoordinateLV();
  // Comes after useCoordinateLV, which may have set the page to incomplete.
  page3->setComplete(true);
}

void ncemulation::useTimeLV() {
  if (!e_) return;
  clearProfileDimensions();
  RB_decimaltime->setChecked(true);
  RB_coords->setChecked(false);
  RB_dmyvar->setChecked(false);
  // With the row gone as well, a return to "Use Coordinate" leaves the page incomplete until a
  // coordinate is clicked again.
  LB_coords->clearSelection();
  LB_coords->setCurrentRow(-1);
  // A constant takes the place of a variable index here, as kPrimaryDummy does for the dummy
  // variable.
  e_->primaryCoordinate = kPrimaryDecimalTime;
  const int dateVar = e_->metaAssociations[kMetaDate];
  // The date variable decides the profile dimensions, and the time variable only when there is
  // none. If neither exists, -1 is passed on and a station has one sample.
  markProfileDimensions(dateVar >= 0 ? dateVar : e_->metaAssociations[kMetaTime]);
  page3->setComplete(true);
}

void ncemulation::useDummyLV() {
  if (!e_) return;
  clearProfileDimensions();
  RB_dmyvar->setChecked(true);
  RB_coords->setChecked(false);
  RB_decimaltime->setChecked(false);
  LB_coords->clearSelection();
  LB_coords->setCurrentRow(-1);
  // Becomes true only when both questions were answered and the value is a number. Otherwise the
  // page ends incomplete, even if an earlier choice had completed it.
  bool ready = false;
  std::string label = "Dummy Variable []";
  if (askText("Dummy Variable - Enter Label [Units]", label)) {
    e_->dummyLabel = label.substr(0, kDummyLabelLength);
    std::string value = "0";
    float dummy = 0.0f;
    if (askText("Dummy Variable - Enter Dummy Value", value) &&
        platform::csscanf(value.c_str(), "%g", &dummy) == 1) {
      e_->dummyValue = dummy;
      e_->primaryCoordinate = kPrimaryDummy;
      // No dimension is marked for the dummy coordinate, since the flags were cleared above, so a
      // station has a single sample.
      e_->samplesPerStation = 1;
      ready = true;
    }
  }
  page3->setComplete(ready);
  DlgParamBlock.result = 0;
}

}  // namespace qel
