#pragma once
// Form of Select Station by Name: a cruise of the inventory, a station
// label and a station type.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class selstatname : public QDialog {
  Q_OBJECT

 public:
  explicit selstatname(QWidget* parent = nullptr);

  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QPushButton* PushButton3;  // Help
  QComboBox* ComboBox1;      // cruise labels
  QLineEdit* LineEdit1;      // station label
  QLineEdit* LineEdit2;      // station type

 public slots:
  virtual void processCancel();
  virtual void processHelp();
  virtual void processLBSelChange();
  virtual void processOK();
};

}  // namespace qel
