#pragma once
// The version box: the start-logo picture in a frame.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class UserDrawnWidget;

class qelversion : public QDialog {
  Q_OBJECT

 public:
  qelversion(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QFrame* Frame1;
  QPushButton* PushButton1;  // OK
};

// Input: DlgParamBlock.text2, the picture file. No result.
class qelversionDlg : public qelversion {
  Q_OBJECT

 public:
  qelversionDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  UserDrawnWidget* picture() const { return picture_; }

 private:
  UserDrawnWidget* picture_;
};

}  // namespace qel
