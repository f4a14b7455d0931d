#pragma once
// The choice of a reference gridding set among those exported into one
// folder of the user's reference data.
#include <QDialog>
#include <QWidget>
#include <string>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class selref : public QDialog {
  Q_OBJECT

 public:
  explicit selref(QWidget* parent = nullptr);

  QListWidget* ListBox1;
  QLineEdit* XTitle;
  QLineEdit* YTitle;
  QLineEdit* ZTitle;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 public slots:
  virtual void processLB();
  virtual void processHelp();
  virtual void processOK();
};

// Input: DlgParamBlock.text2, the path of the folder's "ExportID.txt".
// Outputs: text, the folder (ending with '/') and, after OK, the chosen
// set's name without extension appended; result 1 after OK. A folder
// without usable sets is reported at once and lists nothing.
class selrefDlg : public selref {
  Q_OBJECT

 public:
  explicit selrefDlg(QWidget* parent = nullptr);

  int setCount() const;

 public slots:
  void processLB() override;
  void processHelp() override;
  void processOK() override;

 private:
  void updateControls();

  std::string folder_;
};

}  // namespace qel
