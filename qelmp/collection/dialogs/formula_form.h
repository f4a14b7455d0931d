#pragma once
// The parts the expression dialog and the macro editor share: the label
// and print-format row at the top, and the formula group with the
// reference of the formula language.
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

struct FormulaGroup {
  QGroupBox* group;
  QPlainTextEdit* text;
  QLabel* operators;
  QLabel* operands;
};
// The group "Expression" at (10, y), 511 x height.
FormulaGroup makeFormulaGroup(QWidget* parent, int y, int height);

}  // namespace qel
