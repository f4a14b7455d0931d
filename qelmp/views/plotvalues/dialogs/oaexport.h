#pragma once
// Form of the export identifier: the name of the folder the plot values go to.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class oaexport : public QDialog {
  Q_OBJECT

 public:
  explicit oaexport(QWidget* parent = nullptr);

  QLabel* TextLabel1;
  QLineEdit* LineEdit1;  // the identifier
  QCheckBox* CheckBox1;  // include data with missing Z value
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
};

}  // namespace qel
