#pragma once
// The form shared by the dialogs that move entries between a list of
// choices and a list of what is defined (derived variables, patches, the
// inputs of an expression or a macro): the slots their Dlg classes
// override, and the wiring of buttons and lists to those slots.
#include <QDialog>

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

}  // namespace qel
