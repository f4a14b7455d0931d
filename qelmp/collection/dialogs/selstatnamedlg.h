#pragma once
// Select Station by Name. DlgParamBlock in: ptr1 the RCollection, ptr2 the
// current RStation. The dialog writes no result: OK makes the station
// current (or reports that it is not found); the cruise chosen in the list
// is marked on the map while the dialog is open.
#include <QWidget>

#include "qelmp/collection/dialogs/selstatname.h"

namespace qel {

class RCollection;
class RStation;

class selstatnameDlg : public selstatname {
  Q_OBJECT

 public:
  explicit selstatnameDlg(QWidget* parent = nullptr);

 public slots:
  void processCancel() override;
  void processHelp() override;
  void processLBSelChange() override;
  void processOK() override;

 private:
  void markCruise(int k);

  RCollection* collection_;
  RStation* station_;
  int selectedCruise_ = 0;
};

}  // namespace qel
