/*
 * Edits one line of text held in the shared parameter block. The constructor copies caption and
 * text into the widgets, and processOK copies the text back, so the block has to be filled before
 * construction and keeps its text until then.
 */
#include "qelmp/widgets/smalldialogs/smpledit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <tuple>

#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

smpledit::smpledit(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "smpledit", modal, 419, 113, "Form1");
  LineEdit1 = makeWidget<QLineEdit>(this, "LineEdit1", 10, 20, 399, 24);
  LineEdit1->setMaxLength(255);  // the parameter block holds no more
  std::tie(PushButton1, PushButton2) = makeOkCancelButtons(this, {"PushButton1", 110}, {"PushButton2", 220}, 70);
}

void smpledit::processOK() { qWarning("smpledit::processOK(): Not implemented yet!"); }

smpleditDlg::smpleditDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : smpledit(parent, name, modal, flags) {
  // Cleared first, so that a dialog left without processOK does not report the result of an
  // earlier one.
  DlgParamBlock.result = 0;
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  LineEdit1->setText(platform::toQString(DlgParamBlock.text));
}

void smpleditDlg::processOK() {
  DlgParamBlock.setText(platform::fromQString(LineEdit1->text()));
  DlgParamBlock.result = 1;
}

}  // namespace qel
