#pragma once
// Scripted answers of Find Outliers with its inspection, queued on a test's
// prompter in the order the command runs them: the range of one variable,
// the result (inspect, do not view), the first outlier flagged with the
// chosen button and the inspection ended.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "qelmp/views/quality/dialogs/outlier.h"
#include "qelmp/views/quality/dialogs/outlieraction.h"
#include "qelmp/views/quality/dialogs/outlierresult.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

// The variable of list row `row` with the range low..high; `count`, when
// given, receives the result's count line.
inline void answerOutlierInspection(ScriptedPrompter& prompts, int row, const char* low, const char* high,
                                    QRadioButton* outlieractionDlg::* flag, std::string* count = nullptr) {
  prompts.onDialog([=](QDialog& d) {
    auto& range = dynamic_cast<outlierDlg&>(d);
    range.ListBox1->setCurrentRow(row);
    range.LineEdit1->setText(low);
    range.LineEdit2->setText(high);
    range.PushButton1->click();
    return 1;
  });
  prompts.onDialog([=](QDialog& d) {
    auto& result = dynamic_cast<outlierresultDlg&>(d);
    if (count) *count = result.TextLabel1->text().toStdString();
    result.CBView->setChecked(false);
    result.CBInspect->setChecked(true);
    result.PushButton1->click();
    return 1;
  });
  prompts.onDialog([=](QDialog& d) {
    auto& action = dynamic_cast<outlieractionDlg&>(d);
    (action.*flag)->click();
    action.PBApply->click();
    return 1;
  });
  prompts.onDialog([](QDialog& d) {
    dynamic_cast<outlieractionDlg&>(d).PBCancel->click();
    return 0;
  });
}

}  // namespace qel::test
