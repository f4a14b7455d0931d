#pragma once
// The expression variable dialog: label, print format, input variables and
// the postfix formula of a new Expression variable.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "qelmp/collection/dialogs/formula_form.h"

namespace qel {

class RCollection;
struct VariableDef;

class defexpression : public FormulaForm {
  Q_OBJECT

 public:
  explicit defexpression(QWidget* parent = nullptr);

  QListWidget* Choices;
  QLabel* Operators;
  QLabel* Operands;
  QPushButton* OKButton;
};

// Inputs: DlgParamBlock.ptr1 the collection, ptr2 the new definition,
// index the "Expression" row of DerivedVarChoices. The inputs go into the
// definition while the dialog runs; an accepted OK (result 1) also sets the
// label, takes the next formula slot and writes the row's print format.
class defexpressionDlg : public defexpression {
  Q_OBJECT

 public:
  explicit defexpressionDlg(QWidget* parent = nullptr);

 public slots:
  void processAdd() override;
  void processDelete() override;
  void processHelp() override;
  void processLBChoices() override;
  void processLBDefined() override;
  void processOK() override;

 private:
  void updateControls();

  RCollection* collection_;
  VariableDef* def_;
  int choice_;
};

}  // namespace qel
