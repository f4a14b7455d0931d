#pragma once
// Form of the properties of a single symbol: position, kind, size, fill and
// border, and the drawing flags.
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/objects/dialogs/object_form.h"

namespace qel {

class gopsymbol : public ObjectForm {
  Q_OBJECT

 public:
  explicit gopsymbol(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // Position
  QLineEdit* LEXPos;
  QLineEdit* LEYPos;
  QGroupBox* GroupBox3;  // Symbol
  QComboBox* CBType;
  QLineEdit* LESize;
  QComboBox* BackgroundColor;  // fill colour
  QComboBox* FrameColor;       // border colour
  QComboBox* FrameWidth;       // border width
  QPushButton* PushButton5;  // OK
  QPushButton* PushButton6;  // Cancel
};

}  // namespace qel
