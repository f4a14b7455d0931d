#pragma once
// The variable choice dialog of the exports. Inputs from DlgParamBlock:
// ptr1 the collection, ptr2 its per-variable flag array (int32 indexed by
// variable number 1..n). OK writes the flags (1 chosen, 0 not) and sets
// result to the number chosen; Cancel leaves both, result 0.
#include <QWidget>
#include <cstdint>

#include "qelmp/io/export/dialogs/outvarsel.h"

namespace qel {

class RCollection;

class outvarselDlg : public outvarsel {
  Q_OBJECT

 public:
  explicit outvarselDlg(QWidget* parent = nullptr);

 public slots:
  void processOK() override;
  void processAll() override;
  void processInvert() override;

 private:
  RCollection* collection_ = nullptr;
  int32_t* flags_ = nullptr;
  int variables_ = 0;
};

}  // namespace qel
