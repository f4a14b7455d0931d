#pragma once
// The one-line text entry: caption and initial text from the dialog
// parameter block, the edited text back into it on OK.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class smpledit : public QDialog {
  Q_OBJECT

 public:
  smpledit(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QLineEdit* LineEdit1;
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
};

// Inputs: DlgParamBlock.caption and .text. Outputs: .text (only after OK)
// and .result (1 OK, 0 otherwise).
class smpleditDlg : public smpledit {
  Q_OBJECT

 public:
  smpleditDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

 public slots:
  void processOK() override;
};

}  // namespace qel
