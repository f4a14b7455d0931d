/*
 * Asks what to do with one value and returns the answer in the shared DlgParamBlock: the radio
 * buttons set index, the push buttons set result. The base class builds the form and connects its
 * buttons to virtual slots, which the derived class overrides. Caption and index must be set
 * before construction, since the constructor reads them; it also sets result to 0, which Cancel
 * leaves as it is.
 */
#include "qelmp/views/quality/dialogs/outlieraction.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// The id is the action number stored in DlgParamBlock.index, so the ids must stay in step with the
// numbers passed to choose.
QRadioButton* makeActionButton(QWidget* parent, QButtonGroup* group, const char* name, const char* text, int id,
                               int y) {
  auto* button = new QRadioButton(QString::fromLatin1(text), parent);
  button->setObjectName(name);
  button->setGeometry(20, y, 250, 24);
  group->addButton(button, id);
  return button;
}

}  // namespace

outlieraction::outlieraction(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "outlieraction", modal, 420, 190, "Form1");
  actions_ = new QButtonGroup(this);
  RBUnchanged = makeActionButton(this, actions_, "RBUnchanged", "Leave Unchanged", 0, 15);
  RBQuestionable = makeActionButton(this, actions_, "RBQuestionable", "Flag as 'Questionable'", 1, 45);
  RBBad = makeActionButton(this, actions_, "RBBad", "Flag as 'Bad'", 2, 75);
  RBDelete = makeActionButton(this, actions_, "RBDelete", "Delete Value", 3, 105);
  PBApply = makeButton(this, "PBApply", "Apply", 10, 150);
  PBApply->setDefault(true);
  PBApplyToAll = makeButton(this, "PBApplyToAll", "Apply to All", 110, 150);
  PBKeep = makeButton(this, "PBKeep", "Keep", 210, 150);
  PBCancel = makeButton(this, "PBCancel", "Cancel", 310, 150);
  connect(RBUnchanged, &QRadioButton::clicked, this, &outlieraction::processUnchaged);
  connect(RBQuestionable, &QRadioButton::clicked, this, &outlieraction::processQuestionable);
  connect(RBBad, &QRadioButton::clicked, this, &outlieraction::processBad);
  connect(RBDelete, &QRadioButton::clicked, this, &outlieraction::processDelete);
  // accept comes first here, yet processApply still runs within the same click, before a modal
  // event loop returns to its caller.
  connect(PBApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(PBApply, &QPushButton::clicked, this, &outlieraction::processApply);
  connect(PBApplyToAll, &QPushButton::clicked, this, &outlieraction::processApplyToAll);
  connect(PBApplyToAll, &QPushButton::clicked, this, &QDialog::accept);
  connect(PBKeep, &QPushButton::clicked, this, &outlieraction::processKeep);
  connect(PBKeep, &QPushButton::clicked, this, &QDialog::accept);
  connect(PBCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// These bodies run only if the base class is used by itself; outlieractionDlg overrides each of
// them.
void outlieraction::processDelete() { qWarning("outlieraction::processDelete(): Not implemented yet!"); }
void outlieraction::processApply() { qWarning("outlieraction::processApply(): Not implemented yet!"); }
void outlieraction::processApplyToAll() { qWarning("outlieraction::processApplyToAll(): Not implemented yet!"); }
void outlieraction::processBad() { qWarning("outlieraction::processBad(): Not implemented yet!"); }
void outlieraction::processKeep() { qWarning("outlieraction::processKeep(): Not implemented yet!"); }
void outlieraction::processQuestionable() { qWarning("outlieraction::processQuestionable(): Not implemented yet!"); }
void outlieraction::processUnchaged() { qWarning("outlieraction::processUnchaged(): Not implemented yet!"); }

outlieractionDlg::outlieractionDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : outlieraction(parent, name, modal, flags) {
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  DlgParamBlock.result = 0;
  // button returns null for an index without a radio button, and then none is preset.
  if (QAbstractButton* shown = actions_->button(DlgParamBlock.index)) shown->setChecked(true);
}

// index follows the clicks at once, so it may have changed even when the dialog is cancelled; a
// caller must look at result first. setChecked does not emit clicked, so the slots are not called
// again from here.
void outlieractionDlg::choose(int action) {
  DlgParamBlock.index = action;
  actions_->button(action)->setChecked(true);
}

void outlieractionDlg::processUnchaged() { choose(0); }
void outlieractionDlg::processQuestionable() { choose(1); }
void outlieractionDlg::processBad() { choose(2); }
void outlieractionDlg::processDelete() { choose(3); }
void outlieractionDlg::processApply() { DlgParamBlock.result = 1; }
void outlieractionDlg::processApplyToAll() { DlgParamBlock.result = 2; }
// The negative value keeps Keep apart from Cancel, and a test for result > 0 finds just the two
// Apply buttons.
void outlieractionDlg::processKeep() { DlgParamBlock.result = -1; }

}  // namespace qel
