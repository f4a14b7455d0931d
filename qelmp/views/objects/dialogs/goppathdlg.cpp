/*
 * Shows a GOPath in the path form and writes it back on OK. The constructor copies the body into
 * the widgets, a click on a point moves its text into the line edit, and Update puts the edited
 * text back into the list. The body stays untouched until processOK, so Cancel needs no undo.
 */
#include "qelmp/views/objects/dialogs/goppathdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>

#include "platform/cnumeric.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/objects/dialogs/object_form_parts.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {
// in_ reads DlgParamBlock before this body runs, so the caller must have set the block before
// constructing the dialog.
goppathDlg::goppathDlg(QWidget* parent) : goppath(parent) {
  const GOPath& p = *in_.body;
  const char* palette = in_.palette.c_str();
  fillLineWidthCombo(LineWidth, 0, p.LineWidth);
  fillLineStyleCombo(LineStyle, 0, p.LineType);
  fillColorCombo(LineColor, palette, 0, kLastObjectColour, 0, 0, 1, p.LineColor);
  // The fill row lies one above the stored colour: FillColor 4 is passed as 5, and processOK turns
  // row 5 back into 4.
  fillColorCombo(FillColor, palette, 0, kLastObjectColour, 1, 0, 1, p.FillColor + 1);
  XYCoords->clear();
  PBUpdate->setEnabled(false);
  for (int i = 0; i < p.nPts && i < static_cast<int>(p.x.size()); ++i)
    XYCoords->addItem(QString::fromStdString(
        platform::cformat("%g  %g", p.x[static_cast<size_t>(i)], p.y[static_cast<size_t>(i)])));
  showObjectFlags(flagBoxes(), p.iOrder, p.clip, p.isFixed);
  CheckBox4->setChecked(p.doSmooth != 0);
}

void goppathDlg::processSelXY() {
  editedPoint_ = chosenRow(*XYCoords);
  if (editedPoint_ < 0) return;
  LineEdit->setText(XYCoords->item(editedPoint_)->text());
  PBUpdate->setEnabled(true);
}

void goppathDlg::processUpdate() {
  if (editedPoint_ < 0 || editedPoint_ >= XYCoords->count()) return;
  XYCoords->item(editedPoint_)->setText(LineEdit->text());
  // List entries carry only the six significant digits of %g, so 1234.567 shows as 1234.57.
  // Without an edit, processOK skips the points and they keep their full values.
  edited_ = true;
  LineEdit->clear();
  PBUpdate->setEnabled(false);
}

void goppathDlg::processOK() {
  GOPath& p = *in_.body;
  p.LineWidth = LineWidth->currentIndex();
  p.LineType = LineStyle->currentIndex();
  p.LineColor = LineColor->currentIndex();
  p.FillColor = FillColor->currentIndex() - 1;
  storeObjectFlags(flagBoxes(), p.iOrder, p.clip, p.isFixed);
  p.doSmooth = CheckBox4->isChecked() ? 1 : 0;
  // Every point takes what its entry shows once any entry was edited.
  for (int i = 0; edited_ && i < p.nPts && i < XYCoords->count() && i < static_cast<int>(p.x.size()); ++i) {
    float x = 0, y = 0;
    // Both numbers must read: "3.5 7" replaces the point, while "3.5" alone leaves it as it was.
    if (platform::csscanf(XYCoords->item(i)->text().toLatin1().constData(), "%g %g", &x, &y) == 2) {
      p.x[static_cast<size_t>(i)] = x;
      p.y[static_cast<size_t>(i)] = y;
    }
  }
  DlgParamBlock.result = 1;
}

}  // namespace qel
