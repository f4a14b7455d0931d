#pragma once
// Form of the properties of a symbol set: legend text, symbol kind, size,
// fill and border, the line joining the points, and the drawing flags.
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/objects/dialogs/object_form.h"

namespace qel {

class gopsymbolset : public ObjectForm {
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
  QCheckBox* CheckBox4;  // add to legends
  QPushButton* PBOK;
  QPushButton* PBCancel;
};

}  // namespace qel
