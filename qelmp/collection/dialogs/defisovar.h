#pragma once
// Form of the iso-surface variables dialog: a definition being added or
// edited, and the list of those already defined.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class defisovar : public QDialog {
  Q_OBJECT

 public:
  explicit defisovar(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // New
  QComboBox* ComboBox1;  // variable
  QLabel* TextLabel1;    // on
  QComboBox* ComboBox2;  // surface variable
  QLabel* TextLabel1_2;  // =
  QLineEdit* LineEdit1;  // iso value
  QPushButton* PushButton8;  // Add / Update
  QGroupBox* GroupBox2;      // Already Defined
  QListWidget* ListBox1;
  QPushButton* PushButton5;  // Edit
  QPushButton* PushButton6;  // V-Sync
  QPushButton* PushButton7;  // S-Sync
  QPushButton* PushButton4;  // Delete
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QPushButton* PushButton3;  // Help

 public slots:
  virtual void processAdd();
  virtual void processAlready();
  virtual void processDelete();
  virtual void processEdit();
  virtual void processHelp();
  virtual void processOK();
  virtual void processSSync();
  virtual void processSurVar(int position);
  virtual void processVSync();
  virtual void updateControls();
};

}  // namespace qel
