#pragma once
// "Subsampling Parameters": import every level of a profile, or only levels
// that lie more than a + b * z below the last kept one.
#include <QDialog>
#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace qel {

struct ImportState;

class SubsamplingDialog : public QDialog {
  Q_OBJECT
 public:
  // Presets a and b (and "Import all data values") for the dense formats by
  // their import command id; other ids keep the previous run's choice.
  SubsamplingDialog(ImportState& state, int menuId, QWidget* parent = nullptr);

  QRadioButton* importAllButton() const { return all_; }
  QRadioButton* subsampleButton() const { return sub_; }
  QLineEdit* offsetEdit() const { return a_; }
  QLineEdit* factorEdit() const { return b_; }

 public slots:
  void importAll();
  void subSample();
  void processOK();

 private:
  ImportState& state_;
  QRadioButton* all_;
  QRadioButton* sub_;
  QLineEdit* a_;
  QLineEdit* b_;
};

// Runs the dialog through the prompter; the choice is left in the state.
void runSubsamplingDialog(ImportState& state, int menuId);

}  // namespace qel
