#pragma once
// The layout the display options of data windows without colour mapping
// share (forms dopt1 and dopt3): "General" with palette, axis colour and
// background, "Style" with the preview, a size spin box and one combo, the
// three check boxes and the four buttons.
#include <QComboBox>
#include <QWidget>
#include <QtGlobal>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/dialogs/display_options_common.h"
#include "qelmp/views/dialogs/general_options_form.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

namespace qel {

class DisplayOptionsForm : public GeneralOptionsForm {
  Q_OBJECT

 public:
  QGroupBox* GroupBox1_2;  // "Style"
  QLabel* TextLabel4;
  QSpinBox* SpinBox1;
  QLabel* TextLabel5;
  QComboBox* ComboBox4;
  QPushButton* PushButton5;  // "Default Settings"
  QPushButton* PushButton6;  // "Help"
  QPushButton* PushButton8;  // "OK"
  QPushButton* PushButton7;  // "Cancel"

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
  const RedrawRequest& changedWindows() const { return common_.changedWindows(); }

  void newPalette() override {
    common_.palette().paletteChosen();
    this->processDotSize();
  }
  void processHelp() override { openHelpTopic("IDH_QEL_DISPOPT"); }

 protected:
  DisplayOptionsFormDlg(ViewModel& model, QWidget* parent) : Form(parent), common_(model, this->generalControls()) {}

  DisplayOptionsCommon common_;
};

}  // namespace qel
