/*
 * Copies a GOSymbol into the symbol form when constructed and back into the same body on OK. The
 * block must be set before construction, since in_ takes its pointer and palette from there.
 */
#include "qelmp/views/objects/dialogs/gopsymboldlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/objects/dialogs/object_form_parts.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
gopsymbolDlg::gopsymbolDlg(QWidget* parent) : gopsymbol(parent) {
  const GOSymbol& s = *in_.body;
  const char* palette = in_.palette.c_str();
  LEXPos->setText(gText(s.x));
  LEYPos->setText(gText(s.y));
  fillSymbolCombo(CBType, s.symbolNo);
  LESize->setText(gText(s.symbolSize));
  // Row 0 stands for a stored FillColor of -1, hence the 1 added here and taken off in processOK;
  // the border colour is its row unchanged.
  fillColorCombo(BackgroundColor, palette, 0, kLastObjectColour, 1, 0, 1, s.FillColor + 1);
  fillColorCombo(FrameColor, palette, 0, kLastObjectColour, 0, 0, 1, s.BorderColor);
  fillLineWidthCombo(FrameWidth, 1, s.BorderWidth);
  showObjectFlags(flagBoxes(), s.iOrder, s.clip, s.isFixed);
}

void gopsymbolDlg::processOK() {
  GOSymbol& s = *in_.body;
  readFloat(LEXPos, s.x);
  readFloat(LEYPos, s.y);
  // Symbol numbers count from 1 and rows from 0: row 2, "Diamonds", is symbol 3.
  s.symbolNo = CBType->currentIndex() + 1;
  readFloat(LESize, s.symbolSize);
  s.FillColor = BackgroundColor->currentIndex() - 1;
  s.BorderColor = FrameColor->currentIndex();
  s.BorderWidth = FrameWidth->currentIndex();
  storeObjectFlags(flagBoxes(), s.iOrder, s.clip, s.isFixed);
  DlgParamBlock.result = 1;
}

}  // namespace qel
