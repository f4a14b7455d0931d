#pragma once
// The one-line text entry. DlgParamBlock in: caption (the prompt), text (the
// initial text). Out: result 1 and text = the edited text on OK; result 0 on
// Cancel.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qel {

class smpleditDlg : public QDialog {
  Q_OBJECT

 public:
  explicit smpleditDlg(QWidget* parent = nullptr);

  QLineEdit* LineEdit1;
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  void processOK();
};

}  // namespace qel
