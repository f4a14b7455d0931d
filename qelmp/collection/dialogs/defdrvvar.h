#pragma once
// "Derived Variables": adds built-in derived variables to the open
// collection and deletes derived variables with their dependants.
#include <QWidget>

#include "qelmp/widgets/smalldialogs/list_pair_form.h"

namespace qel {

class RCollection;

class defdrvvar : public ListPanesForm {
  Q_OBJECT

 public:
  explicit defdrvvar(QWidget* parent = nullptr);
};

// Input: DlgParamBlock.ptr1 the collection. Additions and deletions take
// effect at once; OK sets result 1 when anything changed, so that the
// caller recomputes ranges and redraws.
class defdrvvarDlg : public defdrvvar {
  Q_OBJECT

 public:
  explicit defdrvvarDlg(QWidget* parent = nullptr);

  // Whether a variable was added or deleted, OK or not: Cancel takes
  // nothing back.
  bool changed() const { return changed_; }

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
  bool changed_ = false;
  int index_ = -1;
};

}  // namespace qel
