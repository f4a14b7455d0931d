#pragma once
// Form of the choice among several stations drawn on one map pixel: one
// row per station in a list box.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class multiStatSelect : public QDialog {
  Q_OBJECT

 public:
  explicit multiStatSelect(QWidget* parent = nullptr);

  QPushButton* PB_OK;
  QListWidget* ListBox1;
  QPushButton* PB_Cancel;

 public slots:
  virtual void processOK();
};

}  // namespace qel
