#pragma once
// The export identifier. DlgParamBlock in: caption, text the proposed
// identifier. Out: text the identifier, mode 1 when points with a missing Z
// value are to be written, result 1 on OK with an identifier.
#include <QWidget>

#include "qelmp/views/plotvalues/dialogs/oaexport.h"

namespace qel {

class oaexportDlg : public oaexport {
  Q_OBJECT

 public:
  explicit oaexportDlg(QWidget* parent = nullptr);

 public slots:
  void processOK() override;
};

}  // namespace qel
