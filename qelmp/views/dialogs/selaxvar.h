#pragma once
// "X-Variable", "Y-Variable", "Z-Variable": the variable of one axis of a
// data window picked from a list, optionally on a reversed axis.
#include <QDialog>
#include <QWidget>
#include <cstdint>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct ViewModel;
class RCollection;
struct WindowSettings;

class selaxvar : public QDialog {
  Q_OBJECT

 public:
  selaxvar(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QListWidget* ListBox1;
  QCheckBox* CheckBox1;      // "Reverse Variable Range"
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processListBox();
  virtual void processOK();
};

// DlgParamBlock in: window the window number, index the view mode, mode
// the command (cmd::XVariable, YVariable or ZVariable), ptr1 the collection, ptr2 the
// window's record. Out: result 1 when the axis variable changed; the window
// is then marked for redrawing with the new axis ranged automatically.
class selaxvarDlg : public selaxvar {
  Q_OBJECT

 public:
  selaxvarDlg(ViewModel& model, QWidget* parent = nullptr);

  // The variable list item k stands for.
  int variableOfItem(int k) const;
  // The windows OK changed, to be drawn again.
  const RedrawRequest& changedWindows() const { return changedWindows_; }

 public slots:
  void processListBox() override;
  void processOK() override;

 private:
  void fillList();
  int32_t& axisVariable();

  ViewModel& model_;
  RCollection* collection_;
  WindowSettings* window_;
  int viewMode_;
  int index_;  // 0-based
  int command_;
  int current_ = 0;  // the axis's variable when the dialog opened, signed
  int listBase_ = 1;
  int hasNone_ = 0;
  RedrawRequest changedWindows_;
};

}  // namespace qel
