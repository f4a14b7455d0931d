#pragma once
// The properties of a single symbol edited in place: position, kind, size,
// fill and border, and the drawing flags. DlgParamBlock in: ptr1 the
// GOSymbol, index its object number, text2 the palette file. Out: result 1
// on OK (only values that read are stored).
#include <QWidget>

#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/dialogs/gopsymbol.h"
#include "qelmp/views/objects/dialogs/object_dialog_input.h"

namespace qel {

class gopsymbolDlg : public gopsymbol {
  Q_OBJECT

 public:
  explicit gopsymbolDlg(QWidget* parent = nullptr);

 public slots:
  void processOK() override;

 private:
  ObjectDialogInput<GOSymbol> in_;
};

}  // namespace qel
