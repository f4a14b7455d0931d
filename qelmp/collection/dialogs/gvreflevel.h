#pragma once
// Form of the reference level dialog: a variable and a value of it.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class gvreflevel : public QDialog {
  Q_OBJECT

 public:
  explicit gvreflevel(QWidget* parent = nullptr);

  QLabel* TextLabel1;
  QComboBox* ComboBox1;  // variables
  QLabel* TextLabel2;
  QLineEdit* LineEdit1;  // value
  QPushButton* PushButton1;  // Help
  QPushButton* PushButton2;  // OK
  QPushButton* PushButton3;  // Cancel

 public slots:
  virtual void processCB(int position);
  virtual void processHelp();
  virtual void processOK();
};

}  // namespace qel
