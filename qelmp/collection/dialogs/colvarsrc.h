#pragma once
// Form of the choice where a new collection's variables come from.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class colvarsrc : public QDialog {
  Q_OBJECT

 public:
  colvarsrc(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QGroupBox* GroupBox1;
  QComboBox* ComboBox1;      // the sources
  QPushButton* PushButton1;  // Help
  QPushButton* PushButton2;  // OK
  QPushButton* PushButton3;  // Cancel

 public slots:
  virtual void processOK();
  virtual void processHelp();
};

}  // namespace qel
