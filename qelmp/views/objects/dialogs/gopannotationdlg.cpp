/*
 * Connects the annotation form to one annotation record. The constructor shows the record in the
 * widgets, and processOK writes the widgets back into the same record. Nothing changes the record
 * between the two.
 */
#include "qelmp/views/objects/dialogs/gopannotationdlg.h"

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
namespace {

// Row is horizontal (left, center, right), column vertical (top, center, bottom). The codes 0 to 8
// each appear once, so a code leads back to a single pair.
constexpr int kAlignment[3][3] = {{5, 8, 6}, {1, 0, 2}, {3, 7, 4}};

}  // namespace

// Both indices must be 0 to 2; they are not checked. Right and bottom, (2, 2), give 4.
int annotationAlignment(int horizontal, int vertical) { return kAlignment[horizontal][vertical]; }

// Searches the table backwards: code 7 is found at row 2, column 1, so right and center. An
// unknown code shows as left and top, and OK then stores 5.
void annotationAlignmentItems(int textAlign, int& horizontal, int& vertical) {
  for (int h = 0; h < 3; ++h)
    for (int v = 0; v < 3; ++v)
      if (kAlignment[h][v] == textAlign) {
        horizontal = h;
        vertical = v;
        return;
      }
  horizontal = vertical = 0;
}

gopannotationDlg::gopannotationDlg(QWidget* parent) : gopannotation(parent) {
  const GOAnnotation& a = *in_.body;
  const char* palette = in_.palette.c_str();
  LineEdit1->setText(QString::fromLatin1(a.Text));
  LEXPos->setText(gText(a.x));
  LEYPos->setText(gText(a.y));
  int h = 0, v = 0;
  annotationAlignmentItems(a.textAlign, h, v);
  fillHAlignCombo(CBXAlign, h);
  fillVAlignCombo(CBYAlign, v);
  LEFontSize->setText(intText(a.ptSize));
  LEOrientation->setText(gText(a.Orientation));
  fillColorCombo(TextColor, palette, 0, kLastObjectColour, 0, 0, 1, a.textColor);
  // Moves -1, no colour, to item 0; processOK subtracts the 1 again.
  fillColorCombo(BackgroundColor, palette, 0, kLastObjectColour, 1, 0, 1, a.bckgrdColor + 1);
  fillColorCombo(FrameColor, palette, 0, kLastObjectColour, 1, 0, 1, a.frameColor + 1);
  fillLineWidthCombo(FrameWidth, 1, a.frameWidth);
  showObjectFlags(flagBoxes(), a.iOrder, a.clip, a.isFixed);
}

// Editing the position takes effect on OK.
void gopannotationDlg::processXPos() {}
void gopannotationDlg::processYPos() {}

void gopannotationDlg::processOK() {
  GOAnnotation& a = *in_.body;
  const QByteArray text = LineEdit1->text().toLatin1();
  // The stored text holds 255 characters; a longer one is cut there.
  if (text != QByteArray(a.Text)) std::snprintf(a.Text, sizeof a.Text, "%s", text.constData());
  readFloat(LEXPos, a.x);
  readFloat(LEYPos, a.y);
  a.textAlign = annotationAlignment(CBXAlign->currentIndex(), CBYAlign->currentIndex());
  a.ptSize = intOf(LEFontSize, a.ptSize);
  readFloat(LEOrientation, a.Orientation);
  a.textColor = TextColor->currentIndex();
  a.bckgrdColor = BackgroundColor->currentIndex() - 1;
  a.frameColor = FrameColor->currentIndex() - 1;
  a.frameWidth = FrameWidth->currentIndex();
  storeObjectFlags(flagBoxes(), a.iOrder, a.clip, a.isFixed);
  // Set last, when the record already holds the new values.
  DlgParamBlock.result = 1;
}

}  // namespace qel
