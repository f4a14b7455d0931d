#pragma once
// The expression variable dialog: label, print format, input variables and
// the postfix formula of a new Expression variable.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "qelmp/widgets/smalldialogs/list_pair_form.h"

namespace qel {

class RCollection;
struct VariableDef;

class defexpression : public ListPairForm {
  Q_OBJECT

 public:
  explicit defexpression(QWidget* parent = nullptr);

  QLineEdit* Label;
  QLineEdit* FormatWidth;
  QLineEdit* FormatDecimals;
  QGroupBox* InputVariables;
  QListWidget* Defined;
  QListWidget* Choices;
  QPushButton* AddButton;     // "<<"
  QPushButton* RemoveButton;  // ">>"
  QGroupBox* ExpressionGroup;
  QPlainTextEdit* Expression;
  QLabel* Operators;
  QLabel* Operands;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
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
