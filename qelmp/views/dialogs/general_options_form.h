#pragma once
// What the display-options forms of data windows (dopt1, dopt2, dopt3) have
// alike: the "General" group with palette, axis colour and background, the
// dot preview frame, the three check boxes behind GeneralControls, and the
// slots their Dlg classes override.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/dialogs/display_options_common.h"

namespace qel {

class GeneralOptionsForm : public QDialog {
  Q_OBJECT

 public:
  QGroupBox* GroupBox1;  // "General"
  QLabel* TextLabel1;
  QComboBox* ComboBox1;  // palette
  QLabel* TextLabel2;
  QComboBox* ComboBox2;  // axis colour
  QLabel* TextLabel3;
  QComboBox* ComboBox3;  // background
  QFrame* Frame1;        // dot preview
  QCheckBox* CheckBox2;  // "Apply to All Windows"
  QCheckBox* CheckBox3;  // "Draw Grid"
  QCheckBox* CheckBox4;  // "Automatic Axis Labels"

  GeneralControls generalControls() {
    return {this, ComboBox1, ComboBox2, ComboBox3, Frame1, CheckBox2, CheckBox3, CheckBox4};
  }

 public slots:
  virtual void newPalette();
  virtual void processDotSize();
  virtual void processHelp();
  virtual void processOK();
  virtual void setDefaults();

 protected:
  GeneralOptionsForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

  // The "General" group at (10, 10), width x height, with its three rows
  // from firstY, rowStep apart: a label 70 wide at x 10 and its combo at
  // comboX, comboWidth wide.
  void addGeneralGroup(int width, int height, int firstY, int rowStep, int comboX, int comboWidth);
  // The preview frame, 60 x 60 at (x, y) in parent.
  void addPreviewFrame(QWidget* parent, int x, int y);
};

}  // namespace qel
