#pragma once
// Form of the properties of a window's legend: text colour and size, the box
// behind it, and the drawing flags.
#include <QDialog>
#include <QWidget>

#include "qelmp/views/objects/dialogs/boxed_text_form.h"

namespace qel {

class goplegend : public QDialog, public BoxedTextForm {
  Q_OBJECT

 public:
  explicit goplegend(QWidget* parent = nullptr);

 public slots:
  virtual void processOK();
};

}  // namespace qel
