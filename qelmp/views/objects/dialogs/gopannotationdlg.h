#pragma once
// The properties of an annotation edited in place: its text, position,
// alignment, font size, orientation, colours, frame and drawing flags.
// DlgParamBlock in: ptr1 the GOAnnotation, index its object number, text2
// the palette file. Out: result 1 on OK (only values that read are stored).
#include <QWidget>

#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/dialogs/gopannotation.h"
#include "qelmp/views/objects/dialogs/object_dialog_input.h"

namespace qel {

class gopannotationDlg : public gopannotation {
  Q_OBJECT

 public:
  explicit gopannotationDlg(QWidget* parent = nullptr);

 public slots:
  void processYPos() override;
  void processOK() override;
  void processXPos() override;

 private:
  ObjectDialogInput<GOAnnotation> in_;
};

// Label origin of an annotation by its horizontal (0 left, 1 centre, 2
// right) and vertical (0 top, 1 centre, 2 bottom) alignment, and back (a
// code the table does not hold gives left and top).
int annotationAlignment(int horizontal, int vertical);
void annotationAlignmentItems(int textAlign, int& horizontal, int& vertical);

}  // namespace qel
