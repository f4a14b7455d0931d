/*
 * Builds a small form with a spin box and a check box, and a derived dialog that gives it
 * behaviour. The base constructor connects the signals to virtual slots, which the derived class
 * overrides. The answer goes into DlgParamBlock.
 */
#include "qelmp/mainwin/dialogs/bmresolution.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

bmresolution::bmresolution(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "bmresolution", modal, 280, 192, "Set Graphics Resolution");
  SpinBox1 = makeWidget<QSpinBox>(this, "SpinBox1", 60, 30, 90, 28);
  // The spin box clamps whatever is set to this range, so a screen of 600 dpi would be shown and
  // returned as 499.
  SpinBox1->setRange(30, 499);
  SpinBox1->setSingleStep(5);
  TextLabel1 = new QLabel(tr("dpi"), this);
  TextLabel1->setObjectName("TextLabel1");
  TextLabel1->setGeometry(160, 30, 60, 28);
  CheckBox1 = new QCheckBox(tr("Use Screen Resolution"), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(60, 80, 200, 24);
  buttonOk = makeOkButton(this, "buttonOk", 40, 140);
  buttonCancel = makeButton(this, "buttonCancel", "Cancel", 150, 140);
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonOk, &QPushButton::clicked, this, &bmresolution::processOK);
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(CheckBox1, &QCheckBox::stateChanged, this, &bmresolution::useScreenRes);
}

void bmresolution::useScreenRes() { qWarning("bmresolution::useScreenRes(): Not implemented yet!"); }
void bmresolution::processOK() { qWarning("bmresolution::processOK(): Not implemented yet!"); }

bmresolutionDlg::bmresolutionDlg(int screenDpi, QWidget* parent, const char* name, bool modal,
                                 Qt::WindowFlags flags)
    : bmresolution(parent, name, modal, flags), screenDpi_(screenDpi) {
  // Cleared first, so that leaving by Cancel reports 0.
  DlgParamBlock.result = 0;
  SpinBox1->setValue(screenDpi_);
  SpinBox1->setEnabled(false);
  // Checking the box would otherwise call useScreenRes, whose effect the two lines above already
  // have.
  const QSignalBlocker quiet(CheckBox1);
  CheckBox1->setChecked(true);
}

void bmresolutionDlg::useScreenRes() {
  if (CheckBox1->isChecked()) {
    SpinBox1->setValue(screenDpi_);
    SpinBox1->setEnabled(false);
  } else {
    // The number shown stays as the starting point for the user's own value.
    SpinBox1->setEnabled(true);
  }
}

void bmresolutionDlg::processOK() {
  DlgParamBlock.result = 1;
  DlgParamBlock.index = SpinBox1->value();
}

}  // namespace qel
