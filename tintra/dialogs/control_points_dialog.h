#pragma once
// "Define No. of Control Points": the number of control points of each
// intensity curve.
#include <QDialog>
#include <QWidget>
#include <string>

class QLineEdit;

namespace tintra {

// The count the dialog's text asks for: its first 9 characters read as a
// number and held to the range of a cubic curve (4..49); 0 when they hold
// no number.
int controlPointCountFromText(const std::string& text);

class ControlPointsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ControlPointsDialog(QWidget* parent = nullptr);

  QLineEdit* countField() const { return field_; }

 public slots:
  // Accepts when the text gives a count other than the current one (which
  // it then becomes); rejects otherwise.
  void processOK();

 private:
  QLineEdit* field_ = nullptr;
};

}  // namespace tintra
