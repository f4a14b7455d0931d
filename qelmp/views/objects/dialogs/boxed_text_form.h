#pragma once
// The form shared by the unit arrow and the legend: a text colour and size,
// a box with background, border colour and width, and the drawing flags.
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qel {

struct BoxedTextForm {
  QGroupBox* GroupBox1 = nullptr;
  QComboBox* TextColor = nullptr;
  QLineEdit* TextSize = nullptr;
  QComboBox* BackgroundColor = nullptr;
  QComboBox* BorderColor = nullptr;
  QComboBox* BorderWidth = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // pre-data plot
  QCheckBox* CheckBox2 = nullptr;  // clip to window
  QCheckBox* CheckBox3 = nullptr;  // allow dragging
  QPushButton* PBOK = nullptr;
  QPushButton* PBCancel = nullptr;
};

// Builds the widgets into dialog; Cancel rejects it. OK is the caller's to connect.
BoxedTextForm buildBoxedTextForm(QDialog* dialog);

}  // namespace qel
