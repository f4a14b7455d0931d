#pragma once
// Form of the variable list editor: the defined variables, a line for a new
// label, and the buttons that add, edit, move and delete.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class colvardef : public QDialog {
  Q_OBJECT

 public:
  colvardef(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QFrame* Frame1;
  QLabel* TextLabel1;  // Defined Variables
  QListWidget* ListBox1;
  QLabel* TextLabel2;  // New Variable
  QLineEdit* LineEdit1;
  QPushButton* PushButton1;  // Add / Update
  QPushButton* PushButton2;  // Up
  QPushButton* PushButton3;  // Down
  QPushButton* PushButton4;  // Edit
  QPushButton* PushButton5;  // Delete
  QPushButton* PushButton6;  // OK
  QPushButton* PushButton7;  // Cancel
  QPushButton* PushButton8;  // Help

 public slots:
  virtual void processAdd();
  virtual void processDelete();
  virtual void processUp();
  virtual void processDown();
  virtual void processEdit();
  virtual void processEditLine();
  virtual void processListBox();
  virtual void processHelp();
  virtual void processCancel();
  virtual void processOK();
};

}  // namespace qel
