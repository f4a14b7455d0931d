#pragma once
// The form shared by the unit arrow and the legend: a text colour and size,
// a box with background, border colour and width, and the drawing flags.
#include <cstdint>

#include "qelmp/common/widget_fwd.h"

class QDialog;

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

// The fields the form edits, as the unit arrow and the legend keep them.
struct BoxedText {
  int32_t& textSize;
  int32_t& textColor;
  int32_t& background;  // -1 none
  int32_t& border;      // -1 none
  int32_t& borderWidth;  // 0 none
  int16_t& iOrder;
  int32_t& clip;
  int16_t& isFixed;
};
void showBoxedText(const BoxedTextForm& form, const char* palette, const BoxedText& fields);
// OK: the controls back into the fields (a size that does not read keeps
// the old one).
void storeBoxedText(const BoxedTextForm& form, const BoxedText& fields);

}  // namespace qel
