#pragma once
// Pairs the columns of a spreadsheet with the station header items, with a
// conversion, or gives an item a default value. DlgParamBlock in: index the
// number of columns, ptr2 the column labels (std::vector<std::string>), ptr3
// the SpreadsheetImportSettings, text3 the help topic. Out: result 1 after
// OK. The settings are changed as the buttons are pressed, also when the
// dialog is cancelled afterwards.
#include <QWidget>
#include <string>
#include <vector>

#include "qelmp/io/import/dialogs/hvarassoc.h"

class QListWidget;

namespace qel {

struct SpreadsheetImportSettings;

class hvarassocDlg : public hvarassoc {
  Q_OBJECT

 public:
  explicit hvarassocDlg(QWidget* parent = nullptr);

 public slots:
  void lbSource() override;
  void lbTarget() override;
  void processAssociate() override;
  void processConvert() override;
  void processDefault() override;
  void processUndo() override;
  void updateControls() override;
  void processOK() override;
  void processHelp() override;

 private:
  // Pairs the selected column and item, releasing what either was paired with.
  void pair();
  void setButtons();
  // Makes row current without running the list's slot, three rows below the top.
  void showRow(QListWidget* list, int row);
  // The row of MetaConversionTable the user picks (after the linear
  // conversion's numbers for row 1); -1 when cancelled.
  int chooseConversion();

  int columns_ = 0;
  const std::vector<std::string>* labels_;
  SpreadsheetImportSettings* settings_;
  std::string helpTopic_;
  int source_ = -1;
  int target_ = -1;
  bool associated_ = false;
  int lastConversion_ = 0;
  bool filling_ = false;
};

// Runs the dialog through the prompter for these column labels; 1 OK, 0 cancelled.
int runHeaderAssociationDialog(const std::vector<std::string>& labels, SpreadsheetImportSettings& settings,
                               const std::string& helpTopic);

}  // namespace qel
