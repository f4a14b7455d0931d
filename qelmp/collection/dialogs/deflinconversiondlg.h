#pragma once
// The linear conversion Y = a * X + b. DlgParamBlock in: caption. Out:
// result 1 with fval1 = a and fval2 = b when both numbers were read.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class deflinconversionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit deflinconversionDlg(QWidget* parent = nullptr);

  QLabel* TextLabel1;
  QLineEdit* LineEdit1;  // a
  QLineEdit* LineEdit2;  // b
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  void processOK();
};

}  // namespace qel
