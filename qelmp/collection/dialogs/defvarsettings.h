#pragma once
// Form of the variables settings dialog: label, display range, print format
// and display position of each variable.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class defvarsettings : public QDialog {
  Q_OBJECT

 public:
  explicit defvarsettings(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;
  QLabel* TextLabel1;
  QLabel* TextLabel1_2;
  QComboBox* ComboBox1;  // variables
  QLabel* TextLabel1_2_2;
  QLineEdit* LineEdit1;  // label
  QLabel* TextLabel1_2_3;
  QLineEdit* LineEdit2;  // minimum
  QLabel* TextLabel1_2_4;
  QLineEdit* LineEdit3;  // maximum
  QLabel* TextLabel1_2_5;
  QSpinBox* SpinBox1;  // width
  QLabel* TextLabel3;
  QSpinBox* SpinBox2;  // decimals
  QLabel* TextLabel1_2_6;
  QComboBox* ComboBox2;  // positions
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QPushButton* PushButton3;  // Help

 public slots:
  virtual void newPosition(int position);
  virtual void processCancel();
  virtual void newVariable(int position);
  virtual void processHelp();
  virtual void processOK();
};

}  // namespace qel
