#pragma once
// The properties of a line, polyline or polygon edited in place: line,
// fill, drawing flags, smoothing, and its points, one at a time through the
// line edit and Update. DlgParamBlock in: ptr1 the GOPath, index its object
// number, text2 the palette file. Out: result 1 on OK.
#include <QWidget>

#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/dialogs/goppath.h"
#include "qelmp/views/objects/dialogs/object_dialog_input.h"

namespace qel {

class goppathDlg : public goppath {
  Q_OBJECT

 public:
  explicit goppathDlg(QWidget* parent = nullptr);

 public slots:
  void processSelXY() override;
  void processOK() override;
  void processUpdate() override;

 private:
  ObjectDialogInput<GOPath> in_;
  int editedPoint_ = -1;
  bool edited_ = false;
};

}  // namespace qel
