#pragma once
// Form of the subset dialog of one netCDF dimension: start, increment and
// end index, with the dimension's coordinate values to choose from.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class ncsubsetdim : public QDialog {
  Q_OBJECT

 public:
  explicit ncsubsetdim(QWidget* parent = nullptr);

  QLabel* TextLabel1;
  QListWidget* ListBox1;  // coordinate values
  QLabel* TextLabel2;
  QLineEdit* LineEdit1;  // start index
  QLabel* TextLabel2_2;
  QLineEdit* LineEdit2;  // increment
  QLabel* TextLabel2_3;
  QLineEdit* LineEdit3;  // end index
  QPushButton* PushButton1;  // Help
  QPushButton* PushButton2;  // OK
  QPushButton* PushButton3;  // Cancel

 public slots:
  virtual void processHelp();
  virtual void processOK();
};

}  // namespace qel
