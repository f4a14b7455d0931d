/*
 * Lays out the annotation form and wires its buttons and position fields, without reading or
 * writing an annotation. The sections are stacked from top to bottom in the order they are added.
 * Loading and storing values is left to gopannotationDlg, which derives from this class and fills
 * the widgets once this constructor has made them.
 */
#include "qelmp/views/objects/dialogs/gopannotation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/views/objects/dialogs/object_form_parts.h"

namespace qel {

gopannotation::gopannotation(QWidget* parent) : ObjectForm(parent, "gopannotation", "Annotation - Properties") {
  auto* layout = new QVBoxLayout(this);
  auto* textRow = new QHBoxLayout;
  TextLabel1 = formLabel(this, "TextLabel1", "Text:");
  LineEdit1 = formLineEdit(this, "LineEdit1");
  textRow->addWidget(TextLabel1);
  textRow->addWidget(LineEdit1);
  layout->addLayout(textRow);

  // The helper sets LEXPos and LEYPos, so it must run before the connections at the end use them.
  GroupBox1 = positionBox(this, &LEXPos, &LEYPos);
  layout->addWidget(GroupBox1);

  GroupBox1_2 = formGroup(this, "GroupBox1_2", "Alignment");
  auto* alignment = new QGridLayout(GroupBox1_2);
  CBXAlign = formCombo(GroupBox1_2, "CBXAlign");
  // Item order matters: gopannotationDlg uses the index, 0 to 2 from left to right, as the row of
  // its alignment table, and the vertical index as the column.
  CBXAlign->addItems({"left", "center", "right"});
  CBYAlign = formCombo(GroupBox1_2, "CBYAlign");
  CBYAlign->addItems({"top", "center", "bottom"});
  addLabelled(alignment, 0, 0, formLabel(GroupBox1_2, "TextLabel2_3", "X:"), CBXAlign);
  addLabelled(alignment, 0, 2, formLabel(GroupBox1_2, "TextLabel2_2_2", "Y:"), CBYAlign);
  layout->addWidget(GroupBox1_2);

  GroupBox3 = formGroup(this, "GroupBox3", "Properties");
  auto* properties = new QGridLayout(GroupBox3);
  LEFontSize = formLineEdit(GroupBox3, "LEFontSize");
  LEOrientation = formLineEdit(GroupBox3, "LEOrientation");
  TextColor = formCombo(GroupBox3, "TextColor");
  BackgroundColor = formCombo(GroupBox3, "BackgroundColor");
  FrameColor = formCombo(GroupBox3, "FrameColor");
  FrameWidth = formCombo(GroupBox3, "FrameWidth");
  addLabelled(properties, 0, 0, formLabel(GroupBox3, "TextLabel3", "Font Size [pt]:"), LEFontSize);
  addLabelled(properties, 1, 0, formLabel(GroupBox3, "TextLabel3_2", "Orientation [\xB0]:"), LEOrientation);
  addLabelled(properties, 2, 0, formLabel(GroupBox3, "TextLabel3_3", "Color:"), TextColor);
  addLabelled(properties, 0, 2, formLabel(GroupBox3, "TextLabel3_4", "Background:"), BackgroundColor);
  addLabelled(properties, 1, 2, formLabel(GroupBox3, "TextLabel3_5", "Frame:"), FrameColor);
  addLabelled(properties, 2, 2, formLabel(GroupBox3, "TextLabel3_5_2", "Frame Width:"), FrameWidth);
  layout->addWidget(GroupBox3);

  addFlagRow(this, layout, &CheckBox1, &CheckBox2, &CheckBox3);
  addOkCancelRow(this, layout, "PushButton5", "PushButton6", &PushButton5, &PushButton6);

  // Slots run in the order connected: accept() hides the dialog and sets its result first, then
  // processOK stores the values. A caller blocked in exec() resumes only after both have run.
  connect(PushButton5, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton5, &QPushButton::clicked, this, &gopannotation::processOK);
  // textChanged also fires on setText, so filling the fields from code calls these slots as well
  // as typing does.
  connect(LEXPos, &QLineEdit::textChanged, this, &gopannotation::processXPos);
  connect(LEYPos, &QLineEdit::textChanged, this, &gopannotation::processYPos);
}

// Both slots are virtual; gopannotationDlg replaces them with empty ones, so its position edits do
// not reach these warnings.
void gopannotation::processYPos() { qWarning("gopannotation::processYPos(): Not implemented yet!"); }
void gopannotation::processXPos() { qWarning("gopannotation::processXPos(): Not implemented yet!"); }

}  // namespace qel
