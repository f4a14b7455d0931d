#pragma once
// Display options of a SCATTER, SECTION or SURFACE window with a Z
// variable: the plot mode (dots, numbers or arrows at the data points, or a
// field by quick or VG gridding), palette, colours, grid, colour bar, axis
// labels, dot size, gridding scale lengths and the marks at the data points.
#include <QDialog>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/dialogs/display_options_common.h"

namespace qel {

class dopt2 : public QDialog {
  Q_OBJECT

 public:
  dopt2(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  QGroupBox* GroupBox1;  // "General"
  QLabel* TextLabel1;
  QComboBox* ComboBox1;  // palette
  QLabel* TextLabel2;
  QComboBox* ComboBox2;  // axis colour
  QLabel* TextLabel3;
  QComboBox* ComboBox3;  // background
  QCheckBox* CheckBox1;  // "Mark Points"
  QLabel* TextLabel4;    // "pt Size"
  QSpinBox* SpinBox4;
  QComboBox* ComboBox4;  // mark colour
  QGroupBox* GroupBox2;
  QRadioButton* RadioButton1;  // "Original Data"
  QComboBox* ComboBox5;        // "Dots", "Numbers", "Arrows"
  QFrame* Frame1;              // dot preview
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
  QCheckBox* CheckBox2;      // "Apply to All Windows"
  QCheckBox* CheckBox3;      // "Draw Grid"
  QCheckBox* CheckBox5;      // "Draw Color Bar"
  QCheckBox* CheckBox4;      // "Automatic Axis Labels"
  QPushButton* PushButton6;  // "Default Settings"
  QPushButton* PushButton7;  // "Help"
  QPushButton* PushButton9;  // "OK"
  QPushButton* PushButton8;  // "Cancel"

  GeneralControls generalControls() {
    return {this, ComboBox1, ComboBox2, ComboBox3, Frame1, CheckBox2, CheckBox3, CheckBox4};
  }

 public slots:
  virtual void doProperties();
  virtual void newPalette();
  virtual void pmOriginal();
  virtual void pmOriginalType();
  virtual void pmQuick();
  virtual void pmVG();
  virtual void processDotSize();
  virtual void processHelp();
  virtual void processOK();
  virtual void setDefaults();
};

// DlgParamBlock in: window the window number, mode the view mode, ptr1 the
// collection, text2 the palette folder. Out: result 1 when a window changed
// or the gridding properties or the arrows were changed in their dialogs.
class dopt2Dlg : public dopt2 {
  Q_OBJECT

 public:
  dopt2Dlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  int workingPlotMode() const { return plotMode_; }
  UserDrawnWidget* preview() const { return common_.preview(); }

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
