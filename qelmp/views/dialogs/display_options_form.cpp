/*
 * Builds the form shared by dialogs that differ in width and two captions, then wires its controls
 * to slots. DisplayOptionsFormDlg calls generalControls() right after the form is constructed and
 * hands the widgets to DisplayOptionsCommon, so all of them must exist by the end of this
 * constructor.
 */
#include "qelmp/views/dialogs/display_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <tuple>

#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

DisplayOptionsForm::DisplayOptionsForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags,
                                       int width, const char* sizeLabel, const char* comboLabel)
    : GeneralOptionsForm(parent, flags) {
  initDialogForm(*this, name, modal, width, 342, name);
  addGeneralGroup(190, 150, 25, 40, 80, 100);
  GroupBox1_2 = formGroupBox(this, "GroupBox1_2", "Style", 210, 10, 190, 150);
  addPreviewFrame(GroupBox1_2, 10, 25);
  TextLabel4 = formLabel(GroupBox1_2, "TextLabel4", sizeLabel, 80, 25, 100);
  SpinBox1 = formSpinBox(GroupBox1_2, "SpinBox1", 0, 50, 80, 50, 60);
  TextLabel5 = formLabel(GroupBox1_2, "TextLabel5", comboLabel, 10, 105, 50);
  ComboBox4 = formComboBox(GroupBox1_2, "ComboBox4", 60, 105, 120);
  CheckBox2 = formCheckBox(this, "CheckBox2", "Apply to All Windows", 20, 175, 180);
  CheckBox3 = formCheckBox(this, "CheckBox3", "Draw Grid", 220, 175, 180);
  CheckBox4 = formCheckBox(this, "CheckBox4", "Automatic Axis Labels", 220, 205, 180);
  PushButton5 = makeButton(this, "PushButton5", "Default Settings", 20, 250, 130);
  PushButton6 = makeButton(this, "PushButton6", "Help", 220, 250);
  // The pair arrives as OK, then Cancel, so PushButton8 stands before PushButton7 on both sides.
  std::tie(PushButton8, PushButton7) = makeOkCancelButtons(this, {"PushButton8", 70}, {"PushButton7", 220}, 300);
  // newPalette and processHelp are virtual, so the finished dialog's overrides run. The combo's
  // activated signal comes only from a user's choice, whereas valueChanged also fires when code
  // changes the number.
  connect(ComboBox1, &QComboBox::activated, this, &DisplayOptionsForm::newPalette);
  connect(SpinBox1, &QSpinBox::valueChanged, this, &DisplayOptionsForm::processDotSize);
  connect(PushButton5, &QPushButton::clicked, this, &DisplayOptionsForm::setDefaults);
  connect(PushButton6, &QPushButton::clicked, this, &DisplayOptionsForm::processHelp);
}

}  // namespace qel
