/*
 * Routes the buttons and lists of a list-pair dialog to virtual slots; the versions here only
 * warn, and a derived dialog overrides those it uses. makePanes builds both panes and the button
 * row, keeps the widgets in the members and then passes them to the three connect methods. A
 * double click in a list ends in the same slot as the button of its pane.
 */
#include "qelmp/widgets/smalldialogs/list_pair_form.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

void ListPairForm::processAdd() { warnNotImplemented(*this, "processAdd"); }
void ListPairForm::processDelete() { warnNotImplemented(*this, "processDelete"); }
void ListPairForm::processHelp() { warnNotImplemented(*this, "processHelp"); }
void ListPairForm::processLBChoices() { warnNotImplemented(*this, "processLBChoices"); }
void ListPairForm::processLBDefined() { warnNotImplemented(*this, "processLBDefined"); }
void ListPairForm::processOK() { warnNotImplemented(*this, "processOK"); }

void ListPairForm::connectButtons(QPushButton* ok, QPushButton* cancel, QPushButton* help, QPushButton* add,
                                  QPushButton* remove) {
  connect(ok, &QPushButton::clicked, this, &ListPairForm::processOK);
  // Qt runs the slots of a signal in the order of their connection, so processOK has read the
  // widgets and stored its results before accept closes the dialog. accept follows whatever
  // processOK did.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &ListPairForm::processHelp);
  connect(add, &QPushButton::clicked, this, &ListPairForm::processAdd);
  connect(remove, &QPushButton::clicked, this, &ListPairForm::processDelete);
}

void ListPairForm::connectChoices(QListWidget* choices) {
  connect(choices, &QListWidget::itemSelectionChanged, this, &ListPairForm::processLBChoices);
  connect(choices, &QListWidget::itemDoubleClicked, this, &ListPairForm::processAdd);
}

void ListPairForm::connectDefined(QListWidget* defined) {
  connect(defined, &QListWidget::itemSelectionChanged, this, &ListPairForm::processLBDefined);
  connect(defined, &QListWidget::itemDoubleClicked, this, &ListPairForm::processDelete);
}

void ListPanesForm::makePanes(bool choicesLeft, int w, int rightX, int okX) {
  const auto makeChoices = [&](int x) {
    const ListPane pane = makeListPane(this, "Choices", "Add", x, 10, w);
    ChoicesGroup = pane.group;
    Choices = pane.list;
    AddButton = pane.button;
  };
  const auto makeDefined = [&](int x) {
    const ListPane pane = makeListPane(this, "Already Defined", "Delete", x, 10, w);
    AlreadyDefined = pane.group;
    Defined = pane.list;
    DeleteButton = pane.button;
  };
  // The left pane is made first, so that the tab order runs from left to right.
  if (choicesLeft) {
    makeChoices(10);
    makeDefined(rightX);
  } else {
    makeDefined(10);
    makeChoices(rightX);
  }
  OKButton = makeOkButton(this, "OK", okX, 312);
  // With okX 100, OK stands at 100, Cancel at 210 and Help at 320.
  CancelButton = makeButton(this, "Cancel", "Cancel", okX + 110, 312);
  HelpButton = makeButton(this, "Help", "Help", okX + 220, 312);
  // The member pointers have no initial value, so the wiring has to wait until both panes and the
  // row are made.
  connectButtons(OKButton, CancelButton, HelpButton, AddButton, DeleteButton);
  connectChoices(Choices);
  connectDefined(Defined);
}

}  // namespace qel
