#pragma once
// The reference level of the geostrophic velocities. DlgParamBlock in: ptr1
// the collection. Out: result 1 when OK was pressed with a readable value;
// index the variable (1-based); fval1 the value.
#include <QWidget>

#include "qelmp/collection/dialogs/gvreflevel.h"

namespace qel {

class RCollection;

class gvreflevelDlg : public gvreflevel {
  Q_OBJECT

 public:
  explicit gvreflevelDlg(QWidget* parent = nullptr);

 public slots:
  void processCB(int position) override;
  void processHelp() override;
  void processOK() override;

 private:
  RCollection* collection_;
};

}  // namespace qel
