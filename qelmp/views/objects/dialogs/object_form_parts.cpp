/*
 * Makes the widgets the object property forms are built from, and converts between those widgets
 * and the stored values. The form helpers name each widget and give it a Qt parent, which then
 * owns it; the larger ones return several widgets through pointer arguments. showObjectFlags and
 * storeObjectFlags are a pair and must keep the same meaning for each box.
 */
#include "qelmp/views/objects/dialogs/object_form_parts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QObject>
#include <QPushButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

#include "platform/cnumeric.h"
#include "qelmp/collection/dialogs/dialog_buttons.h"

namespace qel {

QLabel* formLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QGroupBox* formGroup(QWidget* parent, const char* name, const char* title) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  group->setObjectName(name);
  return group;
}

QLineEdit* formLineEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

QComboBox* formCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(false);
  return combo;
}

QCheckBox* formCheckBox(QWidget* parent, const char* name, const char* text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

void addLabelled(QGridLayout* grid, int row, int column, QLabel* label, QWidget* field) {
  grid->addWidget(label, row, column);
  grid->addWidget(field, row, column + 1);
}

// Both fields are children of the new box, not of parent. The caller has to add the returned box
// to a layout, while x and y are set on return.
QGroupBox* positionBox(QWidget* parent, QLineEdit** x, QLineEdit** y) {
  auto* box = new QGroupBox(QObject::tr("Position"), parent);
  box->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(box);
  *x = formLineEdit(box, "LEXPos");
  *y = formLineEdit(box, "LEYPos");
  addLabelled(grid, 0, 0, formLabel(box, "TextLabel2", "X:"), *x);
  addLabelled(grid, 0, 2, formLabel(box, "TextLabel2_2", "Y:"), *y);
  return box;
}

// The boxes become children of parent, since a layout cannot own widgets; the row only arranges
// them.
void addFlagRow(QWidget* parent, QBoxLayout* layout, QCheckBox** preData, QCheckBox** clip, QCheckBox** dragging) {
  auto* row = new QHBoxLayout;
  *preData = formCheckBox(parent, "CheckBox1", "pre-data plot");
  *clip = formCheckBox(parent, "CheckBox2", "clip to window");
  *dragging = formCheckBox(parent, "CheckBox3", "allow dragging");
  for (QCheckBox* box : {*preData, *clip, *dragging}) row->addWidget(box);
  layout->addLayout(row);
}

// The caller chooses the direction through layout, which should belong to group, the parent of the
// combos.
void addLineCombos(QGroupBox* group, QBoxLayout* layout, const char* styleName, QComboBox** width, QComboBox** style,
                   QComboBox** colour) {
  *width = formCombo(group, "LineWidth");
  *style = formCombo(group, styleName);
  *colour = formCombo(group, "LineColor");
  for (QComboBox* combo : {*width, *style, *colour}) layout->addWidget(combo);
}

void addOkCancelRow(QDialog* dialog, QBoxLayout* layout, const char* okName, const char* cancelName,
                    QPushButton** ok, QPushButton** cancel) {
  *ok = namedButton(dialog, okName, "OK");
  (*ok)->setDefault(true);
  *cancel = namedButton(dialog, cancelName, "Cancel");
  layout->addLayout(buttonRow({*ok}, {*cancel}));
  // Only Cancel is connected here. Each form connects OK itself, because it has its own processOK
  // to run with accept.
  QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// Two of the boxes are inverted: iOrder 0 checks "pre-data plot" and isFixed 0 checks "allow
// dragging", while clip is checked by any value but 0.
void showObjectFlags(const ObjectFlagBoxes& boxes, int16_t iOrder, int32_t clip, int16_t isFixed) {
  boxes.preData->setChecked(iOrder == 0);
  boxes.clip->setChecked(clip != 0);
  boxes.dragging->setChecked(isFixed == 0);
}

// Writes only 0 or 1, so a clip of 5 shows as checked and is stored as 1.
void storeObjectFlags(const ObjectFlagBoxes& boxes, int16_t& iOrder, int32_t& clip, int16_t& isFixed) {
  iOrder = boxes.preData->isChecked() ? 0 : 1;
  clip = boxes.clip->isChecked() ? 1 : 0;
  isFixed = boxes.dragging->isChecked() ? 0 : 1;
}

void fillSymbolCombo(QComboBox* combo, int symbolNo) {
  combo->clear();
  for (const char* name : kSymbolNames) combo->addItem(name);
  // Turns the number, counted from 1, into a row and keeps it within the eight names: 3 selects
  // row 2, "Diamonds", 0 selects row 0 and 12 selects row 7.
  combo->setCurrentIndex(std::clamp(symbolNo - 1, 0, 7));
}

QString intText(int value) { return QString::fromStdString(platform::cformat("%d", value)); }

int intOf(const QLineEdit* field, int old) {
  // Parsing goes into a local, so a failed parse cannot disturb the old value that is returned
  // instead.
  int value = 0;
  return platform::parseInt(field->text().toStdString(), value) ? value : old;
}

}  // namespace qel
