#pragma once
// Form of the gazetteer settings: the database, the features marked (by
// name and type) and their markers.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class setgazetteer : public QDialog {
  Q_OBJECT

 public:
  setgazetteer(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QGroupBox* GroupBox1;    // "Database"
  QComboBox* ComboBox1;    // the databases, "none" first
  QGroupBox* GroupBox2;    // "Select Features"
  QLineEdit* LineEdit1;    // name contains
  QComboBox* ComboBox2;    // type is
  QGroupBox* GroupBox3;    // "Markers"
  QComboBox* ComboBox3;    // colour
  QLineEdit* LineEdit2;    // size in mm
  QPushButton* PushButton1;  // "OK"
  QPushButton* PushButton2;  // "Cancel"

 public slots:
  virtual void newDataBase();
  virtual void processOK();
};

}  // namespace qel
