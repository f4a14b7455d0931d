#pragma once
// Form of the properties of a symbol set: legend text, symbol kind, size,
// fill and border, the line joining the points, and the drawing flags.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qel {

class gopsymbolset : public QDialog {
  Q_OBJECT

 public:
  explicit gopsymbolset(QWidget* parent = nullptr);

  QLineEdit* LegendText;
  QGroupBox* GroupBox3;  // Symbol
  QComboBox* SymbolType;
  QLineEdit* SymbolSize;
  QComboBox* FillColor;
  QComboBox* BorderColor;
  QComboBox* BorderWidth;
  QGroupBox* GroupBox3_2;  // Line
  QComboBox* LineWidth;
  QComboBox* LineType;
  QComboBox* LineColor;
  QCheckBox* CheckBox1;  // pre-data plot
  QCheckBox* CheckBox2;  // clip to window
  QCheckBox* CheckBox3;  // allow dragging
  QCheckBox* CheckBox4;  // add to legends
  QPushButton* PBOK;
  QPushButton* PBCancel;

 public slots:
  virtual void processOK();
};

}  // namespace qel
