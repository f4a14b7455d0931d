/*
 * Builds the form of a selection dialog with five tab pages and wires its controls to virtual
 * slots. The constructor creates the tab widget, lets each build method make one page and store
 * the widgets in the public members, adds the button row and then connects everything. The form
 * fills in no lists or initial values. The slot bodies here only write a message with qWarning;
 * since the slots are virtual, an override in a derived class is what a control reaches.
 */
#include "qelmp/collection/dialogs/selcriteria.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <tuple>
#include <utility>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// A row "caption from - to" of a grid.
std::pair<QLineEdit*, QLineEdit*> rangeRow(QGridLayout* grid, int row, const char* caption, const char* fromName,
                                           const char* toName) {
  // The new widgets become children of the widget the grid is installed on, so the grid must be
  // constructed with its parent before a row is added; parentWidget() is null otherwise.
  QWidget* parent = grid->parentWidget();
  QLineEdit* from = makeNamedWidget<QLineEdit>(parent, fromName);
  QLineEdit* to = makeNamedWidget<QLineEdit>(parent, toName);
  // A row takes four columns: caption, first field, dash, second field. Other controls in these
  // grids start at column 1 and span three columns to line up with it.
  grid->addWidget(new QLabel(caption, parent), row, 0);
  grid->addWidget(from, row, 1);
  grid->addWidget(new QLabel("-", parent), row, 2);
  grid->addWidget(to, row, 3);
  return {from, to};
}

// The object name is for finding the widget in code, the title is the visible tab text. The tab
// widget takes ownership of the page.
QWidget* page(QTabWidget* tabs, const char* name, const char* title) {
  auto* widget = new QWidget(tabs);
  widget->setObjectName(name);
  tabs->addTab(widget, title);
  return widget;
}

// The parent matters here: Qt makes radio buttons with the same parent exclude one another, which
// is what ties the four type buttons together.
QRadioButton* namedRadio(QWidget* parent, const char* name, const char* text) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(name);
  return button;
}

// Check boxes are independent of each other whatever their parent, so several months or quality
// classes can be checked at once.
QCheckBox* namedCheck(QWidget* parent, const char* name, const char* text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

selcriteria::selcriteria(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "selcriteria", "Selection Criteria");
  resize(528, 372);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  tabWidget = new QTabWidget(this);
  tabWidget->setObjectName("tabWidget");
  layout->addWidget(tabWidget);
  // Each build method adds its page to tabWidget, which must therefore exist by now, and the order
  // of the calls is the order of the tabs.
  buildNamePage();
  buildDatePage();
  buildDomainPage();
  buildAvailabilityPage();
  buildSamplePage();
  buttonHelp = namedButton(this, "buttonHelp", "&Help");
  buttonOk = namedButton(this, "buttonOk", "&OK");
  buttonOk->setDefault(true);
  buttonCancel = namedButton(this, "buttonCancel", "&Cancel");
  layout->addLayout(buttonRow({buttonHelp}, {buttonOk, buttonCancel}));
  // Comes last because it dereferences nearly every control, and the pointers hold no usable value
  // until the build methods and the lines above have set them.
  connectControls();
}

void selcriteria::buildNamePage() {
  SelCritName = page(tabWidget, "SelCritName", "Name/Range");
  auto* layout = new QVBoxLayout(SelCritName);
  auto* names = new QGroupBox("Name", SelCritName);
  auto* grid = new QGridLayout(names);
  cruiseCombo = new QComboBox(names);
  cruiseCombo->setObjectName("cruiseCombo");
  // Editable, so a label can be typed as well as picked; the list of labels is empty at this
  // point.
  cruiseCombo->setEditable(true);
  grid->addWidget(new QLabel("Cruise Label:", names), 0, 0);
  grid->addWidget(cruiseCombo, 0, 1, 1, 3);
  // rangeRow returns the left field first, so the "from" member has to come first in std::tie.
  std::tie(labelFromEdit, labelToEdit) = rangeRow(grid, 1, "Station Label:", "labelFromEdit", "labelToEdit");
  // Created without a parent; addLayout below hands it over to the grid.
  auto* types = new QHBoxLayout;
  bottleButton = namedRadio(names, "bottleButton", "Bottle");
  ctdButton = namedRadio(names, "ctdButton", "CTD");
  xbtButton = namedRadio(names, "xbtButton", "XBT");
  anyTypeButton = namedRadio(names, "anyTypeButton", "Any");
  for (QRadioButton* b : {bottleButton, ctdButton, xbtButton, anyTypeButton}) types->addWidget(b);
  grid->addWidget(new QLabel("Type:", names), 2, 0);
  grid->addLayout(types, 2, 1, 1, 3);
  layout->addWidget(names);
  auto* ranges = new QGroupBox("Range", SelCritName);
  // A grid of its own, so the row numbers start at 0 again and the fields become children of this
  // group box.
  auto* rangeGrid = new QGridLayout(ranges);
  std::tie(numberFromEdit, numberToEdit) =
      rangeRow(rangeGrid, 0, "Internal Seq. No.:", "numberFromEdit", "numberToEdit");
  std::tie(bottomFromEdit, bottomToEdit) = rangeRow(rangeGrid, 1, "Bottom Depth:", "bottomFromEdit", "bottomToEdit");
  std::tie(deepestFromEdit, deepestToEdit) =
      rangeRow(rangeGrid, 2, "Deepest Depth:", "deepestFromEdit", "deepestToEdit");
  layout->addWidget(ranges);
  relaxNamesButton = namedButton(SelCritName, "relaxNamesButton", "Relax Criteria");
  layout->addLayout(buttonRow({}, {relaxNamesButton}));
}

void selcriteria::buildDatePage() {
  SelCritDate = page(tabWidget, "SelCritDate", "Date/Time");
  auto* grid = new QGridLayout(SelCritDate);
  std::tie(dayFromEdit, dayToEdit) = rangeRow(grid, 0, "Day:", "dayFromEdit", "dayToEdit");
  // Each name serves as both object name and caption, and its position is the index into
  // monthBoxes: 0 is "Jan", 11 is "Dec".
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto* months = new QGridLayout;
  for (int m = 0; m < 12; ++m) {
    monthBoxes[static_cast<size_t>(m)] = namedCheck(SelCritDate, kMonths[m], kMonths[m]);
    // Two rows of six: for August m is 7, so 7 / 6 = 1 and 7 % 6 = 1 put it in the second row,
    // second column.
    months->addWidget(monthBoxes[static_cast<size_t>(m)], m / 6, m % 6);
  }
  grid->addWidget(new QLabel("Month:", SelCritDate), 1, 0);
  grid->addLayout(months, 1, 1, 1, 3);
  auto* seasons = new QHBoxLayout;
  springButton = namedButton(SelCritDate, "springButton", "Spring");
  summerButton = namedButton(SelCritDate, "summerButton", "Summer");
  fallButton = namedButton(SelCritDate, "fallButton", "Fall");
  winterButton = namedButton(SelCritDate, "winterButton", "Winter");
  allSeasonsButton = namedButton(SelCritDate, "allSeasonsButton", "All");
  // Seasons are plain push buttons without a state of their own; on this page a choice of months
  // can only be held by the month boxes.
  for (QPushButton* b : {springButton, summerButton, fallButton, winterButton, allSeasonsButton}) seasons->addWidget(b);
  grid->addWidget(new QLabel("Season:", SelCritDate), 2, 0);
  grid->addLayout(seasons, 2, 1, 1, 3);
  std::tie(yearFromEdit, yearToEdit) = rangeRow(grid, 3, "Year:", "yearFromEdit", "yearToEdit");
  relaxDateButton = namedButton(SelCritDate, "relaxDateButton", "Relax Criteria");
  // Spans all four columns that rangeRow uses.
  grid->addLayout(buttonRow({}, {relaxDateButton}), 4, 0, 1, 4);
}

void selcriteria::buildDomainPage() {
  SelCritDomain = page(tabWidget, "SelCritDomain", "Domain");
  auto* layout = new QVBoxLayout(SelCritDomain);
  zoomButton = namedButton(SelCritDomain, "zoomButton", "Zoom");
  mapDomainButton = namedButton(SelCritDomain, "mapDomainButton", "Map Domain");
  polygonButton = namedButton(SelCritDomain, "polygonButton", "Polygon");
  layout->addLayout(buttonRow({zoomButton, mapDomainButton, polygonButton}, {}));
  auto* box = new QGroupBox("Valid Map Domain", SelCritDomain);
  auto* grid = new QGridLayout(box);
  // Each entry pairs a caption with the address of the member that is to receive the field, which
  // lets one loop set four separate members.
  const std::pair<const char*, QLineEdit**> edges[4] = {
      {"lonMin: ", &lonMinEdit}, {"lonMax: ", &lonMaxEdit}, {"latMin: ", &latMinEdit}, {"latMax: ", &latMaxEdit}};
  // Must stay in the same order as edges, since the loop uses one index for both.
  static const char* const kNames[4] = {"lonMinEdit", "lonMaxEdit", "latMinEdit", "latMaxEdit"};
  for (int i = 0; i < 4; ++i) {
    *edges[i].second = makeNamedWidget<QLineEdit>(box, kNames[i]);
    // Caption and field take neighbouring columns: i = 3 (latMax) gives row 1, caption column 2
    // and field column 3. Longitudes thus fill the first row and latitudes the second.
    grid->addWidget(new QLabel(edges[i].first, box), i / 2, 2 * (i % 2));
    grid->addWidget(*edges[i].second, i / 2, 2 * (i % 2) + 1);
  }
  layout->addWidget(box);
  // Takes up the spare height, so that the box keeps to the top of the page.
  layout->addStretch();
}

void selcriteria::buildAvailabilityPage() {
  SelCritAvailability = page(tabWidget, "SelCritAvailability", "Availability");
  auto* layout = new QVBoxLayout(SelCritAvailability);
  auto* box = new QGroupBox("Required Variables", SelCritAvailability);
  auto* boxLayout = new QVBoxLayout(box);
  requiredList = new QListWidget(box);
  requiredList->setObjectName("requiredList");
  // Lets several variables be chosen with Ctrl or Shift. The list on the sample page keeps Qt's
  // default of a single selection.
  requiredList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  boxLayout->addWidget(requiredList);
  layout->addWidget(box);
  noneRequiredButton = namedButton(SelCritAvailability, "noneRequiredButton", "None Required");
  layout->addLayout(buttonRow({}, {noneRequiredButton}));
}

void selcriteria::buildSamplePage() {
  SelCritSample = page(tabWidget, "SelCritSample", "Sample Selection");
  auto* layout = new QHBoxLayout(SelCritSample);
  auto* validate = new QGroupBox("Validate Variable", SelCritSample);
  auto* grid = new QGridLayout(validate);
  validateList = new QListWidget(validate);
  validateList->setObjectName("validateList");
  // Spans the four columns of the range row placed below it.
  grid->addWidget(validateList, 0, 0, 1, 4);
  std::tie(validateFromEdit, validateToEdit) = rangeRow(grid, 1, "Range:", "validateFromEdit", "validateToEdit");
  layout->addWidget(validate);
  auto* right = new QVBoxLayout;
  auto* quality = new QGroupBox("Data Quality Filter", SelCritSample);
  auto* qualityLayout = new QVBoxLayout(quality);
  cbGood = namedCheck(quality, "cbGood", "Good");
  cbUnknown = namedCheck(quality, "cbUnknown", "Unknown");
  cbQuestionable = namedCheck(quality, "cbQuestionable", "Questionable");
  // An ordinary check box like the other three: checking it does not change them unless a slot
  // does so.
  cbAll = namedCheck(quality, "cbAll", "All");
  for (QCheckBox* b : {cbGood, cbUnknown, cbQuestionable, cbAll}) qualityLayout->addWidget(b);
  right->addWidget(quality);
  relaxSampleButton = namedButton(SelCritSample, "relaxSampleButton", "Relax Criteria");
  // The stretch between filter and button pushes the button to the bottom of the right-hand
  // column.
  right->addStretch();
  right->addWidget(relaxSampleButton);
  layout->addLayout(right);
}

// The connections name this class's slots, but the call is dispatched virtually when the signal
// arrives, so overrides run although the connecting is done in the base constructor. It is meant
// to run once, as a second call would make each slot run twice.
void selcriteria::connectControls() {
  connect(buttonHelp, &QPushButton::clicked, this, &selcriteria::processHelp);
  // Slots run in the order they were connected, so processOK can still work with the open dialog
  // before accept closes it. accept follows in any case: returning early from processOK does not
  // keep the dialog open.
  connect(buttonOk, &QPushButton::clicked, this, &selcriteria::processOK);
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  // The order is reversed for Cancel: the dialog is already hidden and its result is Rejected when
  // processCancel runs.
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(buttonCancel, &QPushButton::clicked, this, &selcriteria::processCancel);
  connect(relaxNamesButton, &QPushButton::clicked, this, &selcriteria::relaxNames);
  connect(relaxDateButton, &QPushButton::clicked, this, &selcriteria::relaxDate);
  connect(relaxSampleButton, &QPushButton::clicked, this, &selcriteria::relaxSampleSel);
  // clicked is sent for user actions and not for setChecked, so code can preset the buttons
  // without running these slots. The same holds for the quality boxes below.
  connect(bottleButton, &QRadioButton::clicked, this, &selcriteria::rbBottle);
  connect(ctdButton, &QRadioButton::clicked, this, &selcriteria::rbCTD);
  connect(xbtButton, &QRadioButton::clicked, this, &selcriteria::rbXBT);
  connect(anyTypeButton, &QRadioButton::clicked, this, &selcriteria::rbAnyType);
  // From here to the None Required button the slots react to pressed, as soon as the mouse button
  // goes down, not after a complete click.
  connect(springButton, &QPushButton::pressed, this, &selcriteria::setSpring);
  connect(summerButton, &QPushButton::pressed, this, &selcriteria::setSummer);
  connect(fallButton, &QPushButton::pressed, this, &selcriteria::setFall);
  connect(winterButton, &QPushButton::pressed, this, &selcriteria::setWinter);
  connect(allSeasonsButton, &QPushButton::pressed, this, &selcriteria::setAllSeasons);
  connect(zoomButton, &QPushButton::pressed, this, &selcriteria::domainZoom);
  connect(mapDomainButton, &QPushButton::pressed, this, &selcriteria::domainMap);
  connect(polygonButton, &QPushButton::pressed, this, &selcriteria::domainPolygon);
  connect(noneRequiredButton, &QPushButton::pressed, this, &selcriteria::relaxAvailability);
  // Sent for mouse clicks on an item; moving through the list with the arrow keys does not trigger
  // it.
  connect(validateList, &QListWidget::itemClicked, this, &selcriteria::lbValidateVar);
  connect(cbGood, &QCheckBox::clicked, this, &selcriteria::qfGood);
  connect(cbUnknown, &QCheckBox::clicked, this, &selcriteria::qfUnknown);
  connect(cbQuestionable, &QCheckBox::clicked, this, &selcriteria::qfQuestionable);
  connect(cbAll, &QCheckBox::clicked, this, &selcriteria::qfAll);
  // Sent when the user picks an entry, even the one already current, but not when code changes the
  // index.
  connect(cruiseCombo, &QComboBox::activated, this, &selcriteria::cruiseChange);
}

void selcriteria::domainMap() { qWarning("selcriteria::domainMap(): Not implemented yet!"); }
void selcriteria::domainPolygon() { qWarning("selcriteria::domainPolygon(): Not implemented yet!"); }
void selcriteria::domainZoom() { qWarning("selcriteria::domainZoom(): Not implemented yet!"); }
// The item is the one clicked in validateList; it stays unnamed because the body does not use it.
void selcriteria::lbValidateVar(QListWidgetItem*) { qWarning("selcriteria::lbValidateVar(): Not implemented yet!"); }
// The argument is the position of the picked entry in cruiseCombo, not its text.
void selcriteria::cruiseChange(int) { qWarning("selcriteria::cruiseChange(): Not implemented yet!"); }
void selcriteria::processCancel() { qWarning("selcriteria::processCancel(): Not implemented yet!"); }
void selcriteria::processHelp() { qWarning("selcriteria::processHelp(): Not implemented yet!"); }
void selcriteria::processOK() { qWarning("selcriteria::processOK(): Not implemented yet!"); }
void selcriteria::qfAll() { qWarning("selcriteria::qfAll(): Not implemented yet!"); }
void selcriteria::qfGood() { qWarning("selcriteria::qfGood(): Not implemented yet!"); }
void selcriteria::qfQuestionable() { qWarning("selcriteria::qfQuestionable(): Not implemented yet!"); }
void selcriteria::qfUnknown() { qWarning("selcriteria::qfUnknown(): Not implemented yet!"); }
void selcriteria::rbAnyType() { qWarning("selcriteria::rbAnyType(): Not implemented yet!"); }
void selcriteria::rbBottle() { qWarning("selcriteria::rbBottle(): Not implemented yet!"); }
void selcriteria::rbCTD() { qWarning("selcriteria::rbCTD(): Not implemented yet!"); }
void selcriteria::rbXBT() { qWarning("selcriteria::rbXBT(): Not implemented yet!"); }
void selcriteria::relaxAvailability() { qWarning("selcriteria::relaxAvailability(): Not implemented yet!"); }
void selcriteria::relaxDate() { qWarning("selcriteria::relaxDate(): Not implemented yet!"); }
void selcriteria::relaxNames() { qWarning("selcriteria::relaxNames(): Not implemented yet!"); }
void selcriteria::relaxSampleSel() { qWarning("selcriteria::relaxSampleSel(): Not implemented yet!"); }
void selcriteria::setAllSeasons() { qWarning("selcriteria::setAllSeasons(): Not implemented yet!"); }
void selcriteria::setFall() { qWarning("selcriteria::setFall(): Not implemented yet!"); }
void selcriteria::setSpring() { qWarning("selcriteria::setSpring(): Not implemented yet!"); }
void selcriteria::setSummer() { qWarning("selcriteria::setSummer(): Not implemented yet!"); }
void selcriteria::setWinter() { qWarning("selcriteria::setWinter(): Not implemented yet!"); }

}  // namespace qel
