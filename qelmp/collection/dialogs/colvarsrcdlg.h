#pragma once
// Where a new collection's variables come from. DlgParamBlock in: caption.
// Out: index the choice code of the entry taken (kVariableSourceCodes), -1
// when cancelled.
#include <QWidget>
#include <QtGlobal>

#include "qelmp/collection/dialogs/colvarsrc.h"

namespace qel {

class colvarsrcDlg : public colvarsrc {
  Q_OBJECT

 public:
  colvarsrcDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

 public slots:
  void processOK() override;
  void processHelp() override;
};

}  // namespace qel
