#pragma once
// What the property forms of single graphics objects have alike: a modal
// dialog with its object name and caption, the three flag boxes and the OK
// slot their Dlg classes override.
#include <QDialog>

#include "qelmp/common/widget_fwd.h"
#include "qelmp/views/objects/dialogs/object_form_parts.h"

namespace qel {

class ObjectForm : public QDialog {
  Q_OBJECT

 public:
  QCheckBox* CheckBox1;  // pre-data plot
  QCheckBox* CheckBox2;  // clip to window
  QCheckBox* CheckBox3;  // allow dragging

  ObjectFlagBoxes flagBoxes() const { return {CheckBox1, CheckBox2, CheckBox3}; }

 public slots:
  virtual void processOK();

 protected:
  ObjectForm(QWidget* parent, const char* name, const char* caption);
};

}  // namespace qel
