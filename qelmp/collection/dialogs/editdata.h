#pragma once
// Form of the station data editor: the samples of one variable, a value
// field, the quality flags and the scope of an edit.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class editdata : public QDialog {
  Q_OBJECT

 public:
  explicit editdata(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // Sample(s)
  QListWidget* ListBox1;
  QGroupBox* GroupBox2;  // Edit
  QLineEdit* LineEdit1;
  QCheckBox* CheckBox1;  // Good
  QCheckBox* CheckBox2;  // Unknown
  QCheckBox* CheckBox3;  // Questionable
  QCheckBox* CheckBox4;  // Bad
  QPushButton* PushButton4;  // Delete Value(s)
  QGroupBox* ButtonGroup4;   // Scope
  QRadioButton* RadioButton1;  // Current Sample
  QRadioButton* RadioButton2;  // Selected Sample(s)
  QRadioButton* RadioButton3;  // Whole Profile
  QPushButton* PushButton1;    // OK
  QPushButton* PushButton2;    // Cancel
  QPushButton* PushButton3;    // Help

 public slots:
  virtual void clickGood();
  virtual void clickQuestionable();
  virtual void clickUnknown();
  virtual void clickBad();
  virtual void processDelete();
  virtual void processHelp();
  virtual void processOK();
  virtual void scopeCurrent();
  virtual void scopeProfile();
  virtual void selSamples();
  virtual void updateControls();
};

}  // namespace qel
