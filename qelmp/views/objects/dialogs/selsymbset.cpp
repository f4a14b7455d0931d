/*
 * Lays out a dialog for choosing symbol sets: the selected ones on the left, lists of cruises,
 * stations and samples on the right, and buttons between them for moving entries across. The
 * constructor builds everything and connects each button and list to a slot of its own. OK and
 * Cancel also end the dialog through accept and reject.
 */
#include "qelmp/views/objects/dialogs/selsymbset.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// Every list starts with the single entry "New Item", so code that fills one has to clear it first
// if only its own rows are to show.
QListWidget* choiceList(QWidget* parent, const char* name, QAbstractItemView::SelectionMode mode) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setSelectionMode(mode);
  list->addItem("New Item");
  return list;
}

// Unlike formLabel, this keeps the default left alignment, which suits a heading that stands above
// its list.
QLabel* heading(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

selsymbset::selsymbset(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "selsymbset", "Symbol Set - Selection");
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  GroupBox1 = new QGroupBox(tr("Selected"), this);
  GroupBox1->setObjectName("GroupBox1");
  // One selected entry can be marked at a time, while the lists of choices use extended selection,
  // where Ctrl and Shift mark several.
  LBSelected = choiceList(GroupBox1, "LBSelected", QAbstractItemView::SingleSelection);
  (new QVBoxLayout(GroupBox1))->addWidget(LBSelected);
  columns->addWidget(GroupBox1);
  auto* moves = new QVBoxLayout;
  PBAdd = namedButton(this, "PBAdd", "<<");
  PBRemove = namedButton(this, "PBRemove", ">>");
  // Equal stretches above and below keep the two buttons centred vertically beside the lists.
  moves->addStretch();
  moves->addWidget(PBAdd);
  moves->addWidget(PBRemove);
  moves->addStretch();
  columns->addLayout(moves);
  GroupBox2 = new QGroupBox(tr("Choices"), this);
  GroupBox2->setObjectName("GroupBox2");
  auto* choices = new QGridLayout(GroupBox2);
  TextLabel1 = heading(GroupBox2, "TextLabel1", "Cruises");
  TextLabel2 = heading(GroupBox2, "TextLabel2", "Samples");
  TextLabel3 = heading(GroupBox2, "TextLabel3", "Stations");
  // Qt's default tab order follows the order of creation, so focus goes from cruises to stations
  // to samples.
  LBCruises = choiceList(GroupBox2, "LBCruises", QAbstractItemView::ExtendedSelection);
  LBStations = choiceList(GroupBox2, "LBStations", QAbstractItemView::ExtendedSelection);
  LBSamples = choiceList(GroupBox2, "LBSamples", QAbstractItemView::ExtendedSelection);
  choices->addWidget(TextLabel1, 0, 0);
  choices->addWidget(LBCruises, 1, 0);
  choices->addWidget(TextLabel3, 2, 0);
  choices->addWidget(LBStations, 3, 0);
  choices->addWidget(TextLabel2, 0, 1);
  // The samples list starts in row 1 and spans three rows, 1 to 3, so it reaches down beside the
  // cruises list, the stations heading and the stations list.
  choices->addWidget(LBSamples, 1, 1, 3, 1);
  columns->addWidget(GroupBox2);
  layout->addLayout(columns);
  PushButton7 = namedButton(this, "PushButton7", "OK");
  PushButton7_2 = namedButton(this, "PushButton7_2", "Cancel");
  layout->addLayout(buttonRow({PushButton7}, {PushButton7_2}));

  // accept is connected before processOK and therefore runs first. A caller waiting in exec()
  // continues only after both, but processOK already finds the dialog hidden and its result set.
  connect(PushButton7, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton7, &QPushButton::clicked, this, &selsymbset::processOK);
  connect(PushButton7_2, &QPushButton::clicked, this, &QDialog::reject);
  connect(PBAdd, &QPushButton::clicked, this, &selsymbset::processAdd);
  connect(PBRemove, &QPushButton::clicked, this, &selsymbset::processRemove);
  // itemClicked comes from mouse clicks only; moving through a list with the keyboard does not
  // call these slots. They do not receive the clicked item and must read the selection from the
  // list.
  connect(LBCruises, &QListWidget::itemClicked, this, &selsymbset::selCruises);
  connect(LBStations, &QListWidget::itemClicked, this, &selsymbset::selStations);
  connect(LBSamples, &QListWidget::itemClicked, this, &selsymbset::selSamples);
  connect(LBSelected, &QListWidget::itemClicked, this, &selsymbset::selSelected);
}

void selsymbset::processAdd() { qWarning("selsymbset::processAdd(): Not implemented yet!"); }
void selsymbset::processOK() { qWarning("selsymbset::processOK(): Not implemented yet!"); }
void selsymbset::processRemove() { qWarning("selsymbset::processRemove(): Not implemented yet!"); }
void selsymbset::selCruises() { qWarning("selsymbset::selCruises(): Not implemented yet!"); }
void selsymbset::selSamples() { qWarning("selsymbset::selSamples(): Not implemented yet!"); }
void selsymbset::selSelected() { qWarning("selsymbset::selSelected(): Not implemented yet!"); }
void selsymbset::selStations() { qWarning("selsymbset::selStations(): Not implemented yet!"); }

}  // namespace qel
