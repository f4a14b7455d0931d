#pragma once
// The macro editor: creates, opens, edits and saves macro files (".mac"),
// reusable definitions of formula variables.
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <string>

#include "qelmp/collection/dialogs/formula_form.h"

namespace qel {

inline constexpr int kMacroInputs = 9;

// What a macro file holds. The texts keep their lines, joined by '\n'.
struct MacroRecord {
  int inputCount = 0;
  int width = 8;
  int decimals = 2;
  std::string label;
  std::array<std::string, kMacroInputs> inputs;
  std::string formula;
  std::string comments;
};

// Reads a macro file; false when it cannot be read (a first line other
// than "QEL4.0..." also shows "Not a valid QEL4.0 macro file!").
bool readMacroRecord(const std::string& path, MacroRecord& record);
// Writes the record as a macro file; false when the file cannot be written.
bool writeMacroRecord(const std::string& path, const MacroRecord& record);

class macroeditor : public FormulaForm {
  Q_OBJECT

 public:
  explicit macroeditor(QWidget* parent = nullptr);

  QLineEdit* New;
  QGroupBox* CommentsGroup;
  QPlainTextEdit* Comments;
  QPushButton* SaveAsButton;
};

// Input: DlgParamBlock.text2, the user's macro directory (ending with a
// separator). The constructor asks which macro to open.
class macroeditorDlg : public macroeditor {
  Q_OBJECT

 public:
  explicit macroeditorDlg(QWidget* parent = nullptr);

  const MacroRecord& record() const { return record_; }
  const std::string& path() const { return path_; }
  bool modified() const { return modified_; }

 public slots:
  void processAdd() override;
  void processDelete() override;
  void processHelp() override;
  void processLBChoices() override;
  void processLBDefined() override;
  void processOK() override;

 private:
  void openMacro();
  void fillWidgets();
  void updateInputs();

  MacroRecord record_;
  std::string path_;
  std::string startDir_;
  bool modified_ = false;
};

}  // namespace qel
