#pragma once
// Display options of a SCATTER, SECTION or SURFACE window with a Z
// variable: the plot mode (dots, numbers or arrows at the data points, or a
// field by quick or VG gridding), palette, colours, grid, colour bar, axis
// labels, dot size, gridding scale lengths and the marks at the data points.
#include <QWidget>
#include <QtGlobal>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/dialogs/display_options_common.h"
#include "qelmp/views/dialogs/general_options_form.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

namespace qel {

class dopt2 : public GeneralOptionsForm {
  Q_OBJECT

 public:
  dopt2(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QCheckBox* CheckBox1;  // "Mark Points"
  QLabel* TextLabel4;    // "pt Size"
  QSpinBox* SpinBox4;
  QComboBox* ComboBox4;  // mark colour
  QGroupBox* GroupBox2;
  QRadioButton* RadioButton1;  // "Original Data"
  QComboBox* ComboBox5;        // "Dots", "Numbers", "Arrows"
  QLabel* TextLabel5;          // "Size"
  QSpinBox* SpinBox1;
  QGroupBox* GroupBox3;
  QRadioButton* RadioButton2;  // "Quick Gridding"
  QRadioButton* RadioButton3;  // "VG Gridding"
  QLabel* TextLabel6;
  QSpinBox* SpinBox2;  // X scale length
  QLabel* TextLabel7;
  QSpinBox* SpinBox3;        // Y scale length
  QPushButton* PushButton5;  // "Properties"
  QCheckBox* CheckBox5;      // "Draw Color Bar"
  QPushButton* PushButton6;  // "Default Settings"
  QPushButton* PushButton7;  // "Help"
  QPushButton* PushButton9;  // "OK"
  QPushButton* PushButton8;  // "Cancel"

 public slots:
  virtual void doProperties();
  virtual void pmOriginal();
  virtual void pmOriginalType();
  virtual void pmQuick();
  virtual void pmVG();
};

// DlgParamBlock in: window the window number, mode the view mode, ptr1 the
// collection, text2 the palette folder. Out: result 1 when a window changed
// or the gridding properties or the arrows were changed in their dialogs.
class dopt2Dlg : public dopt2 {
  Q_OBJECT

 public:
  dopt2Dlg(ViewModel& model, QWidget* parent = nullptr);

  int workingPlotMode() const { return plotMode_; }
  UserDrawnWidget* preview() const { return common_.preview(); }
  // The windows OK and the Properties dialog changed.
  const RedrawRequest& changedWindows() const { return common_.changedWindows(); }

 public slots:
  void doProperties() override;
  void newPalette() override;
  void pmOriginal() override;
  void pmOriginalType() override;
  void pmQuick() override;
  void pmVG() override;
  void processDotSize() override;
  void processHelp() override;
  void processOK() override;
  void setDefaults() override;

 private:
  // The working plot mode and the radio buttons of a choice.
  void choosePlotMode(int mode, QRadioButton* checked);

  DisplayOptionsCommon common_;
  int plotMode_ = 0;
  bool propertiesChanged_ = false;
  bool arrowsChanged_ = false;
};

}  // namespace qel
