#pragma once
// The parts the expression dialog and the macro editor share: the label
// and print-format row at the top, the group of the input variables, and
// the formula group with the reference of the formula language.
#include <QString>

#include "qelmp/common/widget_fwd.h"

class QWidget;

namespace qel {

struct LabelFormatRow {
  QLineEdit* label;
  QLineEdit* width;
  QLineEdit* decimals;
};
// The label holds at most 60 characters.
LabelFormatRow makeLabelFormatRow(QWidget* parent, const QString& label, const QString& width,
                                  const QString& decimals);

struct InputsGroup {
  QGroupBox* group;
  QListWidget* list;
  QPushButton* add;     // "<<"
  QPushButton* remove;  // ">>"
};
// The group "Input Variables" at (10, y), 511 x height: the list of inputs
// listWidth wide on its left, the "<<" and ">>" buttons beside it from
// buttonsY down.
InputsGroup makeInputsGroup(QWidget* parent, int y, int height, int listWidth, int buttonsY);

struct FormulaGroup {
  QGroupBox* group;
  QPlainTextEdit* text;
  QLabel* notation;
  QLabel* operators;
  QLabel* operands;
};
// How the language is written, as the group tells it.
inline constexpr char kPostfixNotation[] = "Postfix, blanks between tokens: operands first, then the operator (#1 2 *)";
// The group "Expression" at (10, y), 511 x height.
FormulaGroup makeFormulaGroup(QWidget* parent, int y, int height);

}  // namespace qel
