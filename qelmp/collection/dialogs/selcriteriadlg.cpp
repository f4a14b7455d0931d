/*
 * Edits the selection criteria of a collection on the copy work_, which the constructor takes from
 * the collection's record. updateControls() writes work_ into the widgets and retrieve() reads the
 * widgets back. The type, season, quality and relax slots go through edit(), which retrieves,
 * changes the copy and shows it again. processOK() retrieves once more, compares the copy with the
 * collection's record and stores it when a change flag is set. Parameters and results pass through
 * the shared DlgParamBlock; with a null collection the dialog shows and stores nothing.
 */
#include "qelmp/collection/dialogs/selcriteriadlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QString>
#include <QStringLiteral>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/dialogs/cruise_marks.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr char kHelpTopic[] = "IDH_QEL_CHSELCRIT";

// %g gives up to six significant digits and drops trailing zeros, so 9999.0 appears as "9999" and
// 12.5 as "12.5".
QString floatText(float v) { return platform::toQString(platform::cformat("%g", v)); }

// The field keeps its value unless the text reads as a decimal integer.
void readInt(const QLineEdit* edit, int32_t& field) {
  // toInt() returns 0 on failure, so v counts only when ok is set. Empty text, "12a", "12.5" and
  // numbers beyond the int range all fail.
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok, 10);
  if (ok) field = v;
}
// Same rule as readInt(): empty, unreadable or overflowing text leaves the field alone. Exponents
// are accepted, so "1e3" stores 1000.
void readFloat(const QLineEdit* edit, float& field) {
  bool ok = false;
  const float v = edit->text().trimmed().toFloat(&ok);
  if (ok) field = v;
}

// Copies text into a 21-byte label field; the record has room for 20 characters.
void copyLabel(char (&field)[21], const QString& text) {
  // sizeof field - 1 is 20, so a 25-character text loses its last five and field[20] stays the
  // terminating zero. Clearing the field first also removes the tail of a longer label stored
  // before.
  const std::string s = platform::fromQString(text).substr(0, sizeof field - 1);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, s.data(), s.size());
}

// The clamp bounds the loops that fill requiredList and write requiredFlags, even when the stored
// count is negative or above 50.
int storedCount(const RCollection& c) { return std::clamp<int>(c.variables().storedVarCount, 0, 50); }

}  // namespace

selcriteriaDlg::selcriteriaDlg(QWidget* parent)
    : selcriteria(parent),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      mapPicking_(DlgParamBlock.mode != 0) {
  // The result starts at 0, so it reads as not confirmed unless processOK() runs.
  DlgParamBlock.result = 0;
  if (!collection_) return;
  RCollection& c = *collection_;
  work_ = c.selection.criteria;
  for (const CRUISEINFO& cruise : c.cruises) cruiseCombo->addItem(platform::toQString(cruise.label));
  // Variables are numbered from 1 and list rows from 0: row i stands for variable i + 1.
  // retrieve() and updateControls() rely on this shift for both lists.
  for (int v = 1; v <= storedCount(c); ++v)
    requiredList->addItem(platform::toQString(c.variables().vars[static_cast<size_t>(v)].plainLabel));
  for (int v = 1; v <= c.variables().varCount && v < kVariableSlots; ++v)
    validateList->addItem(platform::toQString(c.variables().vars[static_cast<size_t>(v)].plainLabel));
  validateFromEdit->clear();
  validateToEdit->clear();
  zoomButton->setEnabled(mapPicking_);
  polygonButton->setEnabled(mapPicking_);
  const bool stationFiles = c.dataSource == 1;
  tabWidget->setTabEnabled(tabWidget->indexOf(SelCritAvailability), stationFiles);
  tabWidget->setTabEnabled(tabWidget->indexOf(SelCritSample), stationFiles);
  // A variable chosen with the keys counts as one clicked: it gets the wide
  // range, not the empty fields' 0 to 0, which would remove every sample.
  connect(validateList, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = validateList->selectedItems();
    if (!chosen.isEmpty()) lbValidateVar(chosen.front());
  });
  // The lists must be filled by now, because updateControls() selects their rows. The change flags
  // copied from the collection are then zeroed, so that only differences found by processOK() set
  // them.
  updateControls();
  work_.stationCriteriaChanged = 0;
  work_.sampleCriteriaChanged = 0;
}

void selcriteriaDlg::updateControls() {
  if (!collection_) return;
  const RCollection& c = *collection_;
  if (!c.cruises.empty()) {
    int found = -1;
    // The loop runs on after a match, so the last of several equal labels wins. A label that is
    // not listed, such as a "*" for any cruise, is shown as edit text instead.
    for (size_t k = 0; k < c.cruises.size(); ++k)
      if (std::strcmp(c.cruises[k].label, work_.cruise) == 0) found = static_cast<int>(k);
    if (found >= 0)
      cruiseCombo->setCurrentIndex(found);
    else
      cruiseCombo->setEditText(platform::toQString(work_.cruise));
  }
  labelFromEdit->setText(platform::toQString(work_.labelFrom));
  labelToEdit->setText(platform::toQString(work_.labelTo));
  bottleButton->setChecked(work_.type[0] == 'B');
  ctdButton->setChecked(work_.type[0] == 'C');
  xbtButton->setChecked(work_.type[0] == 'X');
  anyTypeButton->setChecked(work_.type[0] == '*');
  for (const IntField& f : intFields()) f.edit->setText(QString::number(work_.*f.field));
  for (size_t m = 0; m < monthBoxes.size(); ++m) monthBoxes[m]->setChecked(work_.months[m] == '+');
  for (const FloatField& f : boxFields()) f.edit->setText(floatText(work_.*f.field));
  for (int i = 0; i < requiredList->count(); ++i) requiredList->item(i)->setSelected(work_.requiredFlags[i] == '+');
  // No selected item is what switches the validation off: retrieve() reads
  // the variable of the selected item.
  {
    // Without the blocker, selecting the row would call lbValidateVar(), which replaces the stored
    // range by 0 to 9999 and calls this method again. Clearing first matters too: a row left
    // selected while validateVar is 0 would make the next retrieve() switch the validation on
    // again.
    const QSignalBlocker quiet(validateList);
    validateList->setCurrentRow(-1);
    validateList->clearSelection();
    validateFromEdit->clear();
    validateToEdit->clear();
    if (work_.validateVar > 0) {
      validateFromEdit->setText(floatText(work_.validateMin));
      validateToEdit->setText(floatText(work_.validateMax));
      validateList->setCurrentRow(work_.validateVar - 1, QItemSelectionModel::ClearAndSelect);
    }
  }
  // The boxes show the cumulative set of flags that pass: "All" with the
  // other three.
  const int q = work_.qualityLimit;
  // With a limit of 4, the first three boxes are checked and cbAll is not. retrieve() turns the
  // same pattern back into 4.
  cbGood->setChecked(q >= 0);
  cbUnknown->setChecked(q >= 1);
  cbQuestionable->setChecked(q >= 4);
  cbAll->setChecked(q >= 8);
}

// Reads the widgets into work_. Input that gives no value, such as unreadable numbers or a button
// group with nothing checked, leaves the field as it was, and the next updateControls() shows that
// value again.
void selcriteriaDlg::retrieve() {
  if (!collection_) return;
  const QString cruise = cruiseCombo->currentText();
  // An empty cruise box is stored as "*", so the field never becomes an empty string here.
  copyLabel(work_.cruise, cruise.isEmpty() ? QStringLiteral("*") : cruise);
  copyLabel(work_.labelFrom, labelFromEdit->text());
  copyLabel(work_.labelTo, labelToEdit->text());
  if (bottleButton->isChecked()) setType('B');
  if (ctdButton->isChecked()) setType('C');
  if (xbtButton->isChecked()) setType('X');
  if (anyTypeButton->isChecked()) setType('*');
  for (const IntField& f : intFields()) readInt(f.edit, work_.*f.field);
  for (size_t m = 0; m < monthBoxes.size(); ++m) work_.months[m] = monthBoxes[m]->isChecked() ? '+' : ' ';
  for (const FloatField& f : boxFields()) readFloat(f.edit, work_.*f.field);
  const int n = storedCount(*collection_);
  // The flags and the list of variable numbers are rebuilt together and must agree. With three
  // stored variables and rows 0 and 2 selected, the flags read "+ +", requiredCount is 2 and
  // requiredVars begins with 1, 3.
  work_.requiredCount = 0;
  for (int i = 0; i < n; ++i) {
    const bool required = i < requiredList->count() && requiredList->item(i)->isSelected();
    work_.requiredFlags[i] = required ? '+' : ' ';
    if (required) work_.requiredVars[work_.requiredCount++] = i + 1;
  }
  work_.requiredFlags[n] = '\0';
  // The selected item, not the current one: keyboard focus makes the first
  // item current without choosing it.
  const QList<QListWidgetItem*> chosen = validateList->selectedItems();
  if (!chosen.isEmpty()) {
    work_.validateVar = validateList->row(chosen.front()) + 1;
    readFloat(validateFromEdit, work_.validateMin);
    readFloat(validateToEdit, work_.validateMax);
  }
  // The tests run from the lowest limit to the highest, so the highest checked box decides: cbGood
  // and cbQuestionable together give 4. With no box checked the old limit stays.
  if (cbGood->isChecked()) work_.qualityLimit = 0;
  if (cbUnknown->isChecked()) work_.qualityLimit = 1;
  if (cbQuestionable->isChecked()) work_.qualityLimit = 4;
  if (cbAll->isChecked()) work_.qualityLimit = 8;
}

// Pairs the line edits with their fields through member pointers. Both retrieve() and
// updateControls() walk this table, so an entry added here is read and shown alike; the array size
// in the return type must grow with it.
std::array<selcriteriaDlg::IntField, 10> selcriteriaDlg::intFields() const {
  return {{{numberFromEdit, &SelectionCriteria::numberMin},
           {numberToEdit, &SelectionCriteria::numberMax},
           {bottomFromEdit, &SelectionCriteria::bottomDepthMin},
           {bottomToEdit, &SelectionCriteria::bottomDepthMax},
           {deepestFromEdit, &SelectionCriteria::deepestDepthMin},
           {deepestToEdit, &SelectionCriteria::deepestDepthMax},
           {dayFromEdit, &SelectionCriteria::dayMin},
           {dayToEdit, &SelectionCriteria::dayMax},
           {yearFromEdit, &SelectionCriteria::yearMin},
           {yearToEdit, &SelectionCriteria::yearMax}}};
}

std::array<selcriteriaDlg::FloatField, 4> selcriteriaDlg::boxFields() const {
  return {{{lonMinEdit, &SelectionCriteria::lonMin},
           {lonMaxEdit, &SelectionCriteria::lonMax},
           {latMinEdit, &SelectionCriteria::latMin},
           {latMaxEdit, &SelectionCriteria::latMax}}};
}

// retrieve() comes first so that text typed but not yet stored survives; updateControls() would
// otherwise overwrite it with the old values of work_.
template <typename Change>
void selcriteriaDlg::edit(Change change) {
  retrieve();
  change(work_);
  updateControls();
}

// Writes the terminator as well, so the type is always a string of one character.
void selcriteriaDlg::setType(char type) {
  work_.type[0] = type;
  work_.type[1] = '\0';
}

// The limit given here overrides the one retrieve() has just read from the boxes. Starting at 8,
// qfGood() ends with limit 0 and only cbGood checked.
void selcriteriaDlg::setQualityLimit(int limit) {
  edit([limit](SelectionCriteria& c) { c.qualityLimit = limit; });
}

void selcriteriaDlg::qfGood() { setQualityLimit(0); }
void selcriteriaDlg::qfUnknown() { setQualityLimit(1); }
void selcriteriaDlg::qfQuestionable() { setQualityLimit(4); }
void selcriteriaDlg::qfAll() { setQualityLimit(8); }

// The lambda ignores its argument because setType() writes to work_, the same object that edit()
// passes in.
void selcriteriaDlg::rbBottle() {
  edit([this](SelectionCriteria&) { setType('B'); });
}
void selcriteriaDlg::rbCTD() {
  edit([this](SelectionCriteria&) { setType('C'); });
}
void selcriteriaDlg::rbXBT() {
  edit([this](SelectionCriteria&) { setType('X'); });
}
void selcriteriaDlg::rbAnyType() {
  edit([this](SelectionCriteria&) { setType('*'); });
}

void selcriteriaDlg::setAllSeasons() {
  edit([](SelectionCriteria& c) { setSeason(c, Season::All); });
}
void selcriteriaDlg::setWinter() {
  edit([](SelectionCriteria& c) { setSeason(c, Season::Winter); });
}
void selcriteriaDlg::setSpring() {
  edit([](SelectionCriteria& c) { setSeason(c, Season::Spring); });
}
void selcriteriaDlg::setSummer() {
  edit([](SelectionCriteria& c) { setSeason(c, Season::Summer); });
}
void selcriteriaDlg::setFall() {
  edit([](SelectionCriteria& c) { setSeason(c, Season::Fall); });
}

// The qel:: prefix is needed: inside the class the plain name finds this slot, not the free
// function that takes the criteria.
void selcriteriaDlg::relaxNames() {
  edit([](SelectionCriteria& c) { qel::relaxNames(c); });
}
void selcriteriaDlg::relaxDate() {
  edit([](SelectionCriteria& c) { qel::relaxDate(c); });
}
void selcriteriaDlg::relaxAvailability() {
  edit([](SelectionCriteria& c) { qel::relaxAvailability(c); });
}
void selcriteriaDlg::relaxSampleSel() {
  edit([](SelectionCriteria& c) { relaxSampleSelection(c); });
}

// retrieve() fetches the variable number from the selected row, and the range is set only
// afterwards, so it replaces whatever the two edits held. The item argument is unused, which lets
// the selection handler and a click share this slot. With no variable chosen nothing changes.
void selcriteriaDlg::lbValidateVar(QListWidgetItem*) {
  retrieve();
  if (work_.validateVar < 1) return;
  work_.validateMin = 0.0f;
  work_.validateMax = 9999.0f;
  updateControls();
}

void selcriteriaDlg::domainMap() {
  if (!collection_ || !collection_->views()) return;
  const MapDomain domain = collection_->views()->mapDomain();
  work_.lonMin = domain.lonMin;
  work_.lonMax = domain.lonMax;
  work_.latMin = domain.latMin;
  work_.latMax = domain.latMax;
  work_.usePolygon = 0;
  updateControls();
}

// Qt passes -1 when the combo box has no current entry; that index is recorded but not sent to the
// map.
void selcriteriaDlg::cruiseChange(int index) {
  cruiseIndex_ = index;
  if (mapPicking_ && index != -1) markCruiseOnMap(index);
}

// The map mark is dropped before the null check, so it goes even without a collection. The
// comparison must come before the assignment, since it needs the old record. An OK without
// differences still gives result 1 but leaves the collection's record untouched, its own change
// flags included.
void selcriteriaDlg::processOK() {
  markCruiseOnMap(-1);
  if (!collection_) return;
  retrieve();
  RCollection& c = *collection_;
  const CriteriaChanges changes = compareCriteria(c.selection.criteria, work_);
  if (changes.station) work_.stationCriteriaChanged = 1;
  if (changes.sample) work_.sampleCriteriaChanged = 1;
  DlgParamBlock.result = 1;
  if (work_.stationCriteriaChanged == 1 || work_.sampleCriteriaChanged == 1) c.selection.criteria = work_;
}

// Picking on the map also confirms the dialog: the other edits are stored through processOK(), and
// the caller finds the choice in index together with result 1.
void selcriteriaDlg::chooseDomain(int choice) {
  DlgParamBlock.index = choice;
  processOK();
  accept();
}

void selcriteriaDlg::domainZoom() { chooseDomain(1); }
void selcriteriaDlg::domainPolygon() { chooseDomain(2); }

// Only the map mark needs undoing. The edits live in work_, and the result is still 0 from the
// constructor.
void selcriteriaDlg::processCancel() { markCruiseOnMap(-1); }

void selcriteriaDlg::processHelp() { showDialogHelp(kHelpTopic); }

}  // namespace qel
