#pragma once
// Form of "Spreadsheet File Properties": the header line, the first data
// line, the missing-value text and the column separator of a spreadsheet,
// with the file's first lines and the column labels they give.
#include <QDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace qel {

class spreadshproperties : public QDialog {
  Q_OBJECT

 public:
  explicit spreadshproperties(QWidget* parent = nullptr);

  QSpinBox* SpinBox1;        // Header Line
  QSpinBox* SpinBox2;        // First Data Line
  QLineEdit* LineEdit1;      // Missing Value String
  QComboBox* ComboBox1;      // Column Sep. Char.
  QListWidget* ListBox1;     // Lines
  QListWidget* ListBox2;     // Column Labels
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel
  QPushButton* PushButton3;  // Help

 public slots:
  virtual void newHeaderLine();
  virtual void newColSepChar();
  virtual void updateControls();
  virtual void processOK();
  virtual void processHelp();
};

}  // namespace qel
