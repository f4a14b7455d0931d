#pragma once
// The iso-surface variables of a collection: add, edit, delete and
// synchronise the user's definitions (table positions 4..18). DlgParamBlock
// in: ptr1 the collection. Out: result 1 when OK follows a change. The
// records are changed in place; Cancel keeps what was changed.
#include <QWidget>

#include "qelmp/collection/dialogs/defisovar.h"

namespace qel {

class RCollection;
struct ISOSURVAR;

class defisovarDlg : public defisovar {
  Q_OBJECT

 public:
  explicit defisovarDlg(QWidget* parent = nullptr);

  // Whether a record was added, updated, deleted or synchronised, OK or not:
  // Cancel takes nothing back.
  bool changed() const { return changed_; }

 public slots:
  void processAdd() override;
  void processAlready() override;
  void processDelete() override;
  void processEdit() override;
  void processHelp() override;
  void processOK() override;
  void processSSync() override;
  void processSurVar(int position) override;
  void processVSync() override;
  void updateControls() override;
  void setNew(ISOSURVAR* iso);

 private:
  // A record changed: computed again, its range found again, its labels made.
  void redefined(ISOSURVAR& iso);
  // Gives every user record what set() gives it; true when any changed.
  template <class Differs, class Set>
  bool synchronise(Differs differs, Set set);
  void endEditing();

  RCollection* collection_;
  bool changed_ = false;
  int editIndex_ = -1;  // list line of the record being edited
  int selected_ = -1;   // the one selected line, else -1
  int topLine_ = 0;
  int selectedCount_ = 0;
};

}  // namespace qel
