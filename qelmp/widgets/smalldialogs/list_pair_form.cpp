#include "qelmp/widgets/smalldialogs/list_pair_form.h"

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

}  // namespace qel
