#pragma once
// Form of the quick-installation dialog: the installation and temporary
// directories, the computer and the user name.
#include <QDialog>

#include "qelmp/common/widget_fwd.h"

class QWidget;

namespace qel {

class quickinstall : public QDialog {
  Q_OBJECT

 public:
  explicit quickinstall(QWidget* parent = nullptr);

  QLabel* TextLabel1;
  QLineEdit* LineEdit1;  // installation directory
  QWidget* Layout3;
  QLabel* TextLabel2_2_2;
  QLabel* TextLabel2_2_2_2;
  QLabel* TextLabel1_3;
  QLabel* TextLabel1_3_2;
  QLabel* TextLabel1_2;
  QLineEdit* LineEdit1_2;  // temporary directory
  QWidget* Layout5;
  QLabel* TextLabel2_2;
  QLabel* TextLabel3_2;
  QLabel* TextLabel1_4;
  QLabel* TextLabel1_3_2_2;
  QLabel* TextLabel2;
  QLineEdit* LineEdit3;  // computer name
  QLabel* TextLabel3;
  QLineEdit* LineEdit3_2;      // user name
  QPushButton* PushButton1_2;  // OK
  QPushButton* PushButton1_3;  // Cancel

 public slots:
  virtual void processOK();
  virtual void processHelp();
};

}  // namespace qel
