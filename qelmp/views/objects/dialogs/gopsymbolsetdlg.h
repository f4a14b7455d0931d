#pragma once
// The properties of a symbol set edited in place: legend text, symbol
// kind, size, fill and border, the line joining its points, the drawing
// flags and whether it is listed in its window's legend. DlgParamBlock in:
// ptr1 the GOSymbolSet, index its object number, text2 the palette file.
// Out: result 1 on OK.
#include <QWidget>

#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/dialogs/gopsymbolset.h"
#include "qelmp/views/objects/dialogs/object_dialog_input.h"

namespace qel {

class gopsymbolsetDlg : public gopsymbolset {
  Q_OBJECT

 public:
  explicit gopsymbolsetDlg(QWidget* parent = nullptr);

 public slots:
  void processOK() override;

 private:
  ObjectDialogInput<GOSymbolSet> in_;
};

}  // namespace qel
