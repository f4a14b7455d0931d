#pragma once
// Form of the properties of a line, polyline or polygon: line width, style
// and colour, fill colour, the drawing flags, smoothing, and the list of its
// points with one of them editable at a time.
#include <QWidget>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/objects/dialogs/object_form.h"

namespace qel {

class goppath : public ObjectForm {
  Q_OBJECT

 public:
  explicit goppath(QWidget* parent = nullptr);

  QPushButton* PushButton5;  // OK
  QPushButton* PushButton6;  // Cancel
  QGroupBox* GroupBox4;      // Line
  QComboBox* LineWidth;
  QComboBox* LineStyle;
  QComboBox* LineColor;
  QGroupBox* GroupBox5;  // Fill
  QComboBox* FillColor;
  QCheckBox* CheckBox4;  // Bezier Smoothing
  QGroupBox* GroupBox6;  // X/Y Points
  QListWidget* XYCoords;
  QFrame* Line1;
  QLineEdit* LineEdit;  // the point being edited
  QPushButton* PBUpdate;

 public slots:
  virtual void processSelXY();
  virtual void processUpdate();
};

}  // namespace qel
