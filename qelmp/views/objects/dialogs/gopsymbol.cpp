/*
 * Lays out the form for a single symbol: position on top, then the symbol's type, size, colours
 * and border width, then the flag boxes and buttons. The combos stay empty here; a derived dialog
 * fills them and overrides processOK.
 */
#include "qelmp/views/objects/dialogs/gopsymbol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/views/objects/dialogs/object_form_parts.h"

namespace qel {

gopsymbol::gopsymbol(QWidget* parent) : ObjectForm(parent, "gopsymbol", "Symbol - Properties") {
  auto* layout = new QVBoxLayout(this);
  GroupBox1 = positionBox(this, &LEXPos, &LEYPos);
  layout->addWidget(GroupBox1);

  GroupBox3 = formGroup(this, "GroupBox3", "Symbol");
  auto* symbol = new QGridLayout(GroupBox3);
  CBType = formCombo(GroupBox3, "CBType");
  LESize = formLineEdit(GroupBox3, "LESize");
  BackgroundColor = formCombo(GroupBox3, "BackgroundColor");
  FrameColor = formCombo(GroupBox3, "FrameColor");
  FrameWidth = formCombo(GroupBox3, "FrameWidth");
  // Each label takes the given column and its field the next, so the grid holds two pairs side by
  // side, in columns 0-1 and 2-3.
  addLabelled(symbol, 0, 0, formLabel(GroupBox3, "TextLabel3", "Type:"), CBType);
  addLabelled(symbol, 1, 0, formLabel(GroupBox3, "TextLabel3_3", "Size [mm]:"), LESize);
  addLabelled(symbol, 0, 2, formLabel(GroupBox3, "TextLabel3_4", "Fill Color:"), BackgroundColor);
  addLabelled(symbol, 1, 2, formLabel(GroupBox3, "TextLabel3_5", "Border Color:"), FrameColor);
  addLabelled(symbol, 2, 2, formLabel(GroupBox3, "TextLabel3_5_2", "Border Width:"), FrameWidth);
  layout->addWidget(GroupBox3);

  addFlagRow(this, layout, &CheckBox1, &CheckBox2, &CheckBox3);
  addOkCancelRow(this, layout, "PushButton5", "PushButton6", &PushButton5, &PushButton6);

  // accept runs before processOK, but exec() returns only after both, so the caller still sees
  // what processOK stored.
  connect(PushButton5, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton5, &QPushButton::clicked, this, &gopsymbol::processOK);
}

}  // namespace qel
