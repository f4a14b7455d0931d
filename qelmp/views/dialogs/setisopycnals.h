#pragma once
// "T/S Isopycnals - Window %d": lines of equal density referred to a chosen
// pressure drawn over a temperature-salinity window, and their colour.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct ViewModel;
struct WindowSettings;

class setisopycnals : public QDialog {
  Q_OBJECT

 public:
  setisopycnals(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                Qt::WindowFlags flags = {});

  QLabel* TextLabel1;  // "Reference Pressure [db]"
  QLineEdit* LineEdit1;
  QLabel* TextLabel2;  // "Color"
  QComboBox* ComboBox1;
  QCheckBox* CheckBox1;  // "Draw Isopycnals"
  QLabel* TextLabel3;    // "Make sure Salinity is on X-Axis!"
  QPushButton* PBOK;
  QPushButton* PBCancel;

 public slots:
  virtual void processOK();
};

// DlgParamBlock in: caption, ptr1 the collection, ptr2 the window's record,
// text2 the palette folder. Out: result 1 whenever OK was pressed (the
// window is marked for redrawing). A stored colour above 15 becomes 8 as
// the dialog opens.
class setisopycnalsDlg : public setisopycnals {
  Q_OBJECT

 public:
  setisopycnalsDlg(const ViewModel& model, QWidget* parent = nullptr);

  // The window OK changed, to be drawn again.
  const RedrawRequest& changedWindows() const { return changedWindows_; }

 public slots:
  void processOK() override;

 private:
  const ViewModel& model_;
  WindowSettings* window_;
  RedrawRequest changedWindows_;
};

}  // namespace qel
