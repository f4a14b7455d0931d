#pragma once
// The parts the expression dialog and the macro editor share: the label
// and print-format row at the top, the group of the input variables, and
// the formula group with the reference of the formula language.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/widgets/smalldialogs/list_pair_form.h"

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

// The form both dialogs are built on, its parts made top to bottom so that
// each dialog places its own widgets between them in tab order.
class FormulaForm : public ListPairForm {
 public:
  explicit FormulaForm(QWidget* parent) : ListPairForm(parent) {}

  QLineEdit* Label;
  QLineEdit* FormatWidth;
  QLineEdit* FormatDecimals;
  QGroupBox* InputVariables;
  QListWidget* Defined;
  QPushButton* AddButton;     // "<<"
  QPushButton* RemoveButton;  // ">>"
  QGroupBox* ExpressionGroup;
  QPlainTextEdit* Expression;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 protected:
  // The label row filled with label, width and decimals, and the inputs
  // group as makeInputsGroup places it.
  void makeLabelAndInputs(const QString& label, const QString& width, const QString& decimals, int inputsY,
                          int inputsHeight, int listWidth, int buttonsY);
  FormulaGroup makeFormula(int y, int height);
  // Cancel and Help, right of the accepting button at x 110 on the bottom row.
  void makeCancelAndHelp();
};

}  // namespace qel
