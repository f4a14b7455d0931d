#pragma once
// Form of the properties of a single symbol: position, kind, size, fill and
// border, and the drawing flags.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qel {

class gopsymbol : public QDialog {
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
  QCheckBox* CheckBox1;  // pre-data plot
  QCheckBox* CheckBox2;  // clip to window
  QCheckBox* CheckBox3;  // allow dragging
  QPushButton* PushButton5;  // OK
  QPushButton* PushButton6;  // Cancel

 public slots:
  virtual void processOK();
};

}  // namespace qel
