#pragma once
// The variables settings: label, print format and display position of each
// variable, and its display range in the windows of the current layout.
// DlgParamBlock in: ptr1 the collection, ptr2 the windows' DisplayRanges
// (null without windows: no range is shown or changed), index the variable
// shown first, mode the view mode. Out: result 1 when anything changed.
// Cancel restores the variable records; ranges already applied stay.
#include <QWidget>
#include <vector>

#include "qelmp/collection/dialogs/defvarsettings.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

class DisplayRanges;
class RCollection;

class defvarsettingsDlg : public defvarsettings {
  Q_OBJECT

 public:
  explicit defvarsettingsDlg(QWidget* parent = nullptr);

 public slots:
  void newPosition(int position) override;
  void processCancel() override;
  void newVariable(int position) override;
  void processHelp() override;
  void processOK() override;
  // Takes the fields into the variable being edited.
  void extractControls();
  void updateControls();
  void updateCB2();
  // Whether a display range went to the windows; it stays there after Cancel.
  bool rangesApplied() const { return rangesApplied_ > 0; }

 private:
  VariableDef& edited();
  int total() const;

  RCollection* collection_;
  DisplayRanges* ranges_;
  int variable_ = 1;
  int viewMode_ = 0;
  int changes_ = 0;
  int rangesApplied_ = 0;
  int shownWidth_ = 0;  // what SpinBox1 showed for the stored width
  std::vector<VariableDef> backup_;  // variables 1..total as they were
  std::vector<int> atPosition_;      // display position -> variable
};

}  // namespace qel
