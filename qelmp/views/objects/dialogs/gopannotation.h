#pragma once
// Form of the properties of an annotation: text, position, alignment, font
// size, orientation, colours and frame, and the drawing flags.
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/objects/dialogs/object_form.h"

namespace qel {

class gopannotation : public ObjectForm {
  Q_OBJECT

 public:
  explicit gopannotation(QWidget* parent = nullptr);

  QLabel* TextLabel1;
  QLineEdit* LineEdit1;  // the text
  QGroupBox* GroupBox1;  // Position
  QLineEdit* LEXPos;
  QLineEdit* LEYPos;
  QGroupBox* GroupBox1_2;  // Alignment
  QComboBox* CBXAlign;
  QComboBox* CBYAlign;
  QGroupBox* GroupBox3;  // Properties
  QLineEdit* LEFontSize;
  QLineEdit* LEOrientation;
  QComboBox* TextColor;
  QComboBox* BackgroundColor;
  QComboBox* FrameColor;
  QComboBox* FrameWidth;
  QPushButton* PushButton5;  // OK
  QPushButton* PushButton6;  // Cancel

 public slots:
  virtual void processYPos();
  virtual void processXPos();
};

}  // namespace qel
