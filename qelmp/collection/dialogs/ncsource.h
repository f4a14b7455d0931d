#pragma once
// Form of the emulation source dialog: a previous emulation file or a new one.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class ncsource : public QDialog {
  Q_OBJECT

 public:
  explicit ncsource(QWidget* parent = nullptr);

  QRadioButton* RadioButton1;  // Use Previous Emulation
  QRadioButton* RadioButton2;  // Define New Emulation
  QListWidget* ListBox1;       // usable emulation files
  QPushButton* PushButton1;    // Help
  QPushButton* PushButton2;    // OK
  QPushButton* PushButton3;    // Cancel

 public slots:
  virtual void newEmu();
  virtual void processCancel();
  virtual void processHelp();
  virtual void processOK();
  virtual void prvEmu();
};

}  // namespace qel
