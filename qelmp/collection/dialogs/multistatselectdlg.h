#pragma once
// The choice among several stations drawn on one map pixel. DlgParamBlock
// in: ptr1 the RCollection, window the number n of candidates, ptr2 a
// std::vector<int32_t> of at least n 1-based positions in the valid-station
// list, in list order. Out: result 1 when a station was chosen, with index
// its list position and mode its internal number; else result 0.
#include <QWidget>
#include <cstdint>
#include <vector>

#include "qelmp/collection/dialogs/multistatselect.h"

namespace qel {

class RCollection;

class multistatselectDlg : public multiStatSelect {
  Q_OBJECT

 public:
  explicit multistatselectDlg(QWidget* parent = nullptr);

 public slots:
  void processOK() override;

 private:
  RCollection* collection_;
  std::vector<int32_t> positions_;
};

}  // namespace qel
