#pragma once
// The emulation source dialog: offers the emulation files made earlier for
// the netCDF file being opened. DlgParamBlock in: ptr1 the collection, ptr2
// the file names (std::vector<std::string>, without directory). Out: result
// 1 OK, 0 cancelled; index 1 with text2 = the chosen file's directory and
// name without extension, 0 for a new emulation.
#include <QWidget>

#include "qelmp/collection/dialogs/ncsource.h"

namespace qel {

class RCollection;

class ncsourceDlg : public ncsource {
  Q_OBJECT

 public:
  explicit ncsourceDlg(QWidget* parent = nullptr);

 public slots:
  void newEmu() override;
  void processCancel() override;
  void processHelp() override;
  void processOK() override;
  void prvEmu() override;

 private:
  RCollection* collection_;
};

}  // namespace qel
