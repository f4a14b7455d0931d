#pragma once
// The subset dialog of one dimension of a netCDF emulation. DlgParamBlock
// in: ptr2 the NetCdfEmulation being defined (not yet the collection's),
// index the dimension. Out: result 1 when OK changed the subset, else 0.

#include <QWidget>

#include "qelmp/collection/dialogs/ncsubsetdim.h"

namespace qel {

struct EmulatedDimension;
struct NetCdfEmulation;

class ncsubsetdimDlg : public ncsubsetdim {
  Q_OBJECT

 public:
  explicit ncsubsetdimDlg(QWidget* parent = nullptr);

 public slots:
  void processHelp() override;
  void processOK() override;

 private:
  NetCdfEmulation* emulation_;
  EmulatedDimension* dimension_ = nullptr;
  int coordVar_ = -1;
};

}  // namespace qel
