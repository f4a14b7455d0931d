/*
 * Collects the inputs, label, number format and postfix formula of an expression variable. The
 * chosen inputs go straight into the definition's deps array, and the formula refers to them by
 * position as #1, #2 and so on. processOK checks the label, the formula and the free slot in turn,
 * then stores the text among the collection's macro texts and its slot number in the definition.
 * The entered format goes to the DerivedVarChoices row.
 */
#include "qelmp/collection/dialogs/defexpression.h"

#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/formula_form.h"
#include "qelmp/collection/postfix_formula.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {
namespace {

constexpr int kMaxInputs = 9;
constexpr char kMissing[] = "Information missing ...";

}  // namespace

defexpression::defexpression(QWidget* parent) : FormulaForm(parent) {
  initDialogForm(*this, "defexpression", true, 531, 581, "Setup Expression Variable");
  makeLabelAndInputs("New Var [units]", "8", "3", 45, 250, 210, 90);
  Choices = new QListWidget(InputVariables);
  Choices->setGeometry(290, 25, 210, 215);

  const FormulaGroup formula = makeFormula(305, 220);
  Operators = formula.operators;
  Operands = formula.operands;

  OKButton = makeOkButton(this, "OK", 110, 540);
  makeCancelAndHelp();

  connectButtons(OKButton, CancelButton, HelpButton, AddButton, RemoveButton);
  connectChoices(Choices);
  connectDefined(Defined);
}

defexpressionDlg::defexpressionDlg(QWidget* parent)
    : defexpression(parent),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      def_(static_cast<VariableDef*>(DlgParamBlock.ptr2)),
      choice_(DlgParamBlock.index) {
  DlgParamBlock.result = 0;
  // The row belongs to a shared table and may still hold the format entered last time, so it is
  // reset to 8 and 3, the values the form starts with.
  if (choice_ >= 0 && choice_ < kDerivedVarChoiceCount) {
    DerivedVarChoices[static_cast<size_t>(choice_)].width = 8;
    DerivedVarChoices[static_cast<size_t>(choice_)].decimals = 3;
  }
  for (int v = 1; collection_ && v <= std::min(collection_->variables().varCount, kMaxVariables); ++v)
    Choices->addItem(platform::toQString(collection_->variables().vars[static_cast<size_t>(v)].plainLabel));
  AddButton->setEnabled(false);
  // The inputs start empty, whatever the definition held before.
  if (def_) def_->depCount = 0;
  updateControls();
}

void defexpressionDlg::updateControls() {
  RemoveButton->setEnabled(false);
  Defined->clear();
  if (!def_ || !collection_) return;
  for (int i = 0; i < def_->depCount; ++i) {
    const int v = def_->deps[i];
    // An index outside the variable slots gets an empty label, so the entry still shows its
    // number.
    const char* label =
        v >= 0 && v < kVariableSlots ? collection_->variables().vars[static_cast<size_t>(v)].plainLabel : "";
    Defined->addItem(platform::toQString(platform::cformat("#%1d %s", i + 1, label)));
  }
}

void defexpressionDlg::processLBChoices() { AddButton->setEnabled(chosenRow(*Choices) >= 0); }

void defexpressionDlg::processLBDefined() { RemoveButton->setEnabled(chosenRow(*Defined) >= 0); }

void defexpressionDlg::processAdd() {
  const int c = chosenRow(*Choices);
  if (c < 0 || !def_) return;
  // Choices lists the variables from 1, so row c is variable c + 1. With nine inputs chosen
  // nothing more is added; a variable may be added twice and then has two numbers.
  if (def_->depCount < kMaxInputs) def_->deps[def_->depCount++] = c + 1;
  updateControls();
}

void defexpressionDlg::processDelete() {
  const int d = chosenRow(*Defined);
  if (d < 0 || !def_ || d >= def_->depCount) return;
  // With deps 4, 7, 2 and d = 0, the copy gives 7, 2, 2 and the last one is cleared, leaving 7, 2.
  // The later inputs move down one number, so #2 becomes #1.
  std::copy(def_->deps + d + 1, def_->deps + def_->depCount, def_->deps + d);
  def_->deps[--def_->depCount] = 0;
  updateControls();
}

void defexpressionDlg::processHelp() { openHelpTopic("IDH_QEL_DEFDERIVED_EXPR"); }

void defexpressionDlg::processOK() {
  // Success is assumed first, and each refusal below sets 0 again before it returns.
  DlgParamBlock.result = 1;
  if (choice_ >= 0 && choice_ < kDerivedVarChoiceCount) {
    DerivedVarChoice& row = DerivedVarChoices[static_cast<size_t>(choice_)];
    int value = 0;
    // Text that yields no number leaves the row's value as it was.
    if (platform::csscanf(platform::fromQString(FormatWidth->text()).c_str(), "%d", &value) == 1) row.width = value;
    if (platform::csscanf(platform::fromQString(FormatDecimals->text()).c_str(), "%d", &value) == 1)
      row.decimals = value;
  }
  const std::string label = platform::fromQString(Label->text());
  if (label.empty()) {
    platform::showMessage(platform::MessageIcon::Information, kMissing, "You must enter a Label!");
    DlgParamBlock.result = 0;
    return;
  }
  if (def_) setVariableLabel(*def_, label, def_->width, def_->decimals);
  std::string formula = platform::fromQString(Expression->toPlainText());
  if (formula.empty()) {
    platform::showMessage(platform::MessageIcon::Information, kMissing, "You must enter an Expression!");
    DlgParamBlock.result = 0;
    return;
  }
  // Line breaks become blanks before the tokens are checked, so tokens typed on separate lines
  // stay apart and the length does not change.
  std::replace(formula.begin(), formula.end(), '\n', ' ');
  std::replace(formula.begin(), formula.end(), '\r', ' ');
  // A token the language lacks would compute something else than what was
  // meant ("#1*2" reads input 1), or nothing.
  if (const std::string token = PostfixFormula::unknownToken(formula); !token.empty()) {
    platform::showMessage(platform::MessageIcon::Information, "Invalid Expression ...",
                          platform::cformat("\"%s\" is neither an input (#1, #2, ...), a number, an operand nor an "
                                            "operator.\n\n",
                                            token.c_str()) +
                              kPostfixNotation + ".");
    DlgParamBlock.result = 0;
    return;
  }
  // A cut formula would compute something else than what was typed.
  if (formula.size() >= kMacroTextSize) {
    // The stored text also needs a terminating null, so kMacroTextSize - 1 characters is the
    // longest formula that passes.
    platform::showMessage(platform::MessageIcon::Information, "Expression too long ...",
                          platform::cformat("An Expression holds at most %d characters!", kMacroTextSize - 1));
    DlgParamBlock.result = 0;
    return;
  }
  // macroVarCount is the index of the next free slot; without a collection the -1 is refused just
  // as a full table is.
  const int slot = collection_ ? collection_->variables().macroVarCount : -1;
  if (slot < 0 || slot >= kMacroSlots || !def_) {
    DlgParamBlock.result = 0;
    return;
  }
  auto& text = collection_->variablesToWrite({}).derived.macroTexts[static_cast<size_t>(slot)];
  // Clearing the whole slot first supplies the terminating null and removes any longer text that
  // was there.
  text.fill('\0');
  std::memcpy(text.data(), formula.data(), formula.size());
  def_->param = slot;
  // The slot counts as used only now, so a refused formula takes none.
  ++collection_->variablesToWrite({}).macroVarCount;
}

}  // namespace qel
