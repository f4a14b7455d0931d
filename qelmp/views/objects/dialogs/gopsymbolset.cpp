/*
 * Lays out the form for a symbol set: the legend text, a box for the symbol, a box for the joining
 * line, four check boxes and the buttons. Choices are left empty for a derived dialog to fill,
 * which also overrides processOK to store them.
 */
#include "qelmp/views/objects/dialogs/gopsymbolset.h"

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

gopsymbolset::gopsymbolset(QWidget* parent) : ObjectForm(parent, "gopsymbolset", "Symbol Set - Properties") {
  auto* layout = new QVBoxLayout(this);
  auto* legend = new QHBoxLayout;
  LegendText = formLineEdit(this, "LegendText");
  legend->addWidget(formLabel(this, "TextLabel1", "Legend:"));
  legend->addWidget(LegendText);
  layout->addLayout(legend);

  GroupBox3 = formGroup(this, "GroupBox3", "Symbol");
  auto* symbol = new QGridLayout(GroupBox3);
  SymbolType = formCombo(GroupBox3, "SymbolType");
  SymbolSize = formLineEdit(GroupBox3, "SymbolSize");
  FillColor = formCombo(GroupBox3, "FillColor");
  BorderColor = formCombo(GroupBox3, "BorderColor");
  BorderWidth = formCombo(GroupBox3, "BorderWidth");
  addLabelled(symbol, 0, 0, formLabel(GroupBox3, "TextLabel3", "Type:"), SymbolType);
  addLabelled(symbol, 1, 0, formLabel(GroupBox3, "TextLabel3_3", "Size [mm]:"), SymbolSize);
  addLabelled(symbol, 0, 2, formLabel(GroupBox3, "TextLabel3_4", "Fill Color:"), FillColor);
  addLabelled(symbol, 1, 2, formLabel(GroupBox3, "TextLabel3_5", "Border Color:"), BorderColor);
  addLabelled(symbol, 2, 2, formLabel(GroupBox3, "TextLabel3_5_2", "Border Width:"), BorderWidth);
  layout->addWidget(GroupBox3);

  GroupBox3_2 = formGroup(this, "GroupBox3_2", "Line");
  // The style combo gets the object name "LineType" here, and the three combos stand side by side
  // because the layout passed in is horizontal.
  addLineCombos(GroupBox3_2, new QHBoxLayout(GroupBox3_2), "LineType", &LineWidth, &LineType, &LineColor);
  layout->addWidget(GroupBox3_2);

  // A fourth box joins the usual three, so they are built here in a two-by-two grid and not by
  // addFlagRow. CheckBox1 to CheckBox3 must still be set, as flagBoxes() returns those ObjectForm
  // members.
  auto* flags = new QGridLayout;
  CheckBox1 = formCheckBox(this, "CheckBox1", "pre-data plot");
  CheckBox2 = formCheckBox(this, "CheckBox2", "clip to window");
  CheckBox3 = formCheckBox(this, "CheckBox3", "allow dragging");
  CheckBox4 = formCheckBox(this, "CheckBox4", "add to legends");
  flags->addWidget(CheckBox1, 0, 0);
  flags->addWidget(CheckBox2, 1, 0);
  flags->addWidget(CheckBox3, 0, 1);
  flags->addWidget(CheckBox4, 1, 1);
  layout->addLayout(flags);
  addOkCancelRow(this, layout, "PBOK", "PBCancel", &PBOK, &PBCancel);

  // processOK is connected first and so stores the values before accept closes the dialog.
  connect(PBOK, &QPushButton::clicked, this, &gopsymbolset::processOK);
  connect(PBOK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace qel
