#pragma once
// The PostScript settings on the program's page options. The orientation
// changes as soon as a button is clicked; Fit to Page, Show Map and Show
// Collection Info only on OK. DlgParamBlock out: result 1 on OK.
#include <QWidget>

#include "qelmp/views/postscript/dialogs/pssettings.h"

namespace qel {

class pssettingsDlg : public pssettings {
  Q_OBJECT

 public:
  explicit pssettingsDlg(QWidget* parent = nullptr);

 public slots:
  void processLandscape() override;
  void processHelp() override;
  void processOK() override;
  void processPortrait() override;
};

}  // namespace qel
