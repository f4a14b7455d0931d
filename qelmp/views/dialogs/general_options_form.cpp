/*
 * Builds the "General" group and the preview frame for the display-options forms, and gives their
 * slots bodies that only warn until a derived dialog overrides them.
 */
#include "qelmp/views/dialogs/general_options_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

void GeneralOptionsForm::addGeneralGroup(int width, int height, int firstY, int rowStep, int comboX,
                                         int comboWidth) {
  // The group is made first because the three rows take it as parent, so their positions count
  // from its corner and not the dialog's. With firstY 25 and rowStep 30 the rows stand at y 25, 55
  // and 85.
  GroupBox1 = formGroupBox(this, "GroupBox1", "General", 10, 10, width, height);
  TextLabel1 = formLabel(GroupBox1, "TextLabel1", "Palette", 10, firstY, 70);
  ComboBox1 = formComboBox(GroupBox1, "ComboBox1", comboX, firstY, comboWidth);
  TextLabel2 = formLabel(GroupBox1, "TextLabel2", "Axis Color", 10, firstY + rowStep, 70);
  ComboBox2 = formComboBox(GroupBox1, "ComboBox2", comboX, firstY + rowStep, comboWidth);
  TextLabel3 = formLabel(GroupBox1, "TextLabel3", "Background", 10, firstY + 2 * rowStep, 70);
  ComboBox3 = formComboBox(GroupBox1, "ComboBox3", comboX, firstY + 2 * rowStep, comboWidth);
}

void GeneralOptionsForm::addPreviewFrame(QWidget* parent, int x, int y) {
  Frame1 = makeWidget<QFrame>(parent, "Frame1", x, y, 60, 60);
  Frame1->setFrameShape(QFrame::StyledPanel);
}

// These are virtual, so a connection made to the base slot still reaches the override of the
// derived dialog.
void GeneralOptionsForm::newPalette() { warnNotImplemented(*this, "newPalette"); }
void GeneralOptionsForm::processDotSize() { warnNotImplemented(*this, "processDotSize"); }
void GeneralOptionsForm::processHelp() { warnNotImplemented(*this, "processHelp"); }
void GeneralOptionsForm::processOK() { warnNotImplemented(*this, "processOK"); }
void GeneralOptionsForm::setDefaults() { warnNotImplemented(*this, "setDefaults"); }

}  // namespace qel
