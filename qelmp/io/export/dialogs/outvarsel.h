#pragma once
// Form of the variable choice dialog of the exports: a list of the
// collection's variables in extended selection mode and four buttons.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class outvarsel : public QDialog {
  Q_OBJECT

 public:
  explicit outvarsel(QWidget* parent = nullptr);

  QListWidget* ListBox1;
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QPushButton* PushButton3;  // Invert Selection
  QPushButton* PushButton4;  // Select All

 public slots:
  virtual void processOK();
  virtual void processAll();
  virtual void processInvert();
};

}  // namespace qel
