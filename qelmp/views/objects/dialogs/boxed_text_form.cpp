/*
 * Builds the widgets for a boxed text's look and moves values between them and the edited object.
 * The caller builds the form once, shows the fields in it, and stores them back on OK. The form
 * struct holds plain pointers; the widgets belong to the dialog through Qt parenting, so the
 * struct must not be used after the dialog is gone.
 */
#include "qelmp/views/objects/dialogs/boxed_text_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/objects/dialogs/object_form_parts.h"

namespace qel {

BoxedTextForm buildBoxedTextForm(QDialog* dialog) {
  BoxedTextForm f;
  auto* layout = new QVBoxLayout(dialog);
  f.GroupBox1 = new QGroupBox(dialog);
  f.GroupBox1->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(f.GroupBox1);
  // Qt's default Tab order follows creation: the text controls first, then the background and
  // border ones.
  f.TextColor = formCombo(f.GroupBox1, "TextColor");
  f.TextSize = formLineEdit(f.GroupBox1, "TextSize");
  f.BackgroundColor = formCombo(f.GroupBox1, "BackgroundColor");
  f.BorderColor = formCombo(f.GroupBox1, "BorderColor");
  f.BorderWidth = formCombo(f.GroupBox1, "BorderWidth");
  addLabelled(grid, 0, 0, formLabel(f.GroupBox1, "TextLabel1_2", "Text Color:"), f.TextColor);
  addLabelled(grid, 1, 0, formLabel(f.GroupBox1, "TextLabel1_2_2", "Size [pt]:"), f.TextSize);
  addLabelled(grid, 0, 2, formLabel(f.GroupBox1, "TextLabel1", "Background Color:"), f.BackgroundColor);
  addLabelled(grid, 1, 2, formLabel(f.GroupBox1, "TextLabel1_3", "Border Color:"), f.BorderColor);
  addLabelled(grid, 2, 2, formLabel(f.GroupBox1, "TextLabel1_3_2", "Border Width:"), f.BorderWidth);
  layout->addWidget(f.GroupBox1);
  addFlagRow(dialog, layout, &f.CheckBox1, &f.CheckBox2, &f.CheckBox3);
  addOkCancelRow(dialog, layout, "PBOK", "PBCancel", &f.PBOK, &f.PBCancel);
  return f;
}

void showBoxedText(const BoxedTextForm& f, const char* palette, const BoxedText& b) {
  fillColorCombo(f.TextColor, palette, 0, kLastObjectColour, 0, 0, 1, b.textColor);
  f.TextSize->setText(intText(b.textSize));
  // Item 0 stands for no colour, so the value -1 selects item 0 and colour 5 selects item 6. The
  // text colour has no such item and needs no shift.
  fillColorCombo(f.BackgroundColor, palette, 0, kLastObjectColour, 1, 0, 1, b.background + 1);
  fillColorCombo(f.BorderColor, palette, 0, kLastObjectColour, 1, 0, 1, b.border + 1);
  fillLineWidthCombo(f.BorderWidth, 1, b.borderWidth);
  showObjectFlags({f.CheckBox1, f.CheckBox2, f.CheckBox3}, b.iOrder, b.clip, b.isFixed);
}

// The struct is const, but its members are references, so these assignments change the object that
// the caller bound.
void storeBoxedText(const BoxedTextForm& f, const BoxedText& b) {
  b.textSize = intOf(f.TextSize, b.textSize);
  b.textColor = f.TextColor->currentIndex();
  // Undoes the shift of showBoxedText: item 6 gives colour 5, item 0 gives -1.
  b.background = f.BackgroundColor->currentIndex() - 1;
  b.border = f.BorderColor->currentIndex() - 1;
  b.borderWidth = f.BorderWidth->currentIndex();
  storeObjectFlags({f.CheckBox1, f.CheckBox2, f.CheckBox3}, b.iOrder, b.clip, b.isFixed);
}

}  // namespace qel
