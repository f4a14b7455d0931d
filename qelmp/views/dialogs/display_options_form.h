#pragma once
// The layout the display options of data windows without colour mapping
// share (forms dopt1 and dopt3): "General" with palette, axis colour and
// background, "Style" with the preview, a size spin box and one combo, the
// three check boxes and the four buttons, with the slots both forms have.
#include <QDialog>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/dialogs/display_options_common.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {

class DisplayOptionsForm : public QDialog {
  Q_OBJECT

 public:
  QGroupBox* GroupBox1;  // "General"
  QLabel* TextLabel1;
  QComboBox* ComboBox1;  // palette
  QLabel* TextLabel2;
  QComboBox* ComboBox2;  // axis colour
  QLabel* TextLabel3;
  QComboBox* ComboBox3;    // background
  QGroupBox* GroupBox1_2;  // "Style"
  QFrame* Frame1;          // preview
  QLabel* TextLabel4;
  QSpinBox* SpinBox1;
  QLabel* TextLabel5;
  QComboBox* ComboBox4;
  QCheckBox* CheckBox2;  // "Apply to All Windows"
  QCheckBox* CheckBox3;  // "Draw Grid"
  QCheckBox* CheckBox4;  // "Automatic Axis Labels"
  QPushButton* PushButton5;  // "Default Settings"
  QPushButton* PushButton6;  // "Help"
  QPushButton* PushButton8;  // "OK"
  QPushButton* PushButton7;  // "Cancel"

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
  DisplayOptionsForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, int width,
                     const char* sizeLabel, const char* comboLabel);
};

// What the Dlg classes of those forms share: the general controls with the
// preview, which a new palette redraws, and the help topic.
template <class Form>
class DisplayOptionsFormDlg : public Form {
 public:
  UserDrawnWidget* preview() const { return common_.preview(); }

  void newPalette() override {
    common_.palette().paletteChosen();
    this->processDotSize();
  }
  void processHelp() override { openHelpTopic("IDH_QEL_DISPOPT"); }

 protected:
  DisplayOptionsFormDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
      : Form(parent, name, modal, flags), common_(this->generalControls()) {}

  DisplayOptionsCommon common_;
};

}  // namespace qel
