/*
 * Asks the user which variable of a collection an import question means and hands back its 1-based
 * number. identify puts the question into the shared DlgParamBlock and then builds the dialog,
 * whose constructor reads the block, so the block must be filled first. processOK writes the
 * answer into the same block, and identify copies it out only when result is 1.
 */
#include "qelmp/io/import/dialogs/identify_variable_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/io/import/whp_fields.h"
#include "qelmp/mainwin/params/dlgparamblock.h"

namespace qel {

IdentifyVariableDialog::IdentifyVariableDialog(QWidget* parent) : QDialog(parent) {
  auto* collection = static_cast<RCollection*>(DlgParamBlock.ptr1);
  previous_ = DlgParamBlock.index;
  DlgParamBlock.result = 0;
  if (DlgParamBlock.caption[0]) setWindowTitle(platform::toQString(DlgParamBlock.caption));
  const std::string wanted = whp::lowerCase(DlgParamBlock.text);
  DlgParamBlock.setText(wanted);
  list_ = new QListWidget(this);
  int preselected = -1;
  const int count = collection ? std::clamp(collection->varCount, 0, kMaxVariables) : 0;
  for (int v = 1; v <= count; ++v) {
    const std::string label = collection->vars[v].plainLabel;
    list_->addItem(platform::toQString(label));
    // Only the first label that contains the lower-cased key is taken; an empty key would be found
    // in every label and so is skipped.
    if (preselected < 0 && !wanted.empty() && whp::lowerCase(label).find(wanted) != std::string::npos)
      preselected = v - 1;
  }
  // A valid earlier answer outranks the text match: previous_ 3 selects row 2 whatever the key
  // found.
  if (previous_ >= 1 && previous_ <= count) preselected = previous_ - 1;
  if (preselected >= 0) list_->setCurrentRow(preselected);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // processOK is connected before accept, so the answer is in the block by the time the dialog
  // closes.
  connect(ok, &QPushButton::clicked, this, &IdentifyVariableDialog::processOK);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QListWidget::itemDoubleClicked, this, &IdentifyVariableDialog::processOK);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void IdentifyVariableDialog::processOK() {
  const int chosen = list_->currentRow() + 1;
  // Without a current row currentRow() is -1 and chosen is 0; result then stays 0 and identify
  // leaves the caller's variable untouched.
  if (chosen < 1) return;
  if (chosen != previous_) changed_ = true;
  DlgParamBlock.index = chosen;
  DlgParamBlock.result = 1;
}

int IdentifyVariableQuestions::identify(RCollection& collection, const std::string& caption, const std::string& key,
                                        int& variable) {
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.setCaption(caption);
  DlgParamBlock.setText(key);
  DlgParamBlock.index = variable;
  DlgParamBlock.result = 0;
  IdentifyVariableDialog dialog;
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result != 1) return 0;
  variable = DlgParamBlock.index;
  return 1;
}

int IdentifyVariableQuestions::chooseVariable(RCollection& collection, const std::string& caption,
                                              const std::string& key, int& variable) {
  return identify(collection, caption, key, variable);
}

}  // namespace qel
