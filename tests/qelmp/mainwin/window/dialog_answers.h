#pragma once
// The three ways the dialog sweep answers a dialog, as a user answers it:
// its Cancel button clicked; OK clicked with nothing chosen in its lists;
// OK clicked after a change of its first choices (a check box turned, the
// next entry of a drop-down list taken, the last line of a list chosen, a
// number stepped up). A print dialog prints into a file at the screen's
// resolution.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QModelIndex>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <string>

namespace qel::test {

enum class DialogAnswer { Cancel, NothingChosen, Change };

inline const char* answerName(DialogAnswer answer) {
  switch (answer) {
    case DialogAnswer::Cancel: return "Cancel";
    case DialogAnswer::NothingChosen: return "OK with nothing chosen";
    case DialogAnswer::Change: return "a change and OK";
  }
  return "";
}

// The first widget of a kind that the user can reach in the dialog as it
// opens (on its first page).
template <typename Widget, typename Fits>
Widget* firstReachable(QDialog& dialog, Fits fits) {
  for (Widget* w : dialog.findChildren<Widget*>())
    if (w->isEnabled() && w->isVisibleTo(&dialog) && fits(*w)) return w;
  return nullptr;
}

inline QPushButton* buttonNamed(QDialog& dialog, const QString& text) {
  return firstReachable<QPushButton>(dialog, [&](QPushButton& b) { return b.text().remove('&') == text; });
}

// The dialog's default button, else its OK.
inline QPushButton* okButton(QDialog& dialog) {
  if (QPushButton* b = firstReachable<QPushButton>(dialog, [](QPushButton& b) { return b.isDefault(); })) return b;
  return buttonNamed(dialog, "OK");
}

inline void chooseNothing(QDialog& dialog) {
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
    if (!view->isEnabled() || !view->isVisibleTo(&dialog)) continue;
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
  }
}

inline void changeFirstChoices(QDialog& dialog) {
  if (QCheckBox* box = firstReachable<QCheckBox>(dialog, [](QCheckBox&) { return true; })) box->click();
  if (QComboBox* list = firstReachable<QComboBox>(dialog, [](QComboBox& c) { return c.count() > 1; })) {
    const int next = (list->currentIndex() + 1) % list->count();
    list->setCurrentIndex(next);
    emit list->activated(next);
    emit list->textActivated(list->currentText());
  }
  const auto filled = [](QAbstractItemView& v) { return v.model() && v.model()->rowCount() > 0; };
  if (QAbstractItemView* view = firstReachable<QAbstractItemView>(dialog, filled))
    view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
  if (QSpinBox* number = firstReachable<QSpinBox>(dialog, [](QSpinBox&) { return true; })) number->stepUp();
}

// Answers dialog as `answer` says; its result.
inline int answerDialog(QDialog& dialog, DialogAnswer answer, const std::string& printFile) {
  if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
    if (answer == DialogAnswer::Cancel) return QDialog::Rejected;
    print->printer()->setOutputFileName(QString::fromStdString(printFile));
    print->printer()->setResolution(72);
    return QDialog::Accepted;
  }
  if (answer == DialogAnswer::Cancel) {
    if (QPushButton* cancel = buttonNamed(dialog, "Cancel")) {
      cancel->click();
      return dialog.result();
    }
    dialog.reject();
    return dialog.result();
  }
  if (answer == DialogAnswer::NothingChosen) chooseNothing(dialog);
  if (answer == DialogAnswer::Change) changeFirstChoices(dialog);
  QPushButton* ok = okButton(dialog);
  if (!ok || !ok->isEnabled()) return QDialog::Rejected;
  ok->click();
  return dialog.result();
}

}  // namespace qel::test
