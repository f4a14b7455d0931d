#pragma once
// The choice of one variable of a collection, or of one of its iso-surface
// variables, preselected by number or by a search text.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class selectavar : public QDialog {
  Q_OBJECT

 public:
  selectavar(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QListWidget* ListBox1;

 public slots:
  virtual void processOK();
};

// Inputs: caption; ptr1 the collection (RCollection); mode 0 its variables,
// 1 its iso-surface variables; index (mode 0) the variable to preselect;
// text a search text, lower-cased in place. Outputs after OK on an entry
// other than the one index named: index (mode 0 the 1-based variable
// number, mode 1 the 0-based iso-surface variable) and result 1.
class selectavarDlg : public selectavar {
  Q_OBJECT

 public:
  selectavarDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

 public slots:
  void processOK() override;

 private:
  int entry_ = 0;
  int preselection_ = -1;
};

}  // namespace qel
