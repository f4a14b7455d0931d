/*
 * Lays out the form for a path: line, fill and flag controls on the left, the point list with its
 * line edit and Update button on the right, OK and Cancel below. It only creates widgets and
 * connects signals; a derived dialog fills them and overrides the slots. The connections name
 * virtual slots, so a click reaches the override.
 */
#include "qelmp/views/objects/dialogs/goppath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/views/objects/dialogs/object_form_parts.h"

namespace qel {

goppath::goppath(QWidget* parent) : ObjectForm(parent, "goppath", "Path Object - Properties") {
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  GroupBox4 = formGroup(this, "GroupBox4", "Line");
  addLineCombos(GroupBox4, new QVBoxLayout(GroupBox4), "LineStyle", &LineWidth, &LineStyle, &LineColor);
  left->addWidget(GroupBox4);
  GroupBox5 = formGroup(this, "GroupBox5", "Fill");
  auto* fill = new QVBoxLayout(GroupBox5);
  FillColor = formCombo(GroupBox5, "FillColor");
  fill->addWidget(FillColor);
  left->addWidget(GroupBox5);
  // The first three boxes are members of ObjectForm, which does not create them; they must be set
  // here before flagBoxes() hands them out.
  CheckBox1 = formCheckBox(this, "CheckBox1", "pre-data plot");
  CheckBox2 = formCheckBox(this, "CheckBox2", "clip to window");
  CheckBox3 = formCheckBox(this, "CheckBox3", "allow dragging");
  CheckBox4 = formCheckBox(this, "CheckBox4", "Bezier Smoothing");
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) left->addWidget(box);
  columns->addLayout(left);

  GroupBox6 = formGroup(this, "GroupBox6", "X/Y Points");
  auto* points = new QVBoxLayout(GroupBox6);
  XYCoords = new QListWidget(GroupBox6);
  XYCoords->setObjectName("XYCoords");
  Line1 = new QFrame(GroupBox6);
  Line1->setObjectName("Line1");
  Line1->setFrameShape(QFrame::HLine);
  LineEdit = formLineEdit(GroupBox6, "LineEdit");
  PBUpdate = namedButton(GroupBox6, "PBUpdate", "Update");
  points->addWidget(XYCoords);
  points->addWidget(Line1);
  points->addWidget(LineEdit);
  points->addWidget(PBUpdate);
  columns->addWidget(GroupBox6);
  layout->addLayout(columns);
  addOkCancelRow(this, layout, "PushButton5", "PushButton6", &PushButton5, &PushButton6);

  // Slots run in the order they were connected, so accept comes first. It only ends the modal
  // loop, and exec() returns after the click has been fully handled, so processOK has still run by
  // the time the caller continues.
  connect(PushButton5, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton5, &QPushButton::clicked, this, &goppath::processOK);
  connect(PBUpdate, &QPushButton::clicked, this, &goppath::processUpdate);
  // The signal carries the clicked item, which the slot does not take; processSelXY has to ask the
  // list itself.
  connect(XYCoords, &QListWidget::itemClicked, this, &goppath::processSelXY);
}

void goppath::processSelXY() { qWarning("goppath::processSelXY(): Not implemented yet!"); }
void goppath::processUpdate() { qWarning("goppath::processUpdate(): Not implemented yet!"); }

}  // namespace qel
