#pragma once
// The quick-installation dialog: confirms or corrects the installation and
// temporary directories and the names, and accepts only entries that pass
// the installation check.
#include <string>

#include "qelmp/mainwin/dialogs/quickinstall.h"

namespace qel {

// The dialog's inputs, edited in place; result 1 when accepted.
struct QuickInstallParams {
  std::string installDir;
  std::string tempDir;
  std::string computerName;
  std::string userName;
  int result = 0;
};

class quickinstallDlg : public quickinstall {
  Q_OBJECT

 public:
  explicit quickinstallDlg(QuickInstallParams& params, QWidget* parent = nullptr);

 public slots:
  void processOK() override;
  void processHelp() override;

 private:
  QuickInstallParams& params_;
};

}  // namespace qel
