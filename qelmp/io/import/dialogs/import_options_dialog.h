#pragma once
// "Import Options": the import mode, the existence check, which input cruise
// goes under which collection cruise, and which source variable fills which
// collection variable (with a unit conversion).
#include <QDialog>
#include <QWidget>

#include "qelmp/collection/meta_conversions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qel {

class CollectionImport;
struct ImportState;
class RCollection;

class ImportOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  ImportOptionsDialog(CollectionImport& run, int menuId, QWidget* parent = nullptr);

  // 1 when the options were accepted and the import may run.
  int result() const { return result_; }

  QComboBox* modeBox() const { return mode_; }
  QCheckBox* checkBox() const { return check_; }
  QListWidget* cruiseList() const { return cruises_; }
  QLineEdit* sourceCruiseEdit() const { return sourceCruise_; }
  QListWidget* sourceList() const { return sources_; }
  QListWidget* targetList() const { return targets_; }
  QPushButton* associateButton() const { return associate_; }
  QPushButton* convertButton() const { return convert_; }
  QPushButton* undoButton() const { return undo_; }
  QPushButton* useDefaultButton() const { return useDefault_; }

 public slots:
  // A fixed value for the selected collection variable instead of a column
  // (spreadsheet import only).
  void processUseDefault();
  void newSrcCruise();
  void newSrcVar();
  void newTrgCruise();
  void newTrgVar();
  void processAssociate();
  void processConvert();
  void processHelp();
  void processOK();
  void processUndo();
  void updateControls();

 private:
  void setButtons();

  CollectionImport& run_;
  RCollection& collection_;
  ImportState& state_;
  int result_ = 0;
  int sourceRow_ = -1;
  int targetRow_ = -1;
  int currentCruise_ = -1;
  bool associated_ = false;
  int lastConversion_ = 0;
  bool filling_ = false;
  bool spreadsheet_ = false;
  QComboBox* mode_;
  QCheckBox* check_;
  QListWidget* cruises_;
  QLineEdit* sourceCruise_;
  QListWidget* sources_;
  QListWidget* targets_;
  QPushButton* associate_;
  QPushButton* convert_;
  QPushButton* undo_;
  QPushButton* useDefault_;
};

// Runs the dialog through the prompter; 1 go on, 0 cancelled.
int runImportOptionsDialog(CollectionImport& run, int menuId);

// The unit conversions the import offers: factor and offset of a linear
// conversion, or the offset the missing marker and the factor a code.
inline constexpr int kVarConversionCount = 9;
extern const VarConversion VarConversionTable[kVarConversionCount];

}  // namespace qel
