#pragma once
// Form of the properties of a vector window's unit arrow: text colour and size, the box
// behind it, and the drawing flags.
#include <QDialog>
#include <QWidget>

#include "qelmp/views/objects/dialogs/boxed_text_form.h"

namespace qel {

class gopuarrow : public QDialog, public BoxedTextForm {
  Q_OBJECT

 public:
  explicit gopuarrow(QWidget* parent = nullptr);

 public slots:
  virtual void processOK();
};

}  // namespace qel
