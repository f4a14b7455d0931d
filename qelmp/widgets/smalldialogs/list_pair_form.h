#pragma once
// The form shared by the dialogs that move entries between a list of
// choices and a list of what is defined (derived variables, patches, the
// inputs of an expression or a macro): the slots their Dlg classes
// override, and the wiring of buttons and lists to those slots; the form
// of two panes of lists that two of them share.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class ListPairForm : public QDialog {
  Q_OBJECT

 public:
  explicit ListPairForm(QWidget* parent) : QDialog(parent) {}

 public slots:
  virtual void processAdd();
  virtual void processDelete();
  virtual void processHelp();
  virtual void processLBChoices();
  virtual void processLBDefined();
  virtual void processOK();

 protected:
  // `ok` runs processOK and then accepts; `cancel` rejects; `help` runs
  // processHelp; `add` and `remove` run processAdd and processDelete.
  void connectButtons(QPushButton* ok, QPushButton* cancel, QPushButton* help, QPushButton* add,
                      QPushButton* remove);
  // A selection change in a list runs its LB slot; a double click adds
  // from the choices and deletes from the defined entries.
  void connectChoices(QListWidget* choices);
  void connectDefined(QListWidget* defined);
};

// A list-pair form of two titled panes side by side, "Choices" (its button
// "Add") and "Already Defined" ("Delete"), over a row of OK, Cancel and Help.
class ListPanesForm : public ListPairForm {
 public:
  explicit ListPanesForm(QWidget* parent) : ListPairForm(parent) {}

  QGroupBox* ChoicesGroup;
  QListWidget* Choices;
  QPushButton* AddButton;
  QGroupBox* AlreadyDefined;
  QListWidget* Defined;
  QPushButton* DeleteButton;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 protected:
  // Panes w wide, the choices on the left when choicesLeft, the other pane
  // at rightX; the buttons 110 apart from okX. All of them wired.
  void makePanes(bool choicesLeft, int w, int rightX, int okX);
};

}  // namespace qel
