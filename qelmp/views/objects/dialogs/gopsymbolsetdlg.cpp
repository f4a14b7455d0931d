/*
 * Copies a GOSymbolSet into the symbol set form when constructed and back into the same body on
 * OK. Most values are simply overwritten, but the legend text is written only when it differs, and
 * a changed legend flag also rebuilds the legend sets in the object table.
 */
#include "qelmp/views/objects/dialogs/gopsymbolsetdlg.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <cstdio>

#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/objects/dialogs/object_form_parts.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
gopsymbolsetDlg::gopsymbolsetDlg(QWidget* parent) : gopsymbolset(parent) {
  const GOSymbolSet& s = *in_.body;
  const char* palette = in_.palette.c_str();
  LegendText->setText(QString::fromLatin1(s.Text));
  fillSymbolCombo(SymbolType, s.symbolNo);
  SymbolSize->setText(gText(s.symbolSize));
  // Fill colours are shown one row higher than stored, so -1 lands on row 0; processOK takes the 1
  // off again.
  fillColorCombo(FillColor, palette, 0, kLastObjectColour, 1, 0, 1, s.FillColor + 1);
  fillColorCombo(BorderColor, palette, 0, kLastObjectColour, 0, 0, 1, s.BorderColor);
  fillLineWidthCombo(BorderWidth, 1, s.BorderWidth);
  fillLineWidthCombo(LineWidth, 1, s.LineWidth);
  fillLineStyleCombo(LineType, 0, s.LineType);
  fillColorCombo(LineColor, palette, 0, kLastObjectColour, 0, 0, 1, s.LineColor);
  showObjectFlags(flagBoxes(), s.iOrder, s.clip, s.isFixed);
  CheckBox4->setChecked(s.addToLegends != 0);
}

void gopsymbolsetDlg::processOK() {
  GOSymbolSet& s = *in_.body;
  // The comparison is between Latin-1 bytes, the encoding the constructor decoded the text from.
  const QByteArray text = LegendText->text().toLatin1();
  // The legend text holds 255 characters; a longer one is cut there.
  if (text != QByteArray(s.Text)) std::snprintf(s.Text, sizeof s.Text, "%s", text.constData());
  s.symbolNo = SymbolType->currentIndex() + 1;
  readFloat(SymbolSize, s.symbolSize);
  s.FillColor = FillColor->currentIndex() - 1;
  s.BorderColor = BorderColor->currentIndex();
  s.BorderWidth = BorderWidth->currentIndex();
  s.LineWidth = LineWidth->currentIndex();
  s.LineType = LineType->currentIndex();
  s.LineColor = LineColor->currentIndex();
  storeObjectFlags(flagBoxes(), s.iOrder, s.clip, s.isFixed);
  const int listed = CheckBox4->isChecked() ? 1 : 0;
  // The box yields 0 or 1. The rebuild runs only when that differs from the stored flag, and the
  // new flag is stored first so that it is in place during the rebuild.
  if (listed != s.addToLegends) {
    s.addToLegends = listed;
    gobjectTable().rebuildLegendSets();
  }
  DlgParamBlock.result = 1;
}

}  // namespace qel
