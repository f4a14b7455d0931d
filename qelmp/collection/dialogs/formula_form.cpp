/*
 * Builds the common parts of formula dialogs at fixed pixel positions: the label and format row,
 * the input variables group and the expression group. The free functions create widgets under a
 * given parent, which owns them, and return the pointers in a struct. The FormulaForm methods call
 * them with the form as parent and copy the pointers into its members.
 */
#include "qelmp/collection/dialogs/formula_form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

LabelFormatRow makeLabelFormatRow(QWidget* parent, const QString& label, const QString& width,
                                  const QString& decimals) {
  auto* labelCaption = new QLabel("Label", parent);
  labelCaption->setGeometry(10, 10, 60, 24);
  LabelFormatRow row{};
  row.label = new QLineEdit(label, parent);
  row.label->setGeometry(70, 10, 300, 24);
  // Qt also cuts a longer text already in the field to this length.
  row.label->setMaxLength(60);
  auto* formatCaption = new QLabel("Format", parent);
  formatCaption->setGeometry(385, 10, 50, 24);
  row.width = new QLineEdit(width, parent);
  row.width->setGeometry(435, 10, 35, 24);
  auto* dot = new QLabel(".", parent);
  dot->setGeometry(473, 10, 8, 24);
  row.decimals = new QLineEdit(decimals, parent);
  row.decimals->setGeometry(484, 10, 35, 24);
  return row;
}

InputsGroup makeInputsGroup(QWidget* parent, int y, int height, int listWidth, int buttonsY) {
  InputsGroup g{};
  g.group = new QGroupBox("Input Variables", parent);
  g.group->setGeometry(10, y, 511, height);
  g.list = new QListWidget(g.group);
  // 25 pixels are left above the list for the group's title and 10 below it: a height of 200 gives
  // a list 165 high.
  g.list->setGeometry(10, 25, listWidth, height - 35);
  // Left margin, list and gap: a listWidth of 400 puts both buttons at x = 420. The list must
  // leave them room within the group's 511 pixels.
  const int buttonsX = 10 + listWidth + 10;
  g.add = makeButton(g.group, "<<", "<<", buttonsX, buttonsY, 50);
  g.remove = makeButton(g.group, ">>", ">>", buttonsX, buttonsY + 40, 50);
  return g;
}

FormulaGroup makeFormulaGroup(QWidget* parent, int y, int height) {
  FormulaGroup g{};
  g.group = new QGroupBox("Expression", parent);
  g.group->setGeometry(10, y, 511, height);
  g.text = new QPlainTextEdit(g.group);
  // The three labels below are placed from the bottom edge, so only this field grows with the
  // group. A height of 220 makes it 118 high, ending at 143, with the labels at 148, 170 and 192;
  // the height must be well above 102 to leave space for text.
  g.text->setGeometry(10, 25, 491, height - 102);
  g.notation = new QLabel(kPostfixNotation, g.group);
  g.notation->setGeometry(10, height - 72, 491, 20);
  g.operators = new QLabel("Operators: + - * / ** sqrt ln exp sin cos min max", g.group);
  g.operators->setGeometry(10, height - 50, 491, 20);
  g.operands = new QLabel("Operands: #1,...; %t Time; %d Day-of-Year; %x Longitude; %y Latitude", g.group);
  g.operands->setGeometry(10, height - 28, 491, 20);
  return g;
}

void FormulaForm::makeLabelAndInputs(const QString& label, const QString& width, const QString& decimals,
                                     int inputsY, int inputsHeight, int listWidth, int buttonsY) {
  const LabelFormatRow row = makeLabelFormatRow(this, label, width, decimals);
  Label = row.label;
  FormatWidth = row.width;
  FormatDecimals = row.decimals;
  const InputsGroup inputs = makeInputsGroup(this, inputsY, inputsHeight, listWidth, buttonsY);
  InputVariables = inputs.group;
  Defined = inputs.list;
  AddButton = inputs.add;
  RemoveButton = inputs.remove;
}

FormulaGroup FormulaForm::makeFormula(int y, int height) {
  const FormulaGroup formula = makeFormulaGroup(this, y, height);
  ExpressionGroup = formula.group;
  Expression = formula.text;
  // Returned as well, because the notation, operators and operands labels are not copied into
  // members here.
  return formula;
}

void FormulaForm::makeCancelAndHelp() {
  // The position does not follow the heights given to the other methods, so the groups of a form
  // must end above y = 540.
  CancelButton = makeButton(this, "Cancel", "Cancel", 220, 540);
  HelpButton = makeButton(this, "Help", "Help", 330, 540);
}

}  // namespace qel
