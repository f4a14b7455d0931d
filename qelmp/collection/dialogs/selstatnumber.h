#pragma once
// Form of Select Station by Number: the internal sequence number.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class selstatnumber : public QDialog {
  Q_OBJECT

 public:
  explicit selstatnumber(QWidget* parent = nullptr);

  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QPushButton* PushButton3;  // Help
  QLineEdit* LineEdit1;      // internal sequence number

 public slots:
  virtual void processHelp();
  virtual void processOK();
};

}  // namespace qel
