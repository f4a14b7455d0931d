#pragma once
// The variable list of a collection, edited: labels added, changed, moved
// and deleted. DlgParamBlock in: ptr1 the collection. Out: result 1 after
// OK. The collection is not changed: the edited list is the dialog's, each
// record's param holding the position the variable had before (0 for one
// added here), as RCollection::changeVariableSet takes it.
#include <QWidget>
#include <QtGlobal>
#include <vector>

#include "qelmp/collection/dialogs/colvardef.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

class RCollection;

class colvardefDlg : public colvardef {
  Q_OBJECT

 public:
  colvardefDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

  // Records 1..count() of the edited list (record 0 unused).
  const std::vector<VariableDef>& variables() const { return vars_; }
  int count() const { return static_cast<int>(vars_.size()) - 1; }

 public slots:
  void processAdd() override;
  void processDelete() override;
  void processUp() override;
  void processDown() override;
  void processEdit() override;
  void processEditLine() override;
  void processListBox() override;
  void processHelp() override;
  void processCancel() override;
  void processOK() override;
  void updateControls();

 private:
  // Swaps the selected variable with its neighbour by; the selection follows.
  void moveSelected(int by);
  void endEdit();

  std::vector<VariableDef> vars_;
  int current_ = -1;
  int editing_ = -1;
};

}  // namespace qel
