/*
 * Lays out the variable list editor at fixed positions and wires its widgets to virtual slots. The
 * slots here only log a warning; a subclass overrides them to do the work. Since Qt calls them
 * through pointers to virtual members, the connections made in this constructor reach the
 * overrides without being made again. OK and Cancel also close the dialog through accept and
 * reject.
 */
#include "qelmp/collection/dialogs/colvardef.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

colvardef::colvardef(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "colvardef", modal, 370, 367, "");
  // The frame is created before the widgets that lie over it, because later siblings are stacked
  // on top; made last, it would lie over them and take their mouse clicks.
  Frame1 = new QFrame(this);
  Frame1->setObjectName("Frame1");
  Frame1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  Frame1->setGeometry(5, 5, 360, 310);
  TextLabel1 = new QLabel("Defined Variables", this);
  TextLabel1->setGeometry(15, 10, 240, 20);
  ListBox1 = makeWidget<QListWidget>(this, "ListBox1", 15, 30, 240, 210);
  TextLabel2 = new QLabel("New Variable", this);
  TextLabel2->setGeometry(15, 250, 240, 20);
  LineEdit1 = makeWidget<QLineEdit>(this, "LineEdit1", 15, 270, 240, 26);
  LineEdit1->setMaxLength(60);  // a variable label holds 60 characters
  PushButton1 = makeButton(this, "PushButton1", "Add", 265, 268);
  PushButton2 = makeButton(this, "PushButton2", "Up", 265, 30);
  PushButton3 = makeButton(this, "PushButton3", "Down", 265, 65);
  PushButton4 = makeButton(this, "PushButton4", "Edit", 265, 100);
  PushButton5 = makeButton(this, "PushButton5", "Delete", 265, 135);
  PushButton6 = makeOkButton(this, "PushButton6", 75, 328);
  PushButton7 = makeButton(this, "PushButton7", "Cancel", 170, 328);
  PushButton8 = makeButton(this, "PushButton8", "Help", 265, 328);
  // Each call puts its second widget right after its first, so the pairs form one chain and must
  // stay in this order: OK, Cancel, Help, the label line, Add, Delete, Edit, Down, Up, then the
  // list.
  setTabOrder(PushButton6, PushButton7);
  setTabOrder(PushButton7, PushButton8);
  setTabOrder(PushButton8, LineEdit1);
  setTabOrder(LineEdit1, PushButton1);
  setTabOrder(PushButton1, PushButton5);
  setTabOrder(PushButton5, PushButton4);
  setTabOrder(PushButton4, PushButton3);
  setTabOrder(PushButton3, PushButton2);
  setTabOrder(PushButton2, ListBox1);

  connect(PushButton8, &QPushButton::clicked, this, &colvardef::processHelp);
  // Slots on one signal run in the order they were connected, so processOK stores its outcome
  // before accept ends the dialog.
  connect(PushButton6, &QPushButton::clicked, this, &colvardef::processOK);
  connect(PushButton6, &QPushButton::clicked, this, &QDialog::accept);
  connect(LineEdit1, &QLineEdit::textChanged, this, &colvardef::processEditLine);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &colvardef::processListBox);
  connect(PushButton2, &QPushButton::clicked, this, &colvardef::processUp);
  connect(PushButton3, &QPushButton::clicked, this, &colvardef::processDown);
  connect(PushButton4, &QPushButton::clicked, this, &colvardef::processEdit);
  connect(PushButton5, &QPushButton::clicked, this, &colvardef::processDelete);
  connect(PushButton1, &QPushButton::clicked, this, &colvardef::processAdd);
  connect(PushButton7, &QPushButton::clicked, this, &QDialog::reject);
  connect(PushButton7, &QPushButton::clicked, this, &colvardef::processCancel);
}

// colvardefDlg overrides these ten slots, so the warnings appear only when the form is used
// without such a subclass.
void colvardef::processAdd() { qWarning("colvardef::processAdd(): Not implemented yet!"); }
void colvardef::processDelete() { qWarning("colvardef::processDelete(): Not implemented yet!"); }
void colvardef::processUp() { qWarning("colvardef::processUp(): Not implemented yet!"); }
void colvardef::processDown() { qWarning("colvardef::processDown(): Not implemented yet!"); }
void colvardef::processEdit() { qWarning("colvardef::processEdit(): Not implemented yet!"); }
void colvardef::processEditLine() { qWarning("colvardef::processEditLine(): Not implemented yet!"); }
void colvardef::processListBox() { qWarning("colvardef::processListBox(): Not implemented yet!"); }
void colvardef::processHelp() { qWarning("colvardef::processHelp(): Not implemented yet!"); }
void colvardef::processCancel() { qWarning("colvardef::processCancel(): Not implemented yet!"); }
void colvardef::processOK() { qWarning("colvardef::processOK(): Not implemented yet!"); }

}  // namespace qel
