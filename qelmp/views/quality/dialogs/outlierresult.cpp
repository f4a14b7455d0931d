/*
 * Shows the prepared text of an outlier search and offers two follow-up steps as check boxes. The
 * derived class takes the text from the shared DlgParamBlock when constructed and writes the state
 * of the boxes back when OK is clicked.
 */
#include "qelmp/views/quality/dialogs/outlierresult.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringLiteral>
#include <QWidget>

#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

outlierresult::outlierresult(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "outlierresult", modal, 300, 170, "Identifying Outliers");
  TextLabel1 = makeWidget<QLabel>(this, "TextLabel1", 20, 10, 260, 40);
  CBView = new QCheckBox(QStringLiteral("View Outlier List"), this);
  CBView->setObjectName("CBView");
  CBView->setGeometry(20, 60, 260, 24);
  CBInspect = new QCheckBox(QStringLiteral("Inspect and Edit Outliers"), this);
  CBInspect->setObjectName("CBInspect");
  CBInspect->setGeometry(20, 90, 260, 24);
  PushButton1 = makeOkButton(this, "PushButton1", 105, 130);
  // The boxes are read before accept closes the dialog, as Qt calls directly connected slots in
  // the order of connection.
  connect(PushButton1, &QPushButton::clicked, this, &outlierresult::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void outlierresult::processOK() { qWarning("outlierresult::processOK(): Not implemented yet!"); }

outlierresultDlg::outlierresultDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : outlierresult(parent, name, modal, flags) {
  TextLabel1->setText(platform::toQString(DlgParamBlock.text));
  CBView->setChecked(true);
  CBInspect->setChecked(false);
}

// No result field is set here; a dialog closed in another way leaves index and mode as the caller
// had them.
void outlierresultDlg::processOK() {
  DlgParamBlock.index = CBView->isChecked() ? 1 : 0;
  DlgParamBlock.mode = CBInspect->isChecked() ? 1 : 0;
}

}  // namespace qel
