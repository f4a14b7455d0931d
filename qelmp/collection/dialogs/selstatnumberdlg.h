#pragma once
// Select Station by Number. DlgParamBlock in: ptr1 the RCollection, ptr2
// the current RStation. The dialog writes no result: OK makes the station
// of the number current (or reports that it is not valid); a text that is
// no integer is ignored.
#include <QWidget>

#include "qelmp/collection/dialogs/selstatnumber.h"

namespace qel {

class RCollection;
class RStation;

class selstatnumberDlg : public selstatnumber {
  Q_OBJECT

 public:
  explicit selstatnumberDlg(QWidget* parent = nullptr);

 public slots:
  void processHelp() override;
  void processOK() override;

 private:
  RCollection* collection_;
  RStation* station_;
};

}  // namespace qel
