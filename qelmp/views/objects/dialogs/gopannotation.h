#pragma once
// Form of the properties of an annotation: text, position, alignment, font
// size, orientation, colours and frame, and the drawing flags.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qel {

class gopannotation : public QDialog {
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
  QCheckBox* CheckBox1;  // pre-data plot
  QCheckBox* CheckBox2;  // clip to window
  QCheckBox* CheckBox3;  // allow dragging
  QPushButton* PushButton5;  // OK
  QPushButton* PushButton6;  // Cancel

 public slots:
  virtual void processYPos();
  virtual void processOK();
  virtual void processXPos();
};

}  // namespace qel
