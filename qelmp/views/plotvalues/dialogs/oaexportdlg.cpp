/*
 * Carries the identifier and the check box between the form and the shared DlgParamBlock.
 */
#include "qelmp/views/plotvalues/dialogs/oaexportdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <string>

#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

oaexportDlg::oaexportDlg(QWidget* parent) : oaexport(parent) {
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  LineEdit1->setText(platform::toQString(DlgParamBlock.text));
  CheckBox1->setChecked(false);
  // Starts as not confirmed: closing or cancelling the form leaves 0, which askExportIdentifier
  // takes as the end of the export.
  DlgParamBlock.result = 0;
}

void oaexportDlg::processOK() {
  const std::string id = platform::fromQString(LineEdit1->text());
  DlgParamBlock.setText(id);
  DlgParamBlock.mode = CheckBox1->isChecked() ? 1 : 0;
  DlgParamBlock.result = id.empty() ? 0 : 1;
}

}  // namespace qel
