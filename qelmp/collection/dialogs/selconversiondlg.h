#pragma once
// The list of conversions to choose from. DlgParamBlock in: ptr1 the
// VarConversion records, mode their number, index the entry preselected,
// caption. Out: result 1 with index = the chosen entry on OK, else result 0.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace qel {

class selconversionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit selconversionDlg(QWidget* parent = nullptr);

  QListWidget* ListBox1;
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  void processOK();
};

}  // namespace qel
