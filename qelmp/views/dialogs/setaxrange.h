#pragma once
// "Set Axis Ranges": the X, Y and Z ranges of a data window typed in, for
// the window or for every window of the view mode that shows its variables.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct ViewModel;
struct WindowSettings;

class setaxrange : public QDialog {
  Q_OBJECT

 public:
  setaxrange(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QLabel* TextLabel1;  // "X:"
  QLineEdit* LineEdit1;
  QLabel* TextLabel2;
  QLineEdit* LineEdit2;
  QLabel* TextLabel1_2;  // "Y:"
  QLineEdit* LineEdit3;
  QLabel* TextLabel2_2;
  QLineEdit* LineEdit4;
  QLabel* TextLabel1_2_2;  // "Z:"
  QLineEdit* LineEdit5;
  QLabel* TextLabel2_3;
  QLineEdit* LineEdit6;
  QCheckBox* CheckBox1;      // "Apply to all Windows"
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
};

// DlgParamBlock in: window the window number (1..20), index the view mode,
// ptr2 the window's record. Out: result 1 when a range of some window
// changed; changedWindows() names those windows for their redraw.
class setaxrangeDlg : public setaxrange {
  Q_OBJECT

 public:
  setaxrangeDlg(ViewModel& model, QWidget* parent = nullptr);

  // The number of windows changed.
  int applyRanges();
  const RedrawRequest& changedWindows() const { return changedWindows_; }

 public slots:
  void processOK() override;

 private:
  bool zShown() const;

  ViewModel& model_;
  WindowSettings* window_;
  int viewMode_;
  int index_;  // 0-based
  RedrawRequest changedWindows_;
};

}  // namespace qel
