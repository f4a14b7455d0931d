#pragma once
// The layout of a spreadsheet that is not of this system's own layout.
// DlgParamBlock in: ptr1 the SpreadsheetImportSettings, ptr2 the
// ImportState, text the file's path. Out: result 1 after OK; the settings
// hold header line, first data line, separator and missing value, and the
// state's line buffer the header line's text.
#include <QWidget>
#include <string>
#include <vector>

#include "qelmp/io/import/dialogs/spreadshproperties.h"

namespace qel {

struct ImportState;
struct SpreadsheetImportSettings;

class spreadshpropertiesDlg : public spreadshproperties {
  Q_OBJECT

 public:
  explicit spreadshpropertiesDlg(QWidget* parent = nullptr);

 public slots:
  void newHeaderLine() override;
  void newColSepChar() override;
  void updateControls() override;
  void processOK() override;
  void processHelp() override;

 private:
  // The text of the chosen header line (empty beyond the file's end).
  std::string headerText() const;

  SpreadsheetImportSettings* settings_;
  ImportState* state_;
  std::vector<std::string> lines_;  // the file's first lines, as far as a header line may lie
};

// Runs the dialog through the prompter; 1 OK, 0 cancelled.
int runSpreadsheetPropertiesDialog(SpreadsheetImportSettings& settings, ImportState& state, const std::string& path);

}  // namespace qel
