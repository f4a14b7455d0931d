#pragma once
// The properties of a unit arrow edited in place: text colour and size, the
// box behind it and the drawing flags. DlgParamBlock in: ptr1 the
// GOUnitArrow, index its object number, text2 the palette file. Out: result
// 1 on OK (a size that does not read keeps the old one).
#include <QWidget>

#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/dialogs/boxed_text_form.h"
#include "qelmp/views/objects/dialogs/gopuarrow.h"
#include "qelmp/views/objects/dialogs/object_dialog_input.h"

namespace qel {

class gopuarrowDlg : public gopuarrow {
  Q_OBJECT

 public:
  explicit gopuarrowDlg(QWidget* parent = nullptr);

 public slots:
  void processOK() override;

 private:
  BoxedText fields();
  ObjectDialogInput<GOUnitArrow> in_;
};

}  // namespace qel
