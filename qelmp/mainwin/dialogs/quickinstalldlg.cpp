/*
 * Fills the form from the caller's QuickInstallParams and, on OK, writes the entries back and
 * closes only if checkInstallation returns 0. The parameters are held by reference and must
 * outlive the dialog.
 */
#include "qelmp/mainwin/dialogs/quickinstalldlg.h"

#include <QLineEdit>

#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/installationcheck.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {

quickinstallDlg::quickinstallDlg(QuickInstallParams& params, QWidget* parent) : quickinstall(parent), params_(params) {
  LineEdit1->setText(toQPath(params_.installDir));
  LineEdit1_2->setText(toQPath(params_.tempDir));
  LineEdit3->setText(toQPath(params_.computerName));
  LineEdit3_2->setText(toQPath(params_.userName));
  params_.result = 0;
}

// The entries reach params_ before the check, so they stay there even when it fails; only result
// tells whether they were accepted.
void quickinstallDlg::processOK() {
  params_.installDir = fromQPath(LineEdit1->text());
  params_.tempDir = fromQPath(LineEdit1_2->text());
  params_.computerName = fromQPath(LineEdit3->text());
  params_.userName = fromQPath(LineEdit3_2->text());
  addTrailingBackslash(params_.installDir);
  // A blank entry means the system's temporary directory.
  if (params_.tempDir.empty()) {
    params_.tempDir = getSystemTempDir();
    LineEdit1_2->setText(toQPath(params_.tempDir));
  }
  addTrailingBackslash(params_.tempDir);
  // On failure result is 0 and the dialog stays open for another try; cancelling afterwards leaves
  // it at 0.
  params_.result = checkInstallation(params_.installDir, params_.tempDir, true, "Installation problem...") == 0;
  if (params_.result) accept();
}

void quickinstallDlg::processHelp() { showHelpTopic("IDH_INSTALL"); }

}  // namespace qel
