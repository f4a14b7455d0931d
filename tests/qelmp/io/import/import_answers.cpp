/*
 * Queues handlers on a scripted prompter, each of which fills in one import dialog through its
 * widgets and process methods. Nothing happens when a function here is called. The handler runs
 * later, when the import opens its dialog, so calls must follow the order in which the dialogs
 * appear. The handlers capture their data by value and cast by reference, so a dialog of another
 * type throws instead of being answered wrongly.
 */
#include "tests/qelmp/io/import/import_answers.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/io/import/dialogs/hvarassocdlg.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/io/import/dialogs/spreadshpropertiesdlg.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel::test {

void answerText(ScriptedPrompter& prompts, const std::string& text) {
  prompts.onDialog([text](QDialog& d) {
    auto& ask = dynamic_cast<smpleditDlg&>(d);
    ask.LineEdit1->setText(QString::fromStdString(text));
    ask.processOK();
    return 1;
  });
}

void answerProperties(ScriptedPrompter& prompts, int separator, int headerLine, int firstDataLine) {
  prompts.onDialog([=](QDialog& dialog) {
    auto& d = dynamic_cast<spreadshpropertiesDlg&>(dialog);
    d.ComboBox1->setCurrentIndex(separator);
    d.newColSepChar();
    d.SpinBox1->setValue(headerLine);
    d.SpinBox2->setValue(firstDataLine);
    d.processOK();
    return 1;
  });
}

void answerAssociation(ScriptedPrompter& prompts, const std::vector<std::pair<int, int>>& pairs,
                       const std::string& cruise) {
  prompts.onDialog([pairs](QDialog& dialog) {
    auto& d = dynamic_cast<hvarassocDlg&>(dialog);
    for (const auto& [column, item] : pairs) {
      d.ListBox1->setCurrentRow(column);
      d.ListBox2->setCurrentRow(item);
      d.processAssociate();
    }
    // The default cruise label is asked for from inside this handler. Its text answer therefore
    // has to come next in the queue, which is why answerText follows below.
    d.ListBox2->setCurrentRow(0);
    d.processDefault();
    d.processOK();
    return 1;
  });
  answerText(prompts, cruise);
}

void answerVariableIdentification(ScriptedPrompter& prompts, int row) {
  prompts.onDialog([row](QDialog& d) {
    auto& choice = dynamic_cast<identifyvarDlg&>(d);
    choice.ListBox1->setCurrentRow(row);
    choice.PushButton1->click();
    return 1;
  });
}

void answerImportOptions(ScriptedPrompter& prompts, const std::vector<std::pair<int, int>>& pairs) {
  prompts.onDialog([pairs](QDialog& dialog) {
    auto& o = dynamic_cast<ImportOptionsDialog&>(dialog);
    for (const auto& [source, target] : pairs) {
      o.sourceList()->setCurrentRow(source);
      // An enabled undo button means the source already has a target. A proposal equal to the
      // wanted row is kept, and any other is undone first.
      if (o.undoButton()->isEnabled()) {
        if (o.targetList()->currentRow() == target) continue;
        o.processUndo();
        // Selected again after the undo, so that the new association starts from this source.
        o.sourceList()->setCurrentRow(source);
      }
      o.targetList()->setCurrentRow(target);
      o.processAssociate();
    }
    o.processOK();
    return 1;
  });
}

}  // namespace qel::test
